/*
 * Turns bytes into percent-encoded text and back, and builds and splits name=value lists on top of
 * that. Encoding and splitting are kept apart: formEncode encodes each part before adding '=' and
 * '&', and parseForm cuts at those signs before it decodes, so a value may hold either sign and
 * survive the round trip. There is no shared state, and malformed input yields a result, not an
 * error.
 */
#include "services/net/UrlEncoding.hpp"

#include <algorithm>
#include <cctype>

#include "engine/net/HttpClient.hpp"

namespace svc {

namespace {

bool unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

} // namespace

std::string percentEncode(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (unreserved(c)) {
            out += ch;
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string percentDecode(std::string_view text, bool plusIsSpace) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // An escape needs two more bytes: "%41" gives 'A', while "%4" at the end and "%zz" fall
        // through and keep their '%'.
        if (c == '%' && i + 2 < text.size()) {
            const int hi = hexValue(text[i + 1]), lo = hexValue(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out += static_cast<char>(hi * 16 + lo);
                i += 2;
                continue;
            }
        }
        out += plusIsSpace && c == '+' ? ' ' : c;
    }
    return out;
}

std::string formEncode(const Params& params) {
    std::string out;
    for (const auto& [name, value] : params) {
        // After the first pair the text holds at least its '=', so even an empty name is followed
        // by '&'.
        if (!out.empty()) out += '&';
        out += percentEncode(name);
        out += '=';
        out += percentEncode(value);
    }
    return out;
}

Params parseForm(std::string_view body) {
    Params out;
    std::size_t start = 0;
    // An empty part ("a=1&&b=2", or a trailing '&') is skipped. The value starts after the first
    // '=', so "a=b=c" gives "b=c".
    while (start <= body.size()) {
        std::size_t amp = body.find('&', start);
        if (amp == std::string_view::npos) amp = body.size();
        const std::string_view part = body.substr(start, amp - start);
        if (!part.empty()) {
            const std::size_t eq = part.find('=');
            if (eq == std::string_view::npos)
                out.emplace_back(percentDecode(part, true), std::string());
            else
                out.emplace_back(percentDecode(part.substr(0, eq), true),
                                 percentDecode(part.substr(eq + 1), true));
        }
        start = amp + 1;
    }
    return out;
}

std::string formValue(const Params& params, std::string_view name) {
    for (const auto& [n, v] : params)
        if (n == name) return v;
    return {};
}

bool isUsableServiceUrl(std::string_view url) {
    const std::string u(url);
    return u.find_first_of("?#") == std::string::npos && eng::isSecureOrLocalAddress(u);
}

} // namespace svc
