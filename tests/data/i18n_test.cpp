/*
 * Checks the way from a device's language settings to the text on the screen. chooseLanguage turns
 * the stored choice, platform, locale and interface language into a language code; convertLanguage
 * does the same with the choice read from the save. A Translator built from that code looks texts
 * up and fills in a value. Lookup rules are tested on a small table made by hand, while the real
 * table from translations() is checked for gaps, placeholders and the keys used by the catalog and
 * the screens.
 */
#include <regex>
#include <set>

#include <gtest/gtest.h>

#include "game/datatables/catalog.hpp"
#include "game/dbManager.hpp"
#include "game/i18n/translate.hpp"
#include "support/TestSupport.hpp"

using namespace grubbly;

namespace {

// Counts the regex matches: a default-made sregex_iterator marks the end, so the distance to it is
// the number found. "Day %d" gives 1 and "100%" gives 0. The pattern is static so that it is
// compiled once and not for each text.
size_t placeholders(const std::string& text) {
    static const std::regex re("%[sd]");
    return std::distance(std::sregex_iterator(text.begin(), text.end(), re), std::sregex_iterator());
}

} // namespace

// The order is the wanted language, then English, then the key itself. The last step means that
// plain text passed as a key, such as "A bundle of something", comes back unchanged when the table
// has no entry for it.
TEST(Localisation, LookupFallsBackToEnglishOrTheKey) {
    Translations t;
    t.entries["newgame"] = {{"en", "New Game"}, {"ja-notComplete", "ニュー"}, {"fr", ""}, {"ko", "새 게임"}};
    t.entries["only"] = {{"en", "Only English"}};
    EXPECT_EQ(lookupText(t, "ja", "newgame"), "New Game");    // unfinished text never matches
    EXPECT_EQ(lookupText(t, "fr", "newgame"), "New Game");    // empty text
    EXPECT_EQ(lookupText(t, "en_GB", "newgame"), "New Game"); // a raw locale has no texts
    EXPECT_EQ(lookupText(t, "ko", "newgame"), "새 게임");
    EXPECT_EQ(lookupText(t, "ko", "A bundle of something"), "A bundle of something");
    EXPECT_EQ(lookupText(t, "ja-notComplete", "only"), "Only English");
}

// On Android a stored choice comes before the locale; on iPhone OS the stored fr loses to the
// interface language. In the last row the Japanese edition gives ja although locale and interface
// are both English.
TEST(Localisation, LanguageRules) {
    struct Case {
        std::optional<std::string> stored;
        const char* platform;
        const char* locale;
        const char* ui;
        bool japan;
        const char* expected;
    };
    // Known locales are shortened to the code the texts use, while en_GB stays raw and relies on
    // the fallback to English. Android can report Indonesian under its old code, so in_ID has to
    // become id. Mac OS X and Win get the same input, yet only Mac OS X turns ja_JP into ja.
    const Case cases[] = {
        {std::nullopt, "Android", "en_GB", "en", false, "en_GB"},
        {std::nullopt, "Android", "ja_JP", "ja", false, "ja"},
        {std::nullopt, "Android", "zh_TW", "zh-Hant", false, "zh-Hant"},
        {std::nullopt, "Android", "zh_CN", "zh-Hans", false, "zh-Hans"},
        {std::nullopt, "Android", "in_ID", "id", false, "id"},
        {std::nullopt, "Mac OS X", "ja_JP", "en", false, "ja"},
        {std::nullopt, "Win", "ja_JP", "en", false, "ja_JP"},
        {"ko", "Android", "ja_JP", "ja", false, "ko"},             // the stored choice wins on Android
        {"ja_JP", "Android", "en_US", "en", false, "ja"},          // and is translated like a locale
        {"fr", "iPhone OS", "fr_FR", "zh-Hans", false, "zh-Hans"}, // iOS follows the interface language
        {std::nullopt, "iPhone OS", "en_US", "en", true, "ja"},    // Japanese edition
    };
    for (const auto& c : cases)
        EXPECT_EQ(chooseLanguage(c.stored, {c.platform, c.locale, c.ui}, c.japan), c.expected)
            << c.platform << " " << c.locale;
}

// Joins the save, the language rule and the translator. Nothing is stored at first, so the locale
// ja_JP decides and gives ja.
TEST(Localisation, ConvertLanguageReadsTheStoredChoice) {
    testsupport::TempDir dir;
    dbManager db(dir.path, 4000);
    const Translator ja(convertLanguage(db, {"Android", "ja_JP", "ja"}, false));
    EXPECT_EQ(ja.language(), "ja");
    EXPECT_EQ(ja("newgame"), "ニューゲーム");
    EXPECT_EQ(ja.format("day", 3), "3日目");
    // The next convertLanguage call reads this choice, which now beats the ja_JP locale. No texts
    // exist under en_GB, so "newgame" comes out in English.
    db.setUserLanguage("en_GB");
    const Translator gb(convertLanguage(db, {"Android", "ja_JP", "ja"}, false));
    EXPECT_EQ(gb.language(), "en_GB");
    EXPECT_EQ(gb("newgame"), "New Game");
    EXPECT_EQ(ja("newgame"), "ニューゲーム");           // one game's language is not another's
    EXPECT_EQ(Translator("zh-Hans")("bacon"), "Bacon"); // only unfinished, empty texts exist for it
}

TEST(Localisation, TableIsCompleteInEnglishAndJapanese) {
    const Translations& t = translations();
    const std::vector<std::string> first = {"bacon",    "bellpepper", "bologna",  "cheese",
                                            "jalapeno", "onions",     "pastrami", "pickle"};
    // Guards the begin() + 8 below: with fewer than eight keys the range would run past the end of
    // order.
    ASSERT_GE(t.order.size(), first.size());
    EXPECT_EQ(std::vector<std::string>(t.order.begin(), t.order.begin() + 8), first);
    EXPECT_EQ(t.entries.at("bellpepper").at("en"), "Bell Pepper");
    bool pendingSeen = false;
    for (const auto& key : t.order) {
        const auto& texts = t.entries.at(key);
        // These two stop the test at the first key that lacks a text, because the at() calls below
        // would throw for a missing language.
        ASSERT_TRUE(texts.count("en") && !texts.at("en").empty()) << key;
        ASSERT_TRUE(texts.count("ja") && !texts.at("ja").empty()) << key;
        // A text is formatted with one value, so a second placeholder would have nothing to fill
        // it. The counts must also agree between the languages, or the Japanese text would lose
        // the value or show a raw %d.
        EXPECT_LE(placeholders(texts.at("en")), 1u) << key;
        EXPECT_EQ(placeholders(texts.at("en")), placeholders(texts.at("ja"))) << key;
        for (const auto& [code, text] : texts)
            if (code.find("notComplete") != std::string::npos) {
                // Notes that an unfinished text was met at all; otherwise the check for emptiness
                // could pass without having looked at anything.
                pendingSeen = true;
                EXPECT_EQ(text, "") << key << " " << code;
            }
    }
    EXPECT_TRUE(pendingSeen);
    // The loop above also accepts texts without a placeholder, so these five, which need a value,
    // are checked for exactly one.
    for (const char* key : {"day", "removeingredient", "removecondiment", "fbienjoyplaying", "ienjoyplaying"})
        EXPECT_EQ(placeholders(t.entries.at(key).at("en")), 1u) << key;
}

// Gathers keys from the catalog and from the list of screen texts below, then looks each one up in
// the real table. A missing key causes no error at run time, because the lookup returns the key
// and the player would see that. A new screen text is covered only once it is added to the list.
TEST(Localisation, EveryKeyTheGameAsksForHasAnEntry) {
    const Translations& t = translations();
    std::set<std::string> keys;
    const Catalog catalog(ItemTypes::standard(), Translator("en"));
    for (const auto& type : catalog.types()) {
        const CatalogTable* table = catalog.table(type);
        keys.insert(table->nameKey);
        for (const auto& e : table->list) {
            // nameKey and descKey are optional, so an entry without one is skipped and not
            // reported as missing.
            if (e->nameKey) keys.insert(*e->nameKey);
            if (e->descKey) keys.insert(*e->descKey);
            // For ingredients and patties the image name must also have a text entry; for other
            // types it is not checked.
            if (e->imgName && (type == "ingredient" || type == "patty")) keys.insert(*e->imgName);
        }
    }
    for (const auto& tab : catalog.itemtypes())
        keys.insert(tab.nameKey);
    // Screen texts.
    for (const char* k : {"newgame",
                          "continue",
                          "store",
                          "tutorials",
                          "settings",
                          "connecttofacebook",
                          "logout",
                          "reset",
                          "soundon",
                          "soundoff",
                          "musicon",
                          "musicoff",
                          "confirmreset",
                          "confirmlogout",
                          "reward2k",
                          "day",
                          "time",
                          "gamepaused",
                          "home",
                          "resume",
                          "buycoin",
                          "getfree",
                          "tapbottbun",
                          "tappatty",
                          "tapcheese",
                          "tapsalad",
                          "taptopbun",
                          "tapketchup",
                          "dragburger",
                          "dragsoda",
                          "tapstore",
                          "buypickle",
                          "notenoughcoin",
                          "posttogetreward",
                          "The number indicates total ingredients in the order - minus the buns",
                          "todayachieve",
                          "customerrating",
                          "sales",
                          "operationtime",
                          "burgersordered",
                          "burgerwasted",
                          "customersserved",
                          "customerslost",
                          "switchtomonthly",
                          "switchtoweekly",
                          "need1patty",
                          "need2condiments",
                          "removeingredient",
                          "removecondiment",
                          "login",
                          "unlockwith",
                          "loginfacebook",
                          "freecoins",
                          "dailybonusreward",
                          "todayyouget",
                          "comebacktomorrow",
                          "taptocontinue",
                          "today",
                          "tomorrow",
                          "claimed",
                          "inapploading",
                          "transactioncancelled",
                          "transactionfailed",
                          "A bundle of Dollars",
                          "OFF",
                          "logintofacebook",
                          "callingallfriends",
                          "success",
                          "loginfailed",
                          "loading",
                          "posttofacebook",
                          "tweettotwitter",
                          "posteveryday",
                          "tweeteveryday",
                          "grubbly",
                          "fbcaption",
                          "fbienjoyplaying",
                          "ienjoyplaying",
                          "managemessage",
                          "lovegrubbly",
                          "loveit",
                          "dontknow",
                          "no",
                          "serveburger",
                          "makeburger",
                          "howtomakeburger",
                          "shopping",
                          "howtoshop",
                          "getcoins",
                          "howtogetfastcoins"})
        keys.insert(k);
    // An EXPECT and not an ASSERT, so that a single run reports all the missing keys.
    for (const auto& k : keys)
        EXPECT_TRUE(t.entries.count(k)) << "missing key " << k;
}

// The value goes in as plain text and is not scanned again, so the %s, %d and %n inside the link
// come out unchanged. Used as a printf format they would ask for arguments that were never passed.
// A text without a placeholder, or with a lone percent sign, is returned as it is.
TEST(Localisation, PlaceholderIsFilledOnceAndValuesAreNotFormats) {
    EXPECT_EQ(fillPlaceholder("Day %d", "12"), "Day 12");
    EXPECT_EQ(fillPlaceholder("Link: %s!", "http://x.test/%s%d%n"), "Link: http://x.test/%s%d%n!");
    EXPECT_EQ(fillPlaceholder("No value here", "x"), "No value here");
    EXPECT_EQ(fillPlaceholder("100%", "x"), "100%");
    const Translator en("en");
    // find returns the index of the first 9, so exactly five bytes of the English text must stand
    // before the number: it is put in place of the placeholder and not added at the end.
    EXPECT_EQ(en.format("removeingredient", 9).find("9"), 5u);
    EXPECT_EQ(en.format("fbienjoyplaying", std::string("https://l.test/a%20b")).find("%s"),
              std::string::npos);
}
