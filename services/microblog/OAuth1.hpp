#pragma once
// OAuth 1.0a request signing (RFC 5849) with HMAC-SHA1: the signature base string, the signature
// and the Authorization header, to the letter, because the server recomputes all of it and a single
// differently encoded byte is a refused request.
#include <string>
#include <string_view>

#include "services/net/UrlEncoding.hpp"

namespace svc::oauth1 {

struct Credentials {
    std::string consumerKey, consumerSecret;
    std::string token, tokenSecret; // empty before a token is held (the request-token step)
};

// The base string URI: scheme and host in lower case, the port only when it is not the scheme's
// default, the path (at least "/"), no query and no fragment.
std::string baseStringUri(std::string_view url);
// All parameters, names and values percent-encoded, sorted by name then value, joined by '&'.
std::string normalizedParameters(const Params& params);
// METHOD&encoded(base string URI)&encoded(normalised parameters). `params` holds the form body's
// and the oauth_ parameters; the URL's own query is read from `url`.
std::string signatureBaseString(std::string_view method, std::string_view url, const Params& params);
// base64(HMAC-SHA1(key, text)), on OpenSSL.
std::string hmacSha1Base64(std::string_view key, std::string_view text);
// encoded(consumer secret)&encoded(token secret).
std::string signingKey(std::string_view consumerSecret, std::string_view tokenSecret);

struct Signed {
    std::string signature;     // before percent-encoding
    std::string authorization; // the whole "OAuth ..." header value
};

// Signs a request. bodyParams: its form-encoded body (empty for none); extraOauth: oauth_callback
// or oauth_verifier for the token steps. nonce and timestamp are given so tests can pin them; use
// makeNonce() and the real clock otherwise.
Signed sign(std::string_view method, std::string_view url, const Params& bodyParams, const Credentials& creds,
            const Params& extraOauth, const std::string& nonce, const std::string& timestamp);

// 32 random hex digits.
std::string makeNonce();

} // namespace svc::oauth1
