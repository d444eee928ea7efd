#pragma once
// Scripted social services in a booted game: the session object (fbUtil) on a FakeSocialNetwork,
// and a FakeMicroblog, in place of the desktop clients start-up made. The tests that need the
// real clients point keys.json at the loopback fakes instead (tests/fakes).
#include <fstream>
#include <memory>
#include <string>

#include "game/facebookUtil.hpp"
#include "services/microblog/FakeMicroblog.hpp"
#include "services/social/FakeSocialNetwork.hpp"
#include "support/GameHarness.hpp"

namespace testsupport {

inline constexpr const char* kFakeAppId = "123456789012345";

struct SocialFakes {
    std::shared_ptr<svc::FakeSocialNetwork> network;
    std::shared_ptr<svc::FakeMicroblog> microblog;
};

inline SocialFakes useSocialFakes(Game& g) {
    SocialFakes f{std::make_shared<svc::FakeSocialNetwork>(*g.engine),
                  std::make_shared<svc::FakeMicroblog>(*g.engine)};
    g.state->keys.FACEBOOK.APPID = kFakeAppId;
    grubbly::facebookUtil::Options o;
    o.appId = kFakeAppId;
    o.cachesDir = g.engine->platform().cachesDir();
    g.state->fbUtil = std::make_shared<grubbly::facebookUtil>(*g.engine, g.db(), f.network, g.state->i18n, o);
    g.state->services.microblog = f.microblog;
    return f;
}

// A friend in the save with a photo already in the caches folder.
inline void cachedFriend(Game& g, const std::string& id, const std::string& name) {
    g.db().insertFriends({{id, name, std::nullopt, std::nullopt, std::nullopt}});
    svc::FakeSocialNetwork pictures(*g.engine);
    std::ofstream(g.engine->platform().cachesDir() + "/" + id + ".png", std::ios::binary)
        << pictures.photoBytes;
}

} // namespace testsupport
