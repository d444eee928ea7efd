#pragma once
// A fresh save and catalogue in a temporary folder, for the menu rules that need no screen.
#include <memory>

#include "game/datatables/catalog.hpp"
#include "game/dbManager.hpp"
#include "support/TestSupport.hpp"

namespace menustest {

constexpr long long kStartMoney = 4000;

struct Save {
    testsupport::TempDir dir;
    std::unique_ptr<grubbly::dbManager> db = std::make_unique<grubbly::dbManager>(dir.path, kStartMoney);
    grubbly::Catalog catalog{grubbly::ItemTypes::standard(), grubbly::Translator("en")};
    // Stores `count` finished days so the current day becomes count + 1.
    void playDays(int count, long long sales = 100) {
        for (int i = 0; i < count; ++i)
            db->insertDailySales(sales);
    }
    bool owns(const std::string& itemId) const {
        for (const auto& r : db->getAllItems())
            if (r.itemId == itemId) return true;
        return false;
    }
    bool inUse(const std::string& itemId) const {
        for (const auto& r : db->getAllItems())
            if (r.itemId == itemId) return r.inUse;
        return false;
    }
};

} // namespace menustest
