#pragma once
// Percent-encoding as the web services we talk to want it: RFC 3986's unreserved characters stay,
// every other byte becomes %XX (upper-case hex), spaces included. OAuth 1.0a signatures depend on
// exactly this form, so request bodies and queries use it too.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace svc {

using Params = std::vector<std::pair<std::string, std::string>>;

std::string percentEncode(std::string_view text);
// %XX back to bytes; with plusIsSpace ('application/x-www-form-urlencoded') '+' is a blank. A
// broken escape is kept as it stands.
std::string percentDecode(std::string_view text, bool plusIsSpace = false);
// name=value&name=value, each part percent-encoded, in the order given.
std::string formEncode(const Params& params);
// The reverse, for form bodies and queries ("a=1&b=&c"): names and values decoded, '+' a blank.
Params parseForm(std::string_view body);
// The first value of `name`, or empty.
std::string formValue(const Params& params, std::string_view name);

// Whether a configured service address may be used: https to anywhere, plain http only to this
// machine (127.0.0.1, localhost, [::1]) where the local fakes run, since it would carry tokens in
// the clear. No user part, query or fragment; a path is fine.
bool isUsableServiceUrl(std::string_view url);

} // namespace svc
