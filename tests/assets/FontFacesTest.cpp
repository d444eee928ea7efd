// Japanese text is drawn in a bold face wherever the Latin face is bold. The bold face is cut down
// at build time to the characters of the game's sources, so it must still hold every Japanese text
// of the translation table; anything else (a friend's name) takes the full regular face.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/AssetResolver.hpp"
#include "engine/backends/sdl/SdlText.hpp"
#include "game/config/constants.hpp"
#include "game/i18n/translateTable.hpp"

namespace fs = std::filesystem;

TEST(FontFaces, JapaneseIsBoldWhereTheLatinFaceIsBold) {
    const auto& resolver = eng::AssetResolver::shared();
    eng::SdlText text(resolver);
    const std::string bold = resolver.resolveCjkFont(true);
    const std::string regular = resolver.resolveCjkFont(false);
    ASSERT_EQ(fs::path(bold).filename(), "cjk-bold.ttf") << "the build's cut of the bold face";
    ASSERT_EQ(fs::path(regular).filename(), "cjk.ttf");

    std::size_t count = 0;
    const grubbly::TranslationRow* rows = grubbly::translationRows(count);
    int checked = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (!rows[i].ja) continue;
        const std::string& face = text.layout(rows[i].ja, grubbly::hoboFont, 14, 0).fontFile;
        // Texts the Latin face can draw itself ("OFF", "Grubbly") keep it.
        if (face == resolver.resolveFont(grubbly::hoboFont)) continue;
        EXPECT_EQ(face, bold) << rows[i].key << ": " << rows[i].ja;
        ++checked;
    }
    EXPECT_GT(checked, 100);

    const struct {
        const char* text;
        const char* font;
        std::string want;
    } cases[] = {
        {"設定", grubbly::impactFont, bold},
        {"お店", grubbly::edoFont, bold},         // the brush face of the store tabs is heavy too
        {"設定", "", regular},                    // regular Latin, regular Japanese
        {"鬱金さん", grubbly::hoboFont, regular}, // not in the cut: the full face draws it
        {"Day 1", grubbly::hoboFont, resolver.resolveFont(grubbly::hoboFont)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text.layout(c.text, c.font, 14, 0).fontFile, c.want) << c.text << " in '" << c.font << "'";
}
