#pragma once
// The store's free-coins page is built by whoever does the sharing: it builds the sharing buttons
// into page and calls onPost with the network ("facebook" or "twitter") and whether the post went
// out. A post box it puts on the store's view is named "postBox", so the store can take it away.
#include <functional>
#include <string>

namespace eng {
class Engine;
class Group;
} // namespace eng

namespace grubbly {

using SocialBoardBuilder =
    std::function<void(eng::Engine& engine, eng::Group& page, eng::Group& storeView,
                       std::function<void(const std::string& network, bool ok)> onPost)>;

} // namespace grubbly
