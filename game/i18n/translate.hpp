#pragma once
// Text lookup by key in the current language, English as the fallback for every key.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace grubbly {

class dbManager;

// Language code -> text. An unfinished language keeps its text under a suffixed code
// ("zh-Hans-notComplete"), which no lookup matches.
using TextsByLanguage = std::map<std::string, std::string, std::less<>>;

struct Translations {
    std::vector<std::string> order; // keys in table order
    std::unordered_map<std::string, TextsByLanguage> entries;
};

// The game's table, built once.
const Translations& translations();

// The lookup rule on any table: no entry -> the key; no or empty text in `language` -> "en".
std::string lookupText(const Translations& table, std::string_view language, std::string_view key);

// Fills the text's one placeholder ("%s" or "%d") with the value. The value is inserted as is,
// never read as a format, so a '%' in a name or link is harmless.
std::string fillPlaceholder(std::string_view text, std::string_view value);

// Text lookup in one language: the session's `i18n`, chosen once at start-up.
class Translator {
  public:
    explicit Translator(std::string language = "en") : language_(std::move(language)) {}
    std::string operator()(std::string_view key) const;
    // The key's text with its placeholder filled.
    std::string format(std::string_view key, std::string_view value) const;
    std::string format(std::string_view key, long long value) const;
    const std::string& language() const { return language_; }

  private:
    std::string language_;
};

// What the device says about its language.
struct DeviceLanguage {
    std::string platformName;     // "Android", "iPhone OS", "Mac OS X", ...
    std::string localeIdentifier; // e.g. "en_US", "ja_JP"
    std::string uiLanguage;       // e.g. "ja", "zh-Hans" (used on iOS)
};

// The language rule without side effects.
std::string chooseLanguage(const std::optional<std::string>& stored, const DeviceLanguage& device,
                           bool japanVersion);
// The language of this start, from the stored choice, the edition and the device.
std::string convertLanguage(const dbManager& db, const DeviceLanguage& device, bool japanVersion);

} // namespace grubbly
