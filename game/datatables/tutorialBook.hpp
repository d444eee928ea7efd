#pragma once
// The tutorial book's chapters, in the book's order: the chapter's button, its titles and its
// picture pages.
#include <string>
#include <string_view>
#include <vector>

namespace grubbly {

struct TutorialChapter {
    std::string id;                   // "makeBurger", "shopping", "getCoins": the scene parameter
    std::string buttonUp, buttonDown; // the book's button for the chapter
    std::string buttonTitleKey;       // written on the button
    std::string pageTitleKey;         // the chapter's title above its pages
    std::string pagePrefix;           // page n is pagePrefix + n + ".png"
    int pages = 0;

    std::string pagePath(int n) const { return pagePrefix + std::to_string(n) + ".png"; }
};

const std::vector<TutorialChapter>& tutorialChapters();
// nullptr for an id the book does not have.
const TutorialChapter* findTutorialChapter(std::string_view id);

} // namespace grubbly
