#pragma once
// Reading what the social network answers, defensively: any reply may be cut, not JSON, missing
// fields or hold numbers where text belongs, and nothing that comes from it may reach a file name
// or the screen unchecked.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace svc {

// An id that may name a file ("<id>.png" in the caches folder): 1 to 64 letters, digits, '_' or
// '-'. Anything else (a slash, "..", a blank, non-ASCII) gets no file at all.
bool isSafeId(std::string_view id);

// A name as the screen may show it: broken UTF-8 and control characters (C0, DEL, C1) taken out,
// then cut to at most maxChars characters (never inside one).
std::string sanitizeName(std::string_view text, std::size_t maxChars = 64);

struct GraphProfile {
    std::string id, name, first_name, last_name, gender;
};

struct GraphFriend {
    std::string id, name, birthday, first_name, last_name;
};

// "me": nothing when the body is not a JSON object (or is an error); fields that are missing or
// not text stay empty (a numeric id is taken as its digits); texts are sanitised.
std::optional<GraphProfile> parseProfile(const std::string& body);

// "me/friends": the `data` list, at most maxFriends entries; entries that are not objects or have
// no id are skipped. Nothing when the body is not a JSON object with a `data` list. A reply of any
// length is read with memory for maxFriends entries only.
inline constexpr std::size_t kMaxFriends = 5000;
std::optional<std::vector<GraphFriend>> parseFriends(const std::string& body,
                                                     std::size_t maxFriends = kMaxFriends);

// One page of "me/friends": its friends (as parseFriends) and the address of the next page, when
// the reply names one ("paging": {"next": ...}; empty otherwise).
struct FriendsPage {
    std::vector<GraphFriend> friends;
    std::string next;
};
std::optional<FriendsPage> parseFriendsPage(const std::string& body, std::size_t maxFriends = kMaxFriends);

// "me/permissions": the permissions the network says are granted ({"data": [{"permission": "email",
// "status": "granted"}, ...]}); nothing when the body is not such a list.
std::optional<std::vector<std::string>> parseGrantedPermissions(const std::string& body);

// What an error reply says: {"error": {"code": N, "error_subcode": M, ...}}.
struct GraphError {
    bool present = false; // the body is a JSON object with an "error" member
    long long code = 0, subcode = 0;
};
GraphError graphError(const std::string& body);
// The answer says the access token is no good (expired, revoked, malformed): codes 102 and 190.
bool isInvalidTokenError(const GraphError& e);
// The network refuses for want of a permission the app does not have (or may no longer be given):
// codes 3, 10 and 200 to 299.
bool isPermissionError(const GraphError& e);

} // namespace svc
