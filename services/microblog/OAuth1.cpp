/*
 * Turns a request into its OAuth signature and header value. sign() gathers the oauth_ parameters
 * and joins them to the body's; signatureBaseString() adds those of the URL's query and normalises
 * the lot, and hmacSha1Base64() signs that text with the key from signingKey(). Nothing here reads
 * a clock or a random source or keeps state, so the same nonce and timestamp give the same
 * signature.
 */
#include "services/microblog/OAuth1.hpp"

#include <algorithm>
#include <cctype>

namespace svc::oauth1 {

std::string baseStringUri(std::string_view url) {
    std::string u(url.substr(0, url.find_first_of("?#")));
    const std::size_t schemeEnd = u.find("://");
    if (schemeEnd == std::string::npos) return u;
    std::string scheme = u.substr(0, schemeEnd);
    const std::size_t hostStart = schemeEnd + 3;
    const std::size_t pathStart = u.find('/', hostStart);
    std::string authority =
        u.substr(hostStart, pathStart == std::string::npos ? std::string::npos : pathStart - hostStart);
    const std::string path = pathStart == std::string::npos ? "/" : u.substr(pathStart);
    auto lower = [](std::string& s) {
        std::transform(s.begin(), s.end(), s.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    };
    lower(scheme);
    lower(authority);
    const std::size_t colon = authority.rfind(':');
    // A colon with a ']' after it lies inside an IPv6 address and marks no port: "[::1]" stays
    // whole, while "[::1]:80" under http loses ":80".
    if (colon != std::string::npos && authority.find(']', colon) == std::string::npos) {
        const std::string port = authority.substr(colon + 1);
        if ((scheme == "http" && port == "80") || (scheme == "https" && port == "443"))
            authority.resize(colon);
    }
    return scheme + "://" + authority + path;
}

std::string normalizedParameters(const Params& params) {
    std::vector<std::pair<std::string, std::string>> enc;
    enc.reserve(params.size());
    for (const auto& [n, v] : params)
        enc.emplace_back(percentEncode(n), percentEncode(v));
    // Sorting has to follow the encoding: a raw "é" is above "z", but its encoded "%C3%A9" sorts
    // before it.
    std::sort(enc.begin(), enc.end()); // byte order of the encoded forms, name first, then value
    std::string out;
    for (const auto& [n, v] : enc) {
        if (!out.empty()) out += '&';
        out += n;
        out += '=';
        out += v;
    }
    return out;
}

std::string signatureBaseString(std::string_view method, std::string_view url, const Params& params) {
    Params all = params;
    const std::size_t q = url.find('?');
    if (q != std::string_view::npos) {
        std::string_view query = url.substr(q + 1);
        query = query.substr(0, query.find('#'));
        for (auto& p : parseForm(query))
            all.push_back(std::move(p));
    }
    std::string m(method);
    std::transform(m.begin(), m.end(), m.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    // Parameter values end up encoded twice, once on their own and once as part of the joined
    // text: "a b" is "a%20b" after normalising and "a%2520b" here.
    return m + "&" + percentEncode(baseStringUri(url)) + "&" + percentEncode(normalizedParameters(all));
}

// The '&' stays when there is no token secret yet: "abc" alone gives "abc&".
std::string signingKey(std::string_view consumerSecret, std::string_view tokenSecret) {
    return percentEncode(consumerSecret) + "&" + percentEncode(tokenSecret);
}

Signed sign(std::string_view method, std::string_view url, const Params& bodyParams, const Credentials& creds,
            const Params& extraOauth, const std::string& nonce, const std::string& timestamp) {
    Params oauth = {{"oauth_consumer_key", creds.consumerKey},
                    {"oauth_nonce", nonce},
                    {"oauth_signature_method", "HMAC-SHA1"},
                    {"oauth_timestamp", timestamp},
                    {"oauth_version", "1.0"}};
    // Without a token the parameter is left out altogether, not sent empty.
    if (!creds.token.empty()) oauth.emplace_back("oauth_token", creds.token);
    for (const auto& p : extraOauth)
        oauth.push_back(p);
    Params all = bodyParams;
    all.insert(all.end(), oauth.begin(), oauth.end());
    Signed s;
    s.signature = hmacSha1Base64(signingKey(creds.consumerSecret, creds.tokenSecret),
                                 signatureBaseString(method, url, all));
    // Added only after signing, since the signature cannot cover itself. The body's parameters
    // were signed through `all` but do not go into the header.
    oauth.emplace_back("oauth_signature", s.signature);
    std::sort(oauth.begin(), oauth.end());
    s.authorization = "OAuth ";
    for (std::size_t i = 0; i < oauth.size(); ++i) {
        if (i) s.authorization += ", ";
        s.authorization += percentEncode(oauth[i].first) + "=\"" + percentEncode(oauth[i].second) + "\"";
    }
    return s;
}

} // namespace svc::oauth1
