#pragma once
// The game's side of the social network: signing in (own profile, then the friends list), the
// friends as customers with their photos, and signing out. Everything goes through the plug-in
// (svc::SocialNetwork), whose events go to the listener of the latest sign-in, so every flow here
// signs in first and chains its requests from the "login" event.
//
// Whether the player is signed in is the save's flag (facebookLogin), not the plug-in's token:
// after a restart the flag alone says so, and the friends are read from the save.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/dbManager.hpp"
#include "services/social/GraphReplies.hpp"
#include "services/social/SocialNetwork.hpp"

namespace eng {
class Engine;
class Group;
} // namespace eng

namespace grubbly {

class Translator;

// What getFriendImage answers: an error, or the photo's file name ("<id>.png") in the caches
// folder.
struct FriendImageResult {
    bool isError = true;
    std::string filename;
};
using FriendImageListener = std::function<void(const FriendImageResult&)>;

class facebookUtil {
  public:
    // The permissions of every sign-in here.
    static const std::vector<std::string> permissions;
    // Those the friends need: a kept token without them is taken to the network once more.
    static const std::vector<std::string> friendsPermissions;
    // How long a caller waits for a photo that is not cached yet.
    static constexpr double photoWaitMs = 3000;

    struct Options {
        std::string appId;     // FACEBOOK.APPID
        std::string cachesDir; // where the photos live
        // A failed or cancelled sign-in also signs the plug-in out (iPhone and iPad).
        bool signOutOnFailure = false;
    };

    // No network traffic. i18n gives the toasts their text (it outlives this object).
    facebookUtil(eng::Engine& engine, dbManager& db, std::shared_ptr<svc::SocialNetwork> facebook,
                 const Translator& i18n, Options options);
    ~facebookUtil();
    facebookUtil(const facebookUtil&) = delete;
    facebookUtil& operator=(const facebookUtil&) = delete;

    bool isLogin() const;
    std::string getOwnId() const;
    std::optional<FriendRow> getRandomFriend() const;
    std::optional<FriendRow> getFriendData(const std::string& id) const;
    // Makes sure the person's photo is in the caches folder. With a completion: answers exactly
    // once, at once when the photo is there, else with the download or, after photoWaitMs, with
    // an error (a late download still leaves its file for next time). An id that may not name a
    // file gets an error at once and nothing is downloaded.
    void getFriendImage(const std::string& id, FriendImageListener completion = nullptr);
    // The full path of a photo named in a FriendImageResult.
    std::string photoPath(const std::string& filename) const;

    // The two halves of signing in; each calls its completion only when it succeeded (at once
    // when it had been done before), and shows what went wrong itself. The first one checks that a
    // token kept from earlier grants the friends (asking the network again when not); the second
    // reads every page of the friends, up to svc::kMaxFriends.
    void fetchOwnInfo(std::function<void()> completion);
    void fetchAllFriendsJson(std::function<void()> completion);
    // Signs out on this device at once, in one change of the save (the flag, the friends, the own
    // id, name and gender), with the token and the session's photos; then asks the network to
    // revoke the game's permissions, whose refusal is only logged. False: the save could not take
    // it and nothing changed there.
    bool logout();

    // The sign-in flow's toast: replaces the one it showed before, if still up.
    void _postLoginToast(const std::string& text, bool autoHide);

    std::shared_ptr<svc::SocialNetwork> facebook;
    dbManager& db;
    std::string facebookAppId;
    std::string id, name, gender;          // the own profile, once read
    std::vector<svc::GraphFriend> friends; // the last list received
    std::weak_ptr<eng::Group> loginText;

  private:
    // fn wrapped so it does nothing once this object is gone (the plug-in may outlive it).
    template <class F> auto alive(F fn) {
        return [a = std::weak_ptr<bool>(alive_), fn = std::move(fn)](auto&&... args) mutable {
            if (auto p = a.lock(); p && *p) fn(std::forward<decltype(args)>(args)...);
        };
    }
    std::string text(const std::string& key) const;

    struct OwnInfoFlow {
        std::function<void()> completion;
        bool checkPermissions = false; // the next answer is "me/permissions"
    };
    struct FriendsFlow {
        std::function<void()> completion;
        std::vector<svc::GraphFriend> friends; // the pages so far
        std::set<std::string> ids, pagesSeen;
    };
    svc::SocialListener ownInfoListener(std::shared_ptr<OwnInfoFlow> flow);
    svc::SocialListener friendsListener(std::shared_ptr<FriendsFlow> flow);
    // Who waits for the photo download running for an id.
    using PhotoWaiter = std::function<void(const svc::PhotoResult&)>;
    std::map<std::string, std::vector<PhotoWaiter>> photoDownloads_;
    unsigned session_ = 0; // one more at every sign-out: a photo of an earlier session is not kept

    eng::Engine& engine_;
    const Translator& i18n_;
    Options options_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace grubbly
