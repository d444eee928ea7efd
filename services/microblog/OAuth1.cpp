#include "services/microblog/OAuth1.hpp"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <algorithm>
#include <cctype>
#include <random>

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
    return m + "&" + percentEncode(baseStringUri(url)) + "&" + percentEncode(normalizedParameters(all));
}

std::string hmacSha1Base64(std::string_view key, std::string_view text) {
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int macLen = 0;
    HMAC(EVP_sha1(), key.data(), static_cast<int>(key.size()),
         reinterpret_cast<const unsigned char*>(text.data()), text.size(), mac, &macLen);
    std::string out(4 * ((macLen + 2) / 3), '\0');
    const int n =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), mac, static_cast<int>(macLen));
    out.resize(static_cast<std::size_t>(std::max(n, 0)));
    return out;
}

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
    if (!creds.token.empty()) oauth.emplace_back("oauth_token", creds.token);
    for (const auto& p : extraOauth)
        oauth.push_back(p);
    Params all = bodyParams;
    all.insert(all.end(), oauth.begin(), oauth.end());
    Signed s;
    s.signature = hmacSha1Base64(signingKey(creds.consumerSecret, creds.tokenSecret),
                                 signatureBaseString(method, url, all));
    oauth.emplace_back("oauth_signature", s.signature);
    std::sort(oauth.begin(), oauth.end());
    s.authorization = "OAuth ";
    for (std::size_t i = 0; i < oauth.size(); ++i) {
        if (i) s.authorization += ", ";
        s.authorization += percentEncode(oauth[i].first) + "=\"" + percentEncode(oauth[i].second) + "\"";
    }
    return s;
}

std::string makeNonce() {
    unsigned char bytes[16];
    if (RAND_bytes(bytes, sizeof bytes) != 1) {
        std::random_device rd;
        for (auto& b : bytes)
            b = static_cast<unsigned char>(rd());
    }
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned char b : bytes) {
        out += hex[b >> 4];
        out += hex[b & 15];
    }
    return out;
}

} // namespace svc::oauth1
