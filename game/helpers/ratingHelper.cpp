/*
 * Decides at a start whether to ask for a rating, and turns the answer into a new counter value.
 * rateThis either moves the counter on and returns, or builds the link with storeLink and hands
 * the dialog a callback; the counter then changes when the player answers, not when the question
 * is shown.
 */
#include "game/helpers/ratingHelper.hpp"

#include "engine/core/Log.hpp"
#include "game/dbManager.hpp"
#include "game/i18n/translate.hpp"
#include "services/RatingDialog.hpp"

namespace grubbly::ratingHelper {

std::string storeLink(const StoreIds& ids, const std::string& platformName) {
    if (platformName == "Android")
        return "market://details?id=" + (ids.android.empty() ? std::string("NO_ANDROID_ID") : ids.android);
    return "itms-apps://itunes.apple.com/app/id" + (ids.ios.empty() ? std::string("NO_IOS_ID") : ids.ios);
}

void rateThis(const StoreIds& ids, dbManager& db, svc::RatingDialog& dialog, const Translator& i18n,
              const std::string& platformName) {
    const auto counter = db.getEnterTime();
    if (!counter || *counter == 1) {
        db.incrementEnter();
        return;
    }
    if (*counter != kAsked) return; // 5: never again; anything else: left alone
    // The link is built now and copied into the callback, since the ids and the platform name are
    // references that may be gone when the answer comes.
    const std::string link = storeLink(ids, platformName);
    dbManager* d = &db;
    svc::RatingDialog* dlg = &dialog;
    // Choices count from 1 in the order of these labels, so reordering the list means reordering
    // the cases below.
    dialog.ask("", i18n("lovegrubbly"), {i18n("loveit"), i18n("dontknow"), i18n("no")},
               [d, dlg, link](int choice) {
                   switch (choice) {
                   case 1:
                       if (!dlg->openStore(link)) eng::logWarn("rating: the store page could not be opened");
                       d->setEnterCount(kNeverAgain);
                       break;
                   case 2:
                       d->setEnterCount(1);
                       break;
                   case 3:
                       d->setEnterCount(kNeverAgain);
                       break;
                   default: // taken away without a choice: asked again next start
                       break;
                   }
               });
}

} // namespace grubbly::ratingHelper
