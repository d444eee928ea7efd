#pragma once
// The raw rows behind the translation table (English and Japanese for every key).
#include <cstddef>

namespace grubbly {

struct TranslationRow {
    const char* key;
    const char* en;
    const char* ja; // nullptr while a Japanese text is missing
};

const TranslationRow* translationRows(std::size_t& count);

} // namespace grubbly
