#pragma once
// The rating prompt: at the third start the player is asked to rate the game in the platform's
// store. The counter (`enterTime` of the save) goes absent -> 1 -> 2 over the first starts; at 2
// every start asks until the player answers: "loveit" opens the store page and "no" end it for
// good (5), "dontknow" puts it back to 1, so the question comes again two starts later. An alert
// taken away without a choice leaves it at 2.
#include <string>

namespace svc {
class RatingDialog;
}

namespace grubbly {
class dbManager;
class Translator;

namespace ratingHelper {

struct StoreIds {
    std::string android; // the Android store's package name
    std::string ios;     // the App Store's numeric id
};

inline constexpr long long kAsked = 2, kNeverAgain = 5;

// The game's page in the store: the Android store on "Android", the App Store everywhere else. A
// missing id is written as NO_ANDROID_ID / NO_IOS_ID, so the link still says what is missing.
std::string storeLink(const StoreIds& ids, const std::string& platformName);

// Called once per start, after the save is open and the language chosen. The answer comes later
// (the alert is modal); the save must outlive the dialog's question.
void rateThis(const StoreIds& ids, dbManager& db, svc::RatingDialog& dialog, const Translator& i18n,
              const std::string& platformName);

} // namespace ratingHelper
} // namespace grubbly
