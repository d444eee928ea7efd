#include "game/datatables/CatalogEntry.hpp"

#include <cstdlib>

namespace grubbly {

int CatalogEntry::number() const {
    auto pos = itemId.find('_');
    return pos == std::string::npos ? 0 : std::atoi(itemId.c_str() + pos + 1);
}

std::string CatalogEntry::pictureImg() const {
    if (img) return *img;
    // Ingredients and patties have no store picture: their piece image stands in.
    if (imgName) return "media/game/ingredients/fillets/" + *imgName + ".png";
    return {};
}

} // namespace grubbly
