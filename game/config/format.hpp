#pragma once
#include <string>

namespace grubbly {

// Money as shown to the player: thousands grouped with commas, "-1,500" for debts.
std::string formatPrice(long long amount);

} // namespace grubbly
