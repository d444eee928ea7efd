#include "game/datatables/itemtypes.hpp"

#include "game/i18n/translate.hpp"

namespace grubbly {

const std::vector<ItemTypeTab>& itemtypes() {
    static const std::vector<ItemTypeTab> tabs = [] {
        struct Row {
            const char *id, *icon;
            double w, h;
            const char* key;
        };
        const Row rows[] = {
            {"ingredient", "burger", 33, 27, "ingredient"},
            {"condiment", "condiments", 17.5, 17.5, "condiment"},
            {"soda", "soda", 14.75, 14.75, "soda"},
            {"fries", "fries", 23.25, 23.25, "fries"},
            {"sundae", "sundae", 24.8, 24.8, "sundae"},
            {"mat", "mat", 33, 33, "mat"},
            {"plate", "plates", 33, 33, "plate"},
            {"cutlery", "cutlery", 33, 33, "cutlery"},
            {"tissue", "tissue", 33, 33, "tissue"},
            {"mug", "mug", 33, 33, "mug"},
            {"pepper", "pepper", 33, 33, "pepper"},
            {"salt", "salt", 33, 33, "salt"},
            {"background", "backgrounds", 33, 33, "restaurant"},
            {"customertable", "table", 33, 33, "custtable"},
            {"operationtime", "time", 33, 33, "operationtime"},
        };
        std::vector<ItemTypeTab> out;
        for (const auto& r : rows)
            out.push_back({r.id, std::string("media/store/ui/icons/") + r.icon + ".png", r.w, r.h,
                           i18n(r.key), r.key, ""});
        return out;
    }();
    return tabs;
}

} // namespace grubbly
