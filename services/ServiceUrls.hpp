#pragma once
// The real addresses of the outside services, used when keys.json does not name one (a local fake
// for tests and scripted play, say).
namespace svc {

// The social network's versioned graph address (keys.json FACEBOOK.GRAPH_URL).
inline constexpr const char* kDefaultGraphUrl = "https://graph.facebook.com/v19.0";
// The microblog's API address (keys.json TWITTER.API_URL); "oauth/request_token",
// "oauth/authorize", "oauth/access_token" and "2/tweets" hang under it.
inline constexpr const char* kDefaultMicroblogUrl = "https://api.x.com";

} // namespace svc
