/*
 * Takes a post about the game from a tap on the sharing board to the network and back to the
 * caller. A tap waits a moment, then starts a sign-in or a microblog request; the service calls
 * back to show the post box, whose button hands the edited text to the network, and a later
 * callback reports the result. Views, boxes and fields are held weakly, because the player may
 * leave between these steps. The session is held as a plain pointer, so it must outlive pending
 * timers and service callbacks.
 */
#include "game/helpers/socialhelper.hpp"

#include "engine/Engine.hpp"
#include "engine/widgets/TextBox.hpp"
#include "game/SessionState.hpp"
#include "game/commonFunctions.hpp"
#include "game/config/constants.hpp"
#include "game/config/global.hpp"
#include "game/helpers/gameButton.hpp"
#include "game/i18n/translate.hpp"
#include "services/ServiceUrls.hpp"
#include "services/net/UrlEncoding.hpp"
#include "services/social/GraphReplies.hpp"

namespace grubbly::socialhelper {

namespace {

constexpr float kWindowW = 332.8f, kWindowH = 216.8f;
constexpr double kButtonDelayMs = 10; // the press shows before the box goes
constexpr double kBoardDelayMs = 50;  // the loading toast shows before a sign-in panel
constexpr double kNoticeMs = 2000, kNoticeFadeMs = 500;
constexpr float kNoticeBelowMiddle = 44;
const eng::Color kBlack = eng::Color::rgb(0, 0, 0);
const eng::Color kWhite = eng::Color::rgb(255, 255, 255);

const std::vector<std::string> kPostPermissions = {"publish_stream", "publish_actions"};

// A view can be taken off the screen while someone still owns it, so being alive is not enough: an
// expired and a removed view both count as gone.
bool shown(const std::weak_ptr<eng::Group>& view) {
    auto v = view.lock();
    return v && !v->removed();
}

// The timer is not handed back, so a caller cannot cancel it: fn has to check for itself that what
// it works on is still there.
void later(eng::Engine& e, double ms, std::function<void()> fn) {
    e.timers().performWithDelay(ms, [fn = std::move(fn)](const eng::TimerEvent&) { fn(); });
}

} // namespace

// A box closed by its own buttons leaves its mark on the view, so a mark alone proves nothing. A
// missing mark, an expired pointer and a removed box all give nullptr.
std::shared_ptr<eng::Group> socialBox(const eng::Group& view) {
    const auto* box = view.get<std::weak_ptr<eng::Group>>(boxName);
    auto b = box ? box->lock() : nullptr;
    return b && !b->removed() ? b : nullptr;
}

// May be called with no box shown. The mark is then simply overwritten with an empty pointer of
// the type socialBox asks for.
void removeSocialBox(eng::Group& view) {
    if (auto box = socialBox(view)) {
        for (const auto& c : box->children()) // the keyboard goes with the box
            if (auto* field = dynamic_cast<eng::TextBox*>(c.get())) field->blur();
        box->removeSelf();
    }
    view.set(boxName, std::weak_ptr<eng::Group>());
}

// Any network other than "facebook" gets the Twitter look. The button callbacks hold the box and
// its field weakly: the buttons are children of the box, so owning it from there would keep it
// alive through itself.
std::shared_ptr<eng::Group> printPostTextbox(SessionState& s, const std::shared_ptr<eng::Group>& view,
                                             const std::string& network, Poster poster,
                                             const std::string& message) {
    eng::Engine& e = *s.engine;
    // Must come before the new mark is set below, since it ends by clearing that mark. It also
    // keeps the view to one marked box at a time.
    removeSocialBox(*view);
    const bool facebook = network == "facebook";
    const float cx = e.contentWidth() / 2, cy = e.contentHeight() / 2;
    auto box = eng::newGroup(view.get());
    box->name = boxName;
    view->set(boxName, std::weak_ptr<eng::Group>(box));

    commonFunctions::newScreenVeil(e, box.get(), eng::Color::rgb(0, 0, 0, 128));
    auto window =
        eng::newImage(box.get(), facebook ? "media/store/ui/fbwindow.png" : "media/store/ui/tweetwindow.png",
                      kWindowW, kWindowH);
    window->x = cx;
    window->y = cy;
    auto title = eng::newText(box.get(), s.i18n(facebook ? "posttofacebook" : "tweettotwitter"), cx, cy - 80,
                              hoboFont, 18);
    title->color = kBlack;
    auto icon = eng::newImage(box.get(), "media/icons/icon.png", 72, 72);
    icon->x = cx - 100;
    icon->y = cy - 15;

    eng::TextBoxOptions o;
    o.width = 200;
    o.height = 90;
    o.fontSize = 14;
    o.text = message;
    auto field = eng::TextBox::create(e, o, box.get());
    // With the icon's centre at cx - 100, cy - 15 and its size 72, this puts the field at cx - 60,
    // cy - 51: 4 points past the icon's right edge and level with its top.
    field->x = icon->x + 40;
    field->y = icon->y - 36;
    field->name = "postText";

    std::weak_ptr<eng::Group> weakBox = box;
    std::weak_ptr<eng::TextBox> weakField = field;
    SessionState* sp = &s;
    const std::string event = facebook ? "Post Status to Facebook" : "Post Status to Twitter";
    ButtonLook post{facebook ? "media/store/ui/fbbutton.png" : "media/store/ui/tweetbutton.png",
                    "",
                    125,
                    45,
                    facebook ? "POST" : "TWEET",
                    hoboFont,
                    18,
                    kWhite,
                    eng::Color::rgb(100, 100, 100)};
    gameButton(e, box.get(), post, cx, cy + 60, [sp, weakBox, weakField, poster, event] {
        // Two taps within the delay start two timers; the second finds the box removed and stops,
        // so the text is handed over once.
        later(*sp->engine, kButtonDelayMs, [sp, weakBox, weakField, poster, event] {
            auto b = weakBox.lock();
            auto f = weakField.lock();
            if (!b || b->removed() || !f) return; // closed or taken away meanwhile
            // The text is copied while the field still exists, and the box is gone before poster
            // runs, so whatever poster sets off does not meet the old box. The event is logged
            // before the network has answered: it counts attempts, not posts that went out.
            const std::string text = f->text();
            sp->logEvent(event);
            eng::TextBox::clearKeyboardFocus(*sp->engine);
            b->removeSelf();
            if (poster) poster(text);
        });
    })->name = "postButton";

    ButtonLook closeLook{"media/dayEnd/x.png", "", 30, 30};
    // With the window 332.8 by 216.8 the button lands at cx + 141.4, cy - 88.4, near the top right
    // corner. A change of window size moves it along.
    auto close =
        gameButton(e, box.get(), closeLook, cx + kWindowW / 2 - 25, cy - kWindowH / 2 + 20, [sp, weakBox] {
            later(*sp->engine, kButtonDelayMs, [sp, weakBox] {
                if (auto b = weakBox.lock()) {
                    eng::TextBox::clearKeyboardFocus(*sp->engine);
                    b->removeSelf();
                }
            });
        });
    close->name = "closePost";
    close->alpha = 0; // the window's own cross shows where it is
    // The button is drawn fully transparent but still has to take taps.
    close->isHitTestable = true;

    // A tap beside the text box puts the keyboard away; touches go on to the buttons.
    auto away = eng::newRect(box.get(), e.screenOriginX() + e.actualContentWidth() / 2,
                             e.screenOriginY() + e.actualContentHeight() / 2, e.actualContentWidth(),
                             e.actualContentHeight());
    // Clear but touchable, and as large as the visible screen, not just the content: with an
    // origin of -44 and an actual width of 568 its middle is at x = 240.
    away->fill = eng::Color::rgb(0, 0, 0, 0);
    away->isHitTestable = true;
    away->addTapListener([sp, weakField](eng::TapEvent& t) {
        auto f = weakField.lock();
        if (f && !f->hitTest({t.x, t.y})) eng::TextBox::clearKeyboardFocus(*sp->engine);
        // This rectangle is added after the buttons and covers them, so the tap must be left
        // unhandled to reach them.
        return false;
    });
    return box;
}

// Stays for 2000 ms, fades for 500 ms and then removes itself, so it needs no call to take it
// away. If it goes earlier with its view, the timer finds it gone and does nothing.
void showPostedNotice(eng::Engine& e, eng::Group& view, const std::string& networkName) {
    auto notice = eng::newGroup(&view);
    notice->name = "postedNotice";
    // Just under the middle, where the toasts that come with it (the reward, "loading") leave it
    // readable.
    notice->x = e.contentWidth() / 2;
    notice->y = e.contentHeight() / 2 + kNoticeBelowMiddle;
    auto bar = eng::newRect(notice.get(), 0, 0, 10, 20);
    auto label = eng::newText(notice.get(), "Posted to " + networkName, 0, 0, hoboFont, 16);
    label->color = kBlack;
    // The bar is made first so that it lies behind the text, with a stand-by width until the text
    // can be measured. A label 110 wide gives a bar of 130, 10 spare on each side.
    bar->w = label->width() + 20;
    bar->fill = eng::Color::rgb(173, 216, 230, 180);
    std::weak_ptr<eng::Group> weak = notice;
    eng::Engine* ep = &e;
    later(e, kNoticeMs, [ep, weak] {
        auto n = weak.lock();
        if (!n || n->removed()) return;
        ep->transitions().to(n, {{eng::Prop::Alpha, 0}},
                             {kNoticeFadeMs, 0, eng::Easing::Linear, false, [weak] {
                                  if (auto g = weak.lock()) g->removeSelf();
                              }});
    });
}

// Both values are encoded because a link has characters of its own meaning in a query: a plain "&"
// in it would end href early, while "a&b" goes out as "a%26b".
std::string shareDialogLink(const std::string& appId, const std::string& link) {
    if (appId.empty() || link.empty()) return {};
    return std::string(svc::kShareDialogUrl) + "?app_id=" + svc::percentEncode(appId) +
           "&display=page&href=" + svc::percentEncode(link);
}

// False when there is no app id or link to build the address from, and also when the platform does
// not open it. The caller uses this to choose between the share page and the failure toast.
bool openShareDialog(SessionState& s, const std::string& link) {
    const std::string dialog = shareDialogLink(s.fbUtil ? s.fbUtil->facebookAppId : std::string(), link);
    return !dialog.empty() && s.engine->platform().openURL(dialog);
}

// One listener serves the whole exchange: a "session" event leads to the box, the box's button
// sends the request, and the "request" event that follows brings the result. Without the plug-in
// the error is reported at once, before this returns.
void postToFb(SessionState& s, const std::shared_ptr<eng::Group>& view, const FbPost& post,
              PostListener listener) {
    if (!s.fbUtil) {
        if (listener) listener({true, "facebook"});
        return;
    }
    SessionState* sp = &s;
    std::weak_ptr<eng::Group> weakView = view;
    // The plug-in keeps this listener until the next sign-in: it holds nothing of the plug-in.
    s.fbUtil->facebook->login(
        s.fbUtil->facebookAppId,
        [sp, weakView, post, listener](const svc::SocialEvent& ev) {
            if (ev.type == "session") {
                if (!shown(weakView)) return;
                // A sign-in that failed (no network, refused) says so; one the player cancelled
                // needs no word. Neither is a result for the caller.
                if (ev.phase == "loginFailed")
                    commonFunctions::showToast(*sp->engine, sp->i18n("loginfailed"), true);
                if (ev.phase != "login") return;
                printPostTextbox(
                    *sp, weakView.lock(), "facebook",
                    [sp, post](const std::string& text) {
                        // The box can stay open for long, so the plug-in is looked up again when
                        // the player posts.
                        if (!sp->fbUtil) return;
                        sp->fbUtil->facebook->request("me/feed", "POST",
                                                      {{"name", post.name},
                                                       {"link", post.link},
                                                       {"caption", post.caption},
                                                       {"message", text}});
                    },
                    post.message);
                return;
            }
            if (ev.type != "request") return;
            // Today's network lets no app post to a feed: the player can still share the link on
            // the network's own page. Nothing comes back from there, so nothing is paid for it.
            if (ev.isError && svc::isPermissionError(svc::graphError(ev.response)) &&
                openShareDialog(*sp, post.link)) {
                // Reached when the share page did open. If it could not, as with an empty link,
                // control falls through to the ordinary failure toast and report below.
                if (listener) listener({true, "facebook"});
                return;
            }
            if (ev.isError && shown(weakView))
                commonFunctions::showToast(*sp->engine, sp->i18n("postfailed"), true);
            // Reported even when the view has gone, so leaving the page does not lose a result.
            // The listener may itself take the view away, which is why the next line checks the
            // view afresh.
            if (listener) listener({ev.isError, "facebook"});
            if (!ev.isError && shown(weakView)) showPostedNotice(*sp->engine, *weakView.lock(), "Facebook");
        },
        kPostPermissions);
}

// The microblog service drives the order through the delegate: it asks for the box, then calls one
// of the result callbacks. The box is filled with the text the service passes to showTweetBox, not
// directly with message.
void postToTwitter(SessionState& s, const std::shared_ptr<eng::Group>& view, const std::string& message,
                   PostListener listener) {
    if (!s.services.microblog) {
        if (listener) listener({true, "twitter"});
        return;
    }
    SessionState* sp = &s;
    std::weak_ptr<eng::Group> weakView = view;
    svc::MicroblogDelegate d;
    d.showTweetBox = [sp, weakView](const std::string& text) {
        if (!shown(weakView)) return;
        printPostTextbox(
            *sp, weakView.lock(), "twitter",
            [sp](const std::string& status) {
                if (sp->services.microblog) sp->services.microblog->send(status);
            },
            text);
    };
    d.twitterSuccess = [sp, weakView, listener] {
        if (shown(weakView)) showPostedNotice(*sp->engine, *weakView.lock(), "Twitter");
        if (listener) listener({false, "twitter"});
    };
    // Only an accepted status pays: a refused one comes here too, and is told; a cancelled one
    // needs no word.
    d.twitterCancel = [listener] {
        // Differs from the feed, where a cancelled sign-in reports nothing: here the caller hears
        // of it as an error, without a toast.
        if (listener) listener({true, "twitter"});
    };
    d.twitterFailed = [sp, weakView, listener] {
        if (shown(weakView)) commonFunctions::showToast(*sp->engine, sp->i18n("postfailed"), true);
        if (listener) listener({true, "twitter"});
    };
    s.services.microblog->tweet(std::move(d), message);
}

// With the text "Play" and the link "L" the status is "Play L" plus the tags; on Kindle it is
// "Play @ Kindle Fire" plus the tags.
BoardPosts boardPosts(const Translator& i18n, const std::string& shortLink, bool kindle) {
    BoardPosts p;
    p.facebook.message = i18n("managemessage") + (kindle ? " @ Kindle Fire" : "");
    p.facebook.name = i18n("grubbly");
    // An empty link also means shareDialogLink gives "", so on Kindle a feed refused for want of
    // permission ends in the failure toast instead of the share page.
    p.facebook.link = kindle ? std::string() : shortLink;
    p.facebook.caption = i18n("fbcaption");
    p.tweet = i18n("managemessage") + " " + (kindle ? std::string("@ Kindle Fire") : shortLink) +
              " #Grubbly #Quillon #Games";
    return p;
}

std::shared_ptr<eng::Group> drawSocialBoard(SessionState& s, const std::shared_ptr<eng::Group>& view,
                                            PostListener listener) {
    eng::Engine& e = *s.engine;
    auto board = eng::newGroup();
    board->name = "socialBoard";
    eng::newImage(board.get(), "media/game/ui/pause_border.png", 252, 165);

    // Each button is locked for a while after a tap, so a sign-in panel or a box is not asked for
    // twice.
    struct Locks {
        bool facebook = false, twitter = false;
    };
    // Shared by both buttons' callbacks and freed with them; the unlocking timer holds it weakly,
    // so it does nothing once the board is gone.
    auto locks = std::make_shared<Locks>();
    SessionState* sp = &s;
    std::weak_ptr<eng::Group> weakView = view;
    // True when the tap may go ahead, and the button is then locked. The lock ends by time, not
    // when the post is done: of taps at 0, 3000 and 6000 ms the first and third are accepted.
    auto lockFor = [sp, locks](bool Locks::*which) {
        if ((*locks).*which) return false;
        (*locks).*which = true;
        std::weak_ptr<Locks> weak = locks;
        later(*sp->engine, buttonLockMs, [weak, which] {
            if (auto l = weak.lock()) (*l).*which = false;
        });
        return true;
    };
    auto sound = [sp] {
        if (sp->buttonSound) sp->engine->audio().play(sp->buttonSound, {SOUND_CHANNEL});
    };

    // y counts from the board's middle and each note sits 28 below its button: buttons at -30 and
    // 30, notes at -2 and 58.
    struct Row {
        const char* name;
        const char* picture;
        const char* label;
        const char* note;
        float y;
    } rows[] = {{"facebook", "media/store/ui/facebookbutton.png", "Facebook", "posteveryday", -30},
                {"twitter", "media/store/ui/twitterbutton.png", "Twitter", "tweeteveryday", 30}};
    for (const auto& r : rows) {
        const bool facebook = std::string(r.name) == "facebook";
        ButtonLook look{r.picture, "", 125, 39, r.label, hoboFont, 15, kWhite, eng::Color::rgb(220, 220, 220),
                        true,      14}; // the label clear of the network's logo
        auto button =
            gameButton(e, board.get(), look, 0, r.y, [sp, weakView, listener, lockFor, sound, facebook] {
                // Checked before anything else, so an ignored tap makes no sound and shows no
                // toast. Each network has its own lock: the other button still answers.
                if (!lockFor(facebook ? &Locks::facebook : &Locks::twitter)) return;
                sound();
                const BoardPosts posts = boardPosts(sp->i18n, sp->keys.APPLK, isKindle);
                commonFunctions::showToast(*sp->engine, facebook ? sp->i18n("loading") : "Loading..", true);
                later(*sp->engine, kBoardDelayMs, [sp, weakView, listener, posts, facebook] {
                    // The view may have been closed during the delay. Holding v keeps it alive
                    // while the post is started.
                    auto v = weakView.lock();
                    if (!v || v->removed()) return;
                    if (facebook)
                        postToFb(*sp, v, posts.facebook, listener);
                    else
                        postToTwitter(*sp, v, posts.tweet, listener);
                });
            });
        button->name = facebook ? "boardFacebook" : "boardTwitter";
        auto note = eng::newText(board.get(), s.i18n(r.note), 0, r.y + 28, hoboFont, 8);
        note->color = kBlack;
    }
    return board;
}

} // namespace grubbly::socialhelper
