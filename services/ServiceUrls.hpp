#pragma once
// The real addresses of the outside services, used when keys.json does not name one (a local fake
// for tests and scripted play, say).
namespace svc {

// The social network's versioned graph address (keys.json FACEBOOK.GRAPH_URL).
inline constexpr const char* kDefaultGraphUrl = "https://graph.facebook.com/v19.0";
// The network's share page, opened in the browser where the network lets no app post to a feed:
// "?app_id=<APPID>&display=page&href=<the link>". Nothing is sent to it by the game.
inline constexpr const char* kShareDialogUrl = "https://www.facebook.com/dialog/share";
// The microblog's API address (keys.json TWITTER.API_URL); "oauth/request_token",
// "oauth/authorize", "oauth/access_token" and "2/tweets" hang under it.
inline constexpr const char* kDefaultMicroblogUrl = "https://api.x.com";

} // namespace svc
