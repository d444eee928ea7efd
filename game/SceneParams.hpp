#pragma once
// What a scene is entered with, as types. The engine carries them as its parameter record under
// the names the flow uses ("item", "iCard", "isEnoughCash", "tutId"); the day's results are
// endOfDay::DayResults.
#include <string>

#include "engine/scene/Scene.hpp"

namespace grubbly {

// "enhance" and "inAppPurchase": the page to open ("free", "coin" or an item type).
struct StorePageParams {
    std::string item;
    eng::SceneParams toParams() const { return {{"item", item}}; }
    static StorePageParams from(const eng::SceneParams& p) {
        StorePageParams out;
        if (p.is_object() && p.contains("item") && p["item"].is_string())
            out.item = p["item"].get<std::string>();
        return out;
    }
};

// "confirmBuyOverlay": the tapped card's item and whether the cash covers its price.
struct ConfirmBuyParams {
    std::string iCard;
    bool isEnoughCash = false;
    eng::SceneParams toParams() const { return {{"iCard", iCard}, {"isEnoughCash", isEnoughCash}}; }
    static ConfirmBuyParams from(const eng::SceneParams& p) {
        ConfirmBuyParams out;
        if (!p.is_object()) return out;
        if (p.contains("iCard") && p["iCard"].is_string()) out.iCard = p["iCard"].get<std::string>();
        if (p.contains("isEnoughCash") && p["isEnoughCash"].is_boolean())
            out.isEnoughCash = p["isEnoughCash"].get<bool>();
        return out;
    }
};

// "singleTutorial": the chapter of the tutorial book to show ("makeBurger", "shopping", "getCoins").
struct SingleTutorialParams {
    std::string tutId;
    eng::SceneParams toParams() const { return {{"tutId", tutId}}; }
    static SingleTutorialParams from(const eng::SceneParams& p) {
        SingleTutorialParams out;
        if (p.is_object() && p.contains("tutId") && p["tutId"].is_string())
            out.tutId = p["tutId"].get<std::string>();
        return out;
    }
};

} // namespace grubbly
