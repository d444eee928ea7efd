// The address rule, apart from libcurl: the browser build and the services check addresses with it
// too.
#include <algorithm>
#include <cctype>

#include "engine/net/HttpClient.hpp"

namespace eng {

bool isSecureOrLocalAddress(const std::string& url) {
    if (!std::all_of(url.begin(), url.end(), [](unsigned char c) { return c > ' ' && c < 127; }))
        return false;
    std::string l = url;
    std::transform(l.begin(), l.end(), l.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::size_t hostStart = 0;
    if (l.rfind("https://", 0) == 0) {
        hostStart = 8;
    } else if (l.rfind("http://", 0) == 0) {
        hostStart = 7;
    } else {
        return false;
    }
    const std::size_t end = l.find_first_of("/?#", hostStart);
    const std::string authority =
        l.substr(hostStart, end == std::string::npos ? std::string::npos : end - hostStart);
    // A user part or a backslash is where parsers disagree about the host: no such address.
    if (authority.empty() || authority.find_first_of("@\\") != std::string::npos) return false;
    if (hostStart == 8) return true;
    auto portOnly = [](const std::string& rest) {
        return rest.empty() ||
               (rest[0] == ':' &&
                std::all_of(rest.begin() + 1, rest.end(), [](unsigned char c) { return std::isdigit(c); }));
    };
    if (authority.rfind("[::1]", 0) == 0) return portOnly(authority.substr(5));
    const std::size_t colon = authority.find(':');
    const std::string host = authority.substr(0, colon);
    return (host == "127.0.0.1" || host == "localhost") &&
           portOnly(colon == std::string::npos ? std::string() : authority.substr(colon));
}

} // namespace eng
