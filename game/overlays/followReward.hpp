#pragma once
// Invites the player to like the maker's page; the follow overlay is the same with Twitter.
#include <string>

namespace grubbly {
class dbManager;

enum class SocialFollow { FacebookLike, TwitterFollow };

namespace followReward {

constexpr long long kReward = 2000;

// Sets the taken flag and pays G$2,000 in one transaction, unless the flag was already set (a
// second tap on the image before the overlay has closed pays nothing). True when it paid; false
// also when the save could not take it, and then nothing changed.
bool claimReward(dbManager& db, SocialFollow which);

} // namespace followReward
} // namespace grubbly
