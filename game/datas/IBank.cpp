#include "game/datas/IBank.hpp"

#include <cmath>

#include "game/config/constants.hpp"
#include "game/config/format.hpp"
#include "game/dbManager.hpp"

namespace grubbly {

IBank::IBank(eng::Group& parent, dbManager& d, float left) : db(d), formatter(formatPrice) {
    view = eng::newGroup(&parent);
    view->x = left + 10 + 66;
    view->y = 5 + 11.5f;
    eng::newImage(view.get(), "media/game/ui/bank.png", 132, 23);
    bankText = eng::newText(view.get(), "", 10, 0, hoboFont, 15);
    bankText->color = eng::Color::rgb(255, 255, 255);
    refresh();
}

void IBank::show() {
    bankText->setText(formatter(totalCash));
}

bool IBank::addCash(double amount) {
    return store(static_cast<long long>(std::floor(amount)), static_cast<long long>(amount));
}

bool IBank::removeCash(double amount) {
    return store(-static_cast<long long>(std::floor(amount)), -static_cast<long long>(amount));
}

bool IBank::store(long long cash, long long earning) {
    // The money and the lifetime earning are one record: one write, one commit, never one
    // without the other. Added to what the save holds, never written back from the counter, so
    // money that reached the save meanwhile (a coin purchase the store reported late) stays; the
    // counter shows what the save holds, so a failure shows no change.
    const bool ok = db.transaction([&] { return db.addCash(cash) && db.addTotalEarning(earning); });
    refresh();
    return ok;
}

void IBank::refresh() {
    totalCash = db.getTotalCash();
    show();
}

} // namespace grubbly
