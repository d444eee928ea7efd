#include "game/facebookUtil.hpp"

#include <algorithm>
#include <filesystem>
#include <limits>

#include "engine/Engine.hpp"
#include "engine/core/Log.hpp"
#include "game/commonFunctions.hpp"
#include "game/i18n/translate.hpp"

namespace grubbly {

namespace fs = std::filesystem;

const std::vector<std::string> facebookUtil::permissions = {"publish_actions", "email", "user_friends"};
const std::vector<std::string> facebookUtil::friendsPermissions = {"email", "user_friends"};

namespace {

// Turns an empty string into nullopt, so a field the network left out is handed to the save as
// absent rather than as empty text.
std::optional<std::string> present(const std::string& s) {
    return s.empty() ? std::nullopt : std::optional<std::string>(s);
}

} // namespace

// Members are set in the order they are declared, not as listed here: facebookAppId comes before
// options_, so appId is copied before options is moved from.
facebookUtil::facebookUtil(eng::Engine& engine, dbManager& database, std::shared_ptr<svc::SocialNetwork> fb,
                           const Translator& i18n, Options options)
    : facebook(std::move(fb)), db(database), facebookAppId(options.appId), engine_(engine), i18n_(i18n),
      options_(std::move(options)) {}

// Callbacks made by alive() hold a weak pointer to this flag and also test its value, so clearing
// it here silences them before any member is destroyed.
facebookUtil::~facebookUtil() {
    *alive_ = false;
}

std::string facebookUtil::text(const std::string& key) const {
    return i18n_(key);
}

bool facebookUtil::isLogin() const {
    return db.isFacebookLogin();
}

// Gives an empty string when the setting is missing or is not a string, so callers must be ready
// for no id.
std::string facebookUtil::getOwnId() const {
    auto it = db.settings().find("ownId");
    return it != db.settings().end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::optional<FriendRow> facebookUtil::getRandomFriend() const {
    if (!isLogin()) return std::nullopt;
    // The game's own seeded random, so a run with --seed meets the same friends again.
    return db.getRandomFriend([this](std::size_t n) {
        const int last = static_cast<int>(std::min<std::size_t>(n - 1, std::numeric_limits<int>::max()));
        return static_cast<std::size_t>(engine_.random().between(0, last));
    });
}

std::optional<FriendRow> facebookUtil::getFriendData(const std::string& friendId) const {
    return db.getFriendData(friendId);
}

std::string facebookUtil::photoPath(const std::string& filename) const {
    return (fs::path(options_.cachesDir) / filename).string();
}

void facebookUtil::getFriendImage(const std::string& personId, FriendImageListener completion) {
    // An id names a file only when it cannot step out of the caches folder; anyone else is a
    // face we do without.
    if (!svc::isSafeId(personId) || options_.cachesDir.empty()) {
        if (completion) completion(FriendImageResult{true, {}});
        return;
    }
    const std::string filename = personId + ".png";
    const std::string path = photoPath(filename);
    // Looked at, not opened: a fifo in the caches would hold an open forever.
    std::error_code present;
    if (fs::is_regular_file(fs::symlink_status(path, present))) {
        if (completion) completion(FriendImageResult{false, filename});
        return;
    }
    // Without an app id there is no social network to ask (the shipped keys): no download is
    // started, so nothing waits on a name that cannot be looked up.
    if (facebookAppId.empty()) {
        if (completion) completion(FriendImageResult{true, {}});
        return;
    }
    PhotoWaiter waiter;
    if (completion) {
        // Whichever comes first, the download or the wait running out, answers; the other is
        // dropped.
        struct Race {
            bool answered = false;
            eng::TimerHandle timer;
            FriendImageListener completion;
        };
        auto race = std::make_shared<Race>();
        race->completion = std::move(completion);
        race->timer = engine_.timers().performWithDelay(photoWaitMs, [race](const eng::TimerEvent&) {
            if (race->answered) return;
            race->answered = true;
            auto done = std::move(race->completion);
            done(FriendImageResult{true, {}});
        });
        waiter = [race, filename](const svc::PhotoResult& r) {
            if (race->answered) return; // too late: the file (if any) serves the next request
            race->answered = true;
            if (race->timer) race->timer->cancel();
            auto done = std::move(race->completion);
            done(r.isError ? FriendImageResult{true, {}} : FriendImageResult{false, filename});
        };
    }
    // One download per face at a time: ten customers made at once share their friends' downloads.
    auto [running, first] = photoDownloads_.try_emplace(personId);
    if (waiter) running->second.push_back(std::move(waiter));
    if (!first) return;
    std::error_code ec;
    fs::create_directories(options_.cachesDir, ec);
    const std::string size = "100";
    const std::string remote = personId + "/picture?width=" + size + "&height=" + size;
    facebook->downloadPhoto(remote, path,
                            alive([this, personId, path, session = session_](const svc::PhotoResult& got) {
                                svc::PhotoResult r = got;
                                if (session != session_ && !r.isError) {
                                    // Signed out while it came: the photo goes with the rest.
                                    std::error_code gone;
                                    fs::remove(path, gone);
                                    r = svc::PhotoResult{};
                                }
                                auto waiting = photoDownloads_.extract(personId);
                                if (!waiting) return;
                                for (auto& w : waiting.mapped())
                                    w(r);
                            }));
}

// loginText is a weak pointer, so a toast that has already gone simply fails to lock and there is
// nothing to remove.
void facebookUtil::_postLoginToast(const std::string& message, bool autoHide) {
    if (auto shown = loginText.lock()) shown->removeSelf();
    loginText = commonFunctions::showToast(engine_, message, autoHide);
}

void facebookUtil::fetchOwnInfo(std::function<void()> completion) {
    if (!db.isEmpty()) {
        if (completion) completion();
        return;
    }
    auto flow = std::make_shared<OwnInfoFlow>();
    flow->completion = std::move(completion);
    // A token kept from another sign-in (the one for posting, say) may lack what this one is for.
    flow->checkPermissions = facebook->hasToken();
    facebook->login(facebookAppId, ownInfoListener(flow), permissions);
}

svc::SocialListener facebookUtil::ownInfoListener(std::shared_ptr<OwnInfoFlow> flow) {
    return alive([this, flow](const svc::SocialEvent& e) {
        if (e.type == "session") {
            if (e.phase == "login") {
                _postLoginToast(text("logintofacebook"), true);
                if (flow->checkPermissions)
                    facebook->request("me/permissions", "GET");
                else
                    facebook->request("me", "GET", {{"fields", "id,name,first_name,last_name"}});
            } else if (e.phase == "loginFailed" || e.phase == "loginCancelled" || e.phase == "logout") {
                _postLoginToast(text("loginfailed"), true);
                if (options_.signOutOnFailure) facebook->logout();
            }
            return;
        }
        if (e.type != "request") return;
        if (flow->checkPermissions) {
            flow->checkPermissions = false;
            if (e.isError && !facebook->hasToken()) { // the network called the token no good
                facebook->login(facebookAppId, ownInfoListener(flow), permissions);
                return;
            }
            const auto granted = e.isError ? std::nullopt : svc::parseGrantedPermissions(e.response);
            const bool lacking =
                granted &&
                std::any_of(friendsPermissions.begin(), friendsPermissions.end(), [&](const std::string& p) {
                    return std::find(granted->begin(), granted->end(), p) == granted->end();
                });
            if (lacking) { // asked once; what the player grants then is what we go on with
                facebook->loginAgain(facebookAppId, ownInfoListener(flow), permissions);
                return;
            }
            facebook->request("me", "GET", {{"fields", "id,name,first_name,last_name"}});
            return;
        }
        if (e.isError) return; // a failed profile ends the flow quietly
        const auto profile = svc::parseProfile(e.response);
        if (!profile) {
            eng::logWarn("social: the profile answer could not be read");
            return;
        }
        id = profile->id;
        name = profile->name;
        gender = profile->gender;
        if (!id.empty()) getFriendImage(id);
        db.insertOwnInfo(present(id), present(name), present(gender));
        if (flow->completion) flow->completion();
    });
}

void facebookUtil::fetchAllFriendsJson(std::function<void()> completion) {
    if (isLogin()) {
        if (completion) completion();
        return;
    }
    auto flow = std::make_shared<FriendsFlow>();
    flow->completion = std::move(completion);
    facebook->login(facebookAppId, friendsListener(flow), permissions);
}

svc::SocialListener facebookUtil::friendsListener(std::shared_ptr<FriendsFlow> flow) {
    return alive([this, flow](const svc::SocialEvent& e) {
        if (e.type == "session") {
            if (e.phase == "login") {
                facebook->request("me/friends", "GET",
                                  {{"fields", "name,birthday,first_name,last_name"}, {"limit", "5000"}});
                _postLoginToast(text("callingallfriends"), false);
            } else if (e.phase == "loginFailed" || e.phase == "loginCancelled") {
                _postLoginToast(text("loginfailed"), true);
            }
            return;
        }
        if (e.type != "request") return;
        // A reply without a list of friends, on any page, is as good as an error: nothing is
        // stored.
        auto page = e.isError ? std::nullopt
                              : svc::parseFriendsPage(e.response, svc::kMaxFriends - flow->friends.size());
        if (!page) {
            _postLoginToast(text("loginfailed"), true);
            return;
        }
        std::size_t added = 0;
        for (auto& f : page->friends)
            if (flow->friends.size() < svc::kMaxFriends && flow->ids.insert(f.id).second) {
                flow->friends.push_back(std::move(f));
                ++added;
            }
        // The network may answer in pages: follow them up to the friends kept, and stop at a page
        // that brings no one new (a link going round in circles).
        if (!page->next.empty() && added > 0 && flow->friends.size() < svc::kMaxFriends &&
            flow->pagesSeen.insert(page->next).second) {
            facebook->requestPage(page->next);
            return;
        }
        friends = std::move(flow->friends);
        std::vector<FriendRecord> rows;
        rows.reserve(friends.size());
        for (const auto& f : friends)
            rows.push_back({f.id, f.name, present(f.birthday), present(f.first_name), present(f.last_name)});
        // The sign-in and what the caller gives for it (the menu's free ingredient, the store's
        // unlocked card) land together; "success" only once they have.
        const bool stored = db.transaction([&] {
            if (!db.insertFriends(rows)) return false;
            if (flow->completion) flow->completion();
            return true;
        });
        if (stored)
            _postLoginToast(text("success"), true);
        else if (auto shown = loginText.lock()) // the save has told the player why
            shown->removeSelf();
    });
}

bool facebookUtil::logout() {
    // The faces of the session go with it.
    std::vector<std::string> faces = db.getFriendIds();
    faces.push_back(getOwnId());
    // On this device the sign-out always completes, in one change, whatever the network says
    // later: the revocation is asked for with the token the plug-in held, which is gone at once.
    dbManager::Transaction tx(db);
    if (tx.ok() && db.logout()) facebook->revokeAndLogout(nullptr); // a refusal is logged there
    if (!tx.commit()) {
        eng::logError("social: the sign-out did not reach the save");
        return false;
    }
    ++session_;
    id.clear();
    name.clear();
    gender.clear();
    friends.clear();
    for (const auto& face : faces) {
        if (!svc::isSafeId(face)) continue;
        std::error_code ec;
        fs::remove(photoPath(face + ".png"), ec);
    }
    return true;
}

} // namespace grubbly
