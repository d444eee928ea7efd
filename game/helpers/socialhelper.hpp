#pragma once
// Posting about the game to the social network's feed or as a microblog status, after the player
// has edited the text in the post box; and the sharing board of the store's free-coins page. A
// post that went out is reported to the caller's listener, which pays the day's reward
// (dbManager::setPost); a refused, failed or cancelled post is reported as an error, a closed box
// not at all.
#include <functional>
#include <memory>
#include <string>

namespace eng {
class Engine;
class Group;
} // namespace eng

namespace grubbly {

struct SessionState;
class Translator;

namespace socialhelper {

struct FbPost {
    std::string message, name, link, caption, description;
};

struct PostResult {
    bool isError = true;
    std::string platform; // "facebook" or "twitter"
};
using PostListener = std::function<void(const PostResult&)>;

// The post box, while shown, is the child of the caller's view by this name (and the view's
// mark of the same name).
inline constexpr const char* boxName = "socialBox";
// A second tap on a board button within this time does nothing.
inline constexpr double buttonLockMs = 5000;

// Signs in with the posting permissions, shows the box, posts the box's text to the feed and
// reports. A refused or cancelled sign-in reports nothing. A feed the network refuses for want of
// permission (as today's network refuses every app) opens its share page for the post's link
// instead, and reports an error: no post was confirmed, so none is paid for.
void postToFb(SessionState& s, const std::shared_ptr<eng::Group>& view, const FbPost& post,
              PostListener listener);
// The same through the microblog: authorises when needed, shows the box, posts the status.
void postToTwitter(SessionState& s, const std::shared_ptr<eng::Group>& view, const std::string& message,
                   PostListener listener);

// The box for "facebook" or "twitter" holding the message; its post button hands the box's text
// to poster. Replaces a box the view already shows.
using Poster = std::function<void(const std::string& text)>;
std::shared_ptr<eng::Group> printPostTextbox(SessionState& s, const std::shared_ptr<eng::Group>& view,
                                             const std::string& network, Poster poster,
                                             const std::string& message);
// The box the view shows, if any; and taking it away (the caller leaving, a result back).
std::shared_ptr<eng::Group> socialBox(const eng::Group& view);
void removeSocialBox(eng::Group& view);

// The network's share page for a link ("" without an app id or a link), and opening it.
std::string shareDialogLink(const std::string& appId, const std::string& link);
bool openShareDialog(SessionState& s, const std::string& link);

// "Posted to <networkName>" in the middle of the view for a moment.
void showPostedNotice(eng::Engine& engine, eng::Group& view, const std::string& networkName);

// The two buttons of the free-coins page, built for the caller to place; the boxes go on view.
std::shared_ptr<eng::Group> drawSocialBoard(SessionState& s, const std::shared_ptr<eng::Group>& view,
                                            PostListener listener);

// What the board posts: the feed record and the status text (the Kindle build names its device
// instead of the store link).
struct BoardPosts {
    FbPost facebook;
    std::string tweet;
};
BoardPosts boardPosts(const Translator& i18n, const std::string& shortLink, bool kindle);

} // namespace socialhelper
} // namespace grubbly
