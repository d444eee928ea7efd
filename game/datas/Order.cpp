/*
 * Joins piece names in list order, so reordering pieces changes the name.
 */
#include "game/datas/Order.hpp"

namespace grubbly {

std::string Order::name() const {
    std::string n;
    for (const auto& p : pieces) {
        if (!n.empty()) n += '_';
        n += p.imgName;
    }
    return n;
}

} // namespace grubbly
