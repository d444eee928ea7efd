/*
 * Serves the game's texts from one table, built on first use, and decides which language they are
 * read in. A lookup falls back from the chosen language to English and then to the key itself, so
 * a gap in the table still yields something to show. The language rule takes the stored choice,
 * the device and the edition as plain values; convertLanguage only fetches the stored choice for
 * it.
 */
#include "game/i18n/translate.hpp"

#include "game/dbManager.hpp"
#include "game/i18n/translateTable.hpp"

namespace grubbly {

const Translations& translations() {
    static const Translations table = [] {
        Translations t;
        size_t count = 0;
        const TranslationRow* rows = translationRows(count);
        // Languages still being translated: their texts wait under suffixed codes.
        static const char* const pending[] = {"zh-Hant-notComplete",
                                              "zh-Hans-notComplete",
                                              "pt-notComplete",
                                              "fr-notComplete",
                                              "ko-notComplete",
                                              "in-notComplete(Translate to Indonesia)",
                                              "th-notComplete(Translate to Thai)"};
        for (size_t i = 0; i < count; ++i) {
            TextsByLanguage texts{{"en", rows[i].en}};
            // A row without Japanese gets no "ja" entry, which sends its lookup to English.
            if (rows[i].ja) texts["ja"] = rows[i].ja;
            if (i < 40)
                for (const char* code : pending)
                    texts[code] = "";
            // emplace keeps the first row of a repeated key, and order grows only when a row went
            // in, so both hold the same keys.
            if (t.entries.emplace(rows[i].key, std::move(texts)).second) t.order.emplace_back(rows[i].key);
        }
        return t;
    }();
    return table;
}

std::string lookupText(const Translations& table, std::string_view language, std::string_view key) {
    auto entry = table.entries.find(std::string(key));
    if (entry == table.entries.end()) return std::string(key);
    const TextsByLanguage& texts = entry->second;
    auto en = texts.find("en");
    std::string english = en != texts.end() ? en->second : std::string(key);
    auto it = texts.find(language);
    // An empty text counts as missing.
    if (it == texts.end() || it->second.empty()) return english;
    return it->second;
}

std::string Translator::operator()(std::string_view key) const {
    return lookupText(translations(), language_, key);
}

std::string fillPlaceholder(std::string_view text, std::string_view value) {
    // Comparing i + 1 keeps an empty text from wrapping below zero. Only the first placeholder is
    // filled: "Day %d of %d" with 3 becomes "Day 3 of %d".
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '%' && (text[i + 1] == 's' || text[i + 1] == 'd')) {
            std::string out(text.substr(0, i));
            out += value;
            out += text.substr(i + 2);
            return out;
        }
    }
    return std::string(text);
}

std::string Translator::format(std::string_view key, std::string_view value) const {
    return fillPlaceholder((*this)(key), value);
}

std::string Translator::format(std::string_view key, long long value) const {
    return fillPlaceholder((*this)(key), std::to_string(value));
}

std::string chooseLanguage(const std::optional<std::string>& stored, const DeviceLanguage& device,
                           bool japanVersion) {
    std::string lang = stored ? *stored : device.localeIdentifier;
    // The Japanese edition overrides both the stored choice and the device.
    if (japanVersion) return "ja";
    if (device.platformName == "Android" || device.platformName == "Mac OS X") {
        static const std::map<std::string, std::string, std::less<>> map = {
            {"ja_JP", "ja"}, {"zh_TW", "zh-Hant"}, {"zh_CN", "zh-Hans"}, {"in_ID", "id"}};
        auto it = map.find(lang);
        // A code without a mapping passes unchanged: "en_US" matches no text and so reads as
        // English, and a stored "ja" stays "ja".
        if (it != map.end()) lang = it->second;
    }
    // iOS follows the interface language whatever was stored.
    if (device.platformName == "iPhone OS") lang = device.uiLanguage;
    return lang;
}

std::string convertLanguage(const dbManager& db, const DeviceLanguage& device, bool japanVersion) {
    return chooseLanguage(db.getUserLanguage(), device, japanVersion);
}

} // namespace grubbly
