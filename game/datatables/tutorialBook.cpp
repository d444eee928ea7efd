/*
 * Keeps the tutorial chapters in one constant table and finds them by exact, case-sensitive id.
 */
#include "game/datatables/tutorialBook.hpp"

namespace grubbly {

const std::vector<TutorialChapter>& tutorialChapters() {
    // The last number is the page count; pagePath(8) on the first row ends in "tutorial1_8.png".
    static const std::vector<TutorialChapter> chapters = {
        {"makeBurger", "media/tutorials/page/tutorial1_a.png", "media/tutorials/page/tutorial1_b.png",
         "makeburger", "howtomakeburger", "media/tutorials/page/1_making_burger/tutorial1_", 8},
        {"shopping", "media/tutorials/page/tutorial2_a.png", "media/tutorials/page/tutorial2_b.png",
         "shopping", "howtoshop", "media/tutorials/page/2_store_buy/tutorial2_", 6},
        {"getCoins", "media/tutorials/page/tutorial3_a.png", "media/tutorials/page/tutorial3_b.png",
         "getcoins", "howtogetfastcoins", "media/tutorials/page/4_free_coins/tutorial4_", 4},
    };
    return chapters;
}

const TutorialChapter* findTutorialChapter(std::string_view id) {
    // The returned pointer stays valid because the table is static and never changes.
    for (const auto& c : tutorialChapters())
        if (c.id == id) return &c;
    return nullptr;
}

} // namespace grubbly
