// Every image and sound the game can ask for must resolve to a file that loads. The paths come
// from three places: literals in the game's own sources (so new code is covered as it lands), the
// paths the game builds from parts (catalogue entries, pieces, customers, tutorial pages), and the
// fixed paths the game's screens name.
#include "assets/MediaFiles.hpp"

#include "game/datatables/catalog.hpp"
#include "game/datatables/tutorialBook.hpp"
#include "game/i18n/translate.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using assets_test::NamedPath;

namespace {

// Lists the paths that the game joins from parts at run time. The source scan misses these, since
// it only matches a whole path, from "media/" to the extension, inside one pair of quotes. Each
// path carries a short origin that the failure report prints in brackets. Repeats are harmless
// here, because the test drops them.
std::vector<NamedPath> templatedPaths() {
    std::vector<NamedPath> out;
    auto add = [&](const std::string& path, const char* origin) { out.push_back({path, origin}); };
    // Every picture of every catalogue entry; a burger piece also has its desk container.
    const grubbly::Catalog catalog(grubbly::ItemTypes::standard(), grubbly::Translator());
    for (const auto& type : catalog.types()) {
        for (const auto& e : catalog.table(type)->list) {
            add(e->pictureImg(), "catalogue picture");
            if (e->usageImg) add(*e->usageImg, "catalogue picture in the day");
            // A piece is told apart by having an imgName but no img of its own. An imgName of "x"
            // adds container_x.png, on top of the entry's own picture added above.
            if (!e->img && e->imgName)
                add("media/game/ingredients/container/container_" + *e->imgName + ".png", "piece container");
        }
    }
    for (const char* bun : {"bun_bottom", "bun_top"})
        add(std::string("media/game/ingredients/fillets/") + bun + ".png", "bun");
    // The sauces and the coin packs both run from 1 to 6, so they share a loop: sauce1.png and
    // item_coin1.png up to sauce6.png and item_coin6.png. If one series grows, it needs a loop of
    // its own.
    for (int n = 1; n <= 6; ++n) {
        const std::string num = std::to_string(n);
        add("media/game/ui/sauce" + num + ".png", "sauce on a burger");
        add("media/iap/item_coin" + num + ".png", "coin pack picture");
    }
    for (const char* sex : {"female", "male"}) {
        for (int n = 1; n <= 5; ++n) {
            // The id already holds the extension, and the angry heads repeat their prefix in the
            // file name: "female1.png" gives body/female1.png, head/female1.png and
            // angryHead/angryfemale1.png. Two sexes with five numbers each make ten customers.
            const std::string id = std::string(sex) + std::to_string(n) + ".png";
            add("media/game/friendsBody/body/" + id, "customer body");
            add("media/game/friendsBody/head/" + id, "customer head");
            add("media/game/friendsBody/angryHead/angry" + id, "angry customer head");
        }
    }
    for (const auto& c : grubbly::tutorialChapters()) {
        add(c.buttonUp, "tutorial book chapter button");
        add(c.buttonDown, "tutorial book chapter button");
        // Pages count from 1 up to and including c.pages, so a chapter with no pages adds only its
        // two button pictures.
        for (int p = 1; p <= c.pages; ++p)
            add(c.pagePath(p), "tutorial book page");
    }
    return out;
}

// The fixed paths the screens name.
const std::vector<std::string> kFixedPaths = {
    "media/audio/bgm_1.mp3",
    "media/audio/button-pause.mp3",
    "media/audio/cashRegister.mp3",
    "media/audio/dailyrewards.mp3",
    "media/audio/day-end.mp3",
    "media/dailyRewards/big_box.png",
    "media/dailyRewards/big_boxpresent.png",
    "media/dailyRewards/long_window.png",
    "media/dailyRewards/rew_bg.png",
    "media/dailyRewards/reward_present.png",
    "media/dailyRewards/small_box.png",
    "media/dailyRewards/small_boxpresent.png",
    "media/dayEnd/chart.png",
    "media/dayEnd/fb.png",
    "media/dayEnd/next.png",
    "media/dayEnd/receipt.png",
    "media/dayEnd/star.png",
    "media/dayEnd/store.png",
    "media/dayEnd/tweet.png",
    "media/dayEnd/x.png",
    "media/game/backgrounds/bg1.png",
    "media/game/condiments/condiment_place.png",
    "media/game/condiments/hole.png",
    "media/game/friendsBody/angry.png",
    "media/game/friendsBody/balloon_normal.png",
    "media/game/friendsBody/border.jpg",
    "media/game/friendsBody/eat_animation.png",
    "media/game/friendsBody/sweat.png",
    "media/game/ingredients/container/container_empty.png",
    "media/game/ingredients/container_bottbun.png",
    "media/game/ingredients/container_topbun.png",
    "media/game/ingredients/dustbin.png",
    "media/game/ingredients/dustbin_cover.png",
    "media/game/ingredients/prepare_board.png",
    "media/game/ui/bank.png",
    "media/game/ui/bgmoff.png",
    "media/game/ui/bgmon.png",
    "media/game/ui/day.png",
    "media/game/ui/pause.png",
    "media/game/ui/pause_border.png",
    "media/game/ui/pause_button.png",
    "media/game/ui/pause_pressed.png",
    "media/game/ui/satisfac1.png",
    "media/game/ui/satisfac2.png",
    "media/game/ui/satisfac3.png",
    "media/game/ui/sfxoff.png",
    "media/game/ui/sfxon.png",
    "media/game/ui/shop.png",
    "media/game/ui/shop_pressed.png",
    "media/game/ui/time.png",
    "media/game/ui/time_mask.png",
    "media/game/ui/time_mask_half.png",
    "media/iap/badge.png",
    "media/iap/bg.jpg",
    "media/iap/btn_buy.png",
    "media/iap/btn_quit.png",
    "media/iap/list.png",
    "media/iap/roof.png",
    "media/iap/shadow_sides.png",
    "media/icons/icon.png",
    "media/main_menu/bg.png",
    "media/main_menu/enter_button.png",
    "media/main_menu/enter_door_left.png",
    "media/main_menu/enter_door_right.png",
    "media/main_menu/fblogin.png",
    "media/main_menu/gamecenter.png",
    "media/main_menu/logintext.png",
    "media/main_menu/logo.png",
    "media/main_menu/menubutton.png",
    "media/main_menu/setting.png",
    "media/main_menu/settingpressed.png",
    "media/store/coin1.png",
    "media/store/line.png",
    "media/store/ui/arrow_left.png",
    "media/store/ui/arrow_left_pressed.png",
    "media/store/ui/arrow_right.png",
    "media/store/ui/arrow_right_pressed.png",
    "media/store/ui/back.png",
    "media/store/ui/bank.png",
    "media/store/ui/buy_ribbon.png",
    "media/store/ui/buybutton.png",
    "media/store/ui/category.png",
    "media/store/ui/coins.png",
    "media/store/ui/coins_free.png",
    "media/store/ui/coinsarea.png",
    "media/store/ui/coinsbutton.png",
    "media/store/ui/coinsbuttonpressed.png",
    "media/store/ui/facebookbutton.png",
    "media/store/ui/fbbutton.png",
    "media/store/ui/fbwindow.png",
    "media/store/ui/icons/backgrounds.png",
    "media/store/ui/icons/burger.png",
    "media/store/ui/icons/condiments.png",
    "media/store/ui/icons/cutlery.png",
    "media/store/ui/icons/fries.png",
    "media/store/ui/icons/mat.png",
    "media/store/ui/icons/mug.png",
    "media/store/ui/icons/pepper.png",
    "media/store/ui/icons/plates.png",
    "media/store/ui/icons/salt.png",
    "media/store/ui/icons/soda.png",
    "media/store/ui/icons/sundae.png",
    "media/store/ui/icons/table.png",
    "media/store/ui/icons/time.png",
    "media/store/ui/icons/tissue.png",
    "media/store/ui/itemwindowframe.png",
    "media/store/ui/padlock.png",
    "media/store/ui/popout.png",
    "media/store/ui/social/large_fb_like.png",
    "media/store/ui/social/large_tw_follow.png",
    "media/store/ui/store_mask.png",
    "media/store/ui/tick.png",
    "media/store/ui/tweetbutton.png",
    "media/store/ui/tweetwindow.png",
    "media/store/ui/twitterbutton.png",
    "media/tutorials/arrow.png",
    "media/tutorials/box.png",
    "media/tutorials/button.png",
    "media/tutorials/page/back.png",
    "media/tutorials/page/backpressed.png",
    "media/tutorials/page/bg.png",
    "media/tutorials/page/header.png",
    "media/tutorials/page/tutorial1_a.png",
    "media/tutorials/page/tutorial1_b.png",
    "media/tutorials/page/tutorial2_a.png",
    "media/tutorials/page/tutorial2_b.png",
    "media/tutorials/page/tutorial3_a.png",
    "media/tutorials/page/tutorial3_b.png",
};

struct Failure {
    NamedPath ref;
    std::string why;
};

} // namespace

// Joins the three lists, then takes each distinct path through candidates and loadProblem.
// Failures are collected and reported together at the end, so one run shows every broken path
// rather than stopping at the first.
TEST(AssetPaths, EveryImageAndSoundTheGameNamesResolvesToALoadableFile) {
    // The scan goes in first on purpose: only the first mention of a path is checked, so a path
    // that is also in a later list is reported with its source file and line instead of a general
    // label.
    std::vector<NamedPath> wanted =
        assets_test::scanSources(GRUBBLY_SOURCE_DIR, {"game", "services", "engine"});
    for (auto& t : templatedPaths())
        wanted.push_back(std::move(t));
    for (const auto& p : kFixedPaths)
        wanted.push_back({p, "named by a screen"});

    const auto roots = assets_test::mediaRoots();
    std::set<std::string> seen;
    std::vector<Failure> failures;
    for (const auto& ref : wanted) {
        // insert gives false in .second for a path already met, which skips it. The size of this
        // set is therefore the number of distinct paths, and the report uses it as its total.
        if (!seen.insert(ref.path).second) continue;
        const auto files = assets_test::candidates(ref.path, roots);
        if (files.empty()) {
            failures.push_back({ref, "not a media path the resolver maps (.png, .jpg or .mp3 under media/)"});
            continue;
        }
        // Points into files, which lives until the end of this turn of the loop. The candidates
        // are ordered by root, so the first one that exists hides any file of the same name in a
        // later root.
        const fs::path* found = nullptr;
        for (const auto& f : files) {
            if (fs::is_regular_file(f)) {
                found = &f;
                break;
            }
        }
        if (!found) {
            // Names each file name once, without repeating it per root. With two roots a picture
            // has 2 candidates, which is not more than 2, so only the .svg is named; a sound has
            // 4, so files[1], the .wav of the first root, is named too.
            failures.push_back(
                {ref, "no file; looked for " + files.front().filename().string() +
                          (files.size() > roots.size() ? " or " + files[1].filename().string() : "")});
            continue;
        }
        const std::string problem = assets_test::loadProblem(*found);
        if (!problem.empty()) failures.push_back({ref, found->string() + " " + problem});
    }

    if (!failures.empty()) {
        std::ostringstream msg;
        msg << failures.size() << " of " << seen.size() << " asset paths do not resolve to a loadable file.\n"
            << "Searched, in order:";
        for (const auto& r : roots)
            msg << " " << r.string();
        msg << "\n";
        for (const auto& f : failures)
            msg << "  " << f.ref.path << "  [" << f.ref.origin << "]  " << f.why << "\n";
        ADD_FAILURE() << msg.str();
    }
}

namespace {

// The size an SVG master declares ("" when it declares none).
std::string declaredSize(const fs::path& svg) {
    // Reads the whole file at once, because the opening svg tag may spread over several lines. A
    // file that cannot be read leaves the text empty and so gives "".
    std::ifstream in(svg);
    std::stringstream text;
    text << in.rdbuf();
    // Expects width before height, both in double quotes and inside the svg tag itself. The space
    // required before each name keeps an attribute such as stroke-width from matching. The values
    // are kept as written: width="64" height="32" gives "64x32", while "64px" would count as a
    // different size from "64".
    static const std::regex kSize(R"re(<svg[^>]*\swidth="([^"]+)"[^>]*\sheight="([^"]+)")re");
    std::smatch m;
    const std::string body = text.str();
    return std::regex_search(body, m, kSize) ? m[1].str() + "x" + m[2].str() : "";
}

} // namespace

// A picture in a folder named by a language ("tutorials/page/1_making_burger/ja/tutorial1_1.svg")
// replaces the one beside the folder while that language is on: it must load, and it must have a
// plain picture to replace, drawn at the same size.
TEST(AssetPaths, EveryLanguageVariantReplacesAPictureOfTheSameSize) {
    // The language codes come from the translation table, so a language added there has its
    // picture folders checked with no change here. English is left out, so a folder named "en" is
    // not taken for a set of variants.
    std::set<std::string> languages;
    for (const auto& [key, texts] : grubbly::translations().entries)
        for (const auto& [code, text] : texts)
            if (code != "en") languages.insert(code);
    // Without this the test could pass while checking nothing: with no codes in the set, no folder
    // would match and the list of failures would stay empty.
    ASSERT_TRUE(languages.count("ja"));

    const auto roots = assets_test::mediaRoots();
    std::vector<std::string> failures;
    int variants = 0;
    for (const auto& root : roots) {
        std::error_code ec;
        // Both the constructor and increment report through ec instead of throwing, so a root that
        // does not exist simply ends its walk at once and the next root is tried.
        for (auto it = fs::recursive_directory_iterator(root, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            // Only the folder directly around the file is compared with the codes: ja/a.svg is a
            // variant, but ja/more/a.svg is not.
            if (!it->is_regular_file() || !languages.count(it->path().parent_path().filename().string()))
                continue;
            const fs::path& variant = it->path();
            const std::string shown = fs::relative(variant, root).generic_string();
            ++variants;
            // Takes the language folder out of the path: page/ja/a.svg becomes page/a.svg. The
            // file name must match exactly, extension included.
            const fs::path rel = fs::relative(variant.parent_path().parent_path(), root) / variant.filename();
            const fs::path* base = nullptr;
            fs::path found;
            // Looks in all the roots, not just the one holding the variant, since a variant in one
            // root may replace a picture that lives in another.
            for (const auto& r : roots) {
                if (fs::is_regular_file(r / rel)) {
                    found = r / rel;
                    base = &found;
                    break;
                }
            }
            if (!base) {
                failures.push_back(shown + ": replaces nothing (no " + rel.generic_string() + ")");
                continue;
            }
            // Does not skip to the next file, so a variant that fails to load can also be reported
            // for its size. Other kinds of file than .svg get the load check alone.
            if (const std::string problem = assets_test::loadProblem(variant); !problem.empty())
                failures.push_back(shown + ": " + problem);
            if (variant.extension() == ".svg" && declaredSize(variant) != declaredSize(*base))
                failures.push_back(shown + ": drawn at " + declaredSize(variant) +
                                   ", the picture it replaces at " + declaredSize(*base));
        }
    }
    std::ostringstream msg;
    for (const auto& f : failures)
        msg << "  " << f << "\n";
    EXPECT_TRUE(failures.empty()) << failures.size() << " of " << variants
                                  << " language variants are wrong:\n"
                                  << msg.str();
}

// Runs scanSources on a small made-up source tree, where each line tries one rule of the scan, and
// compares both the paths and the line numbers it gives.
TEST(AssetPaths, SourceScanFindsMediaLiteralsButNotCommentsOrPrefixes) {
    const fs::path root =
        fs::temp_directory_path() /
        ("grubbly_scan_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    // The folder name depends only on the seed, so it can come back in a later run. Clearing it
    // first keeps leftovers of a run that was cut short out of the result.
    fs::remove_all(root);
    fs::create_directories(root / "game" / "scenes");
    std::ofstream(root / "game" / "scenes" / "Menu.cpp")
        << "auto a = image(\"media/main_menu/logo.png\", 268.4, 226.6);\n"
        << "// an example: \"media/not/wanted.png\"\n"
        << "   * also not \"media/doc/comment.jpg\"\n"
        << "auto b = prefix(\"media/game/ui/\") + name + \".png\";\n"
        << "auto c = load(\"media/audio/bgm_1.mp3\"); auto d = \"media/game/friendsBody/border.jpg\";\n"
        << "auto e = url(\"http://x//y\"); // was \"media/old/name.png\"\n";
    // A perfectly good literal, but in a file whose extension the scan does not read.
    std::ofstream(root / "game" / "notes.txt") << "\"media/in/a/text/file.png\"\n";

    // No "services" folder was made, so this also checks that a missing folder is passed over.
    const auto found = assets_test::scanSources(root, {"game", "services"});
    std::map<std::string, std::string> got;
    for (const auto& f : found)
        got[f.path] = f.origin;
    const std::map<std::string, std::string> want = {
        {"media/main_menu/logo.png", "game/scenes/Menu.cpp:1"},
        {"media/audio/bgm_1.mp3", "game/scenes/Menu.cpp:5"},
        {"media/game/friendsBody/border.jpg", "game/scenes/Menu.cpp:5"},
    };
    EXPECT_EQ(got, want);
    // EXPECT_EQ lets the test go on after a mismatch, so the folder is removed in that case too.
    fs::remove_all(root);
}
