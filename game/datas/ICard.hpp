#pragma once
// One store card: a catalogue entry's picture, its price or unlock text, and whether it is owned
// and in use. The one place an item goes in or out of use from the store.
#include <functional>
#include <memory>
#include <string>

#include "engine/display/DisplayObject.hpp"
#include "game/datas/storeRules.hpp"
#include "game/datatables/CatalogEntry.hpp"

namespace grubbly {

class dbManager;

class ICard {
  public:
    using TapCallback = std::function<void(ICard&)>;

    // The entry is the shared catalogue record: use written here is seen everywhere.
    ICard(std::shared_ptr<CatalogEntry> item, TapCallback tapCallback, const Translator& i18n);
    ~ICard();
    ICard(const ICard&) = delete;
    ICard& operator=(const ICard&) = delete;

    void setState(CardState state);
    // Writes the owned row and changes the look; nothing for an item that is not owned.
    void setInUse(bool inUse, dbManager& db);

    std::shared_ptr<eng::Group> view;
    CardState currentState = CardState::price;
    std::shared_ptr<CatalogEntry> item;
    TapCallback tapCallback;
    std::shared_ptr<eng::Text> priceText;
    std::shared_ptr<eng::Image> picture, inUseTick, buyBanner, lock;

    static constexpr float kWidth = 97, kHeight = 83;

  private:
    int tapListener_ = 0;
};

} // namespace grubbly
