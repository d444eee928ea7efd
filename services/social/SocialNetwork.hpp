#pragma once
// The social-network plug-in: sign-in with an application id and permissions, graph requests,
// photo downloads and sign-out. The game's session object (own profile, friends, photos) is built
// on this; the desktop implementation talks to the network's Graph HTTP interface
// (GraphSocialNetwork), tests use the scripted FakeSocialNetwork.
//
// Every event goes to the listener of the latest login(), never from inside the call that caused
// it (at the earliest on the next frame), so a flow signs in first and chains its requests from
// the "login" event:
//   {type "session", phase "login"}           signed in (at once when a token is held already)
//   {type "session", phase "loginFailed"}     refused, unconfigured, expired or unreachable
//   {type "session", phase "loginCancelled"}  the player cancelled
//   {type "request", isError, response}       the answer to a request(), in the order they finish
// logout() reports nothing (the caller knows), and the desktop never reports "logout" by itself.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "services/net/UrlEncoding.hpp"

namespace svc {

struct SocialEvent {
    std::string type;     // "session" or "request"
    std::string phase;    // session: "login", "loginFailed", "loginCancelled", "logout"
    bool isError = false; // request: transport failure, a non-2xx status, or a JSON body with "error"
    std::string response; // request: the reply body as text (empty when none arrived)
};

using SocialListener = std::function<void(const SocialEvent&)>;

struct PhotoResult {
    bool isError = true;
    std::string filename; // the file now in place (the destination given), when !isError
};

using PhotoCallback = std::function<void(const PhotoResult&)>;

class SocialNetwork {
  public:
    virtual ~SocialNetwork() = default;

    // Signs in with the application id and the permissions ("publish_actions", "email", ...).
    // A held token answers "login" at once, whatever the permissions; otherwise the network's own
    // sign-in runs (on the desktop: the device-login panel). A second login() while one runs
    // only hands the listener over.
    virtual void login(const std::string& appId, SocialListener listener,
                       const std::vector<std::string>& permissions) = 0;
    // The network's own sign-in even while a token is held: for permissions the held token lacks
    // (see "me/permissions"). The held token stays until the network hands over a new one, so a
    // cancelled or refused sign-in leaves the session as it was.
    virtual void loginAgain(const std::string& appId, SocialListener listener,
                            const std::vector<std::string>& permissions) = 0;
    // A graph request: path under the graph address ("me", "me/friends", "me/feed"), method "GET",
    // "POST" or "DELETE", parameters as name/value pairs. Answered by one "request" event. Without
    // a token, or with a path that is not a plain relative path, it is answered with isError.
    virtual void request(const std::string& path, const std::string& method = "GET",
                         const Params& params = {}) = 0;
    // The next page of a list ("paging": {"next": <address>} of an earlier answer), answered like
    // request(). Only an address under the graph address is followed, with this session's token
    // (whatever token the address names is dropped); any other is answered with isError.
    virtual void requestPage(const std::string& nextAddress) = 0;
    // Downloads a picture from the graph address ("<id>/picture?width=100&height=100") into
    // destPath. The file appears under destPath only complete, within the size cap and holding a
    // picture the engine will draw (a PNG or JPEG of sane size, engine/assets/ImageProbe);
    // otherwise nothing is written there and isError is reported.
    // Runs exactly once unless the network object is destroyed first.
    virtual void downloadPhoto(const std::string& path, const std::string& destPath, PhotoCallback done) = 0;
    // Forgets the session and the stored token; stops a sign-in under way without an event.
    virtual void logout() = 0;
    // Signing out for good: forgets the session and the stored token at once (as logout()), and
    // asks the network to revoke the app's permissions ("DELETE me/permissions") with the token it
    // held. done tells whether the network confirmed; nothing goes to the listener. Without a
    // token nothing is asked and done hears false.
    virtual void revokeAndLogout(std::function<void(bool revoked)> done) = 0;
    // Whether an access token is held (kept from an earlier run or got in this one).
    virtual bool hasToken() const = 0;
};

} // namespace svc
