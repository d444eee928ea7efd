#include <gtest/gtest.h>

#include "engine/display/DisplayObject.hpp"
#include "engine/render/DrawList.hpp"
#include "engine/render/Renderer.hpp"

using namespace eng;

TEST(DrawList, CarriesWorldTransformAlphaAndSkipsWhatCannotShow) {
    auto root = newGroup();
    auto g = newGroup(root.get());
    g->x = 100;
    g->alpha = 0.5f;
    g->rotation = 90;
    auto r = newRect(g.get(), 10, 0, 20, 10);
    r->alpha = 0.5f;
    newRect(g.get(), 0, 0, 5, 5)->isVisible = false;
    newRect(g.get(), 0, 0, 5, 5)->alpha = 0;
    newImage(g.get(), "media/x.png", 0, 0)->xScale = 0; // degenerate
    newText(g.get(), "", 0, 0, "", 12);
    auto hidden = newGroup(root.get());
    hidden->isVisible = false;
    newRect(hidden.get(), 0, 0, 5, 5);

    DrawList list;
    buildDrawList(*root, list);
    ASSERT_EQ(list.commands.size(), 1u);
    const auto& c = list.commands[0];
    EXPECT_EQ(c.object, r.get());
    EXPECT_FLOAT_EQ(c.alpha, 0.25f);
    // The rect's centre (10,0 in the group) turned a quarter clockwise about the group at x=100.
    const Vec2 centre = c.world.apply({0, 0});
    EXPECT_NEAR(centre.x, 100, 1e-4);
    EXPECT_NEAR(centre.y, 10, 1e-4);
}

TEST(DrawList, ContainersNestTheirClipsAndMasksBracketTheirSubtree) {
    auto root = newGroup();
    auto outer = newContainer(root.get(), 100, 100);
    outer->x = 50;
    outer->y = 50; // clip 0..100
    auto inner = newContainer(outer.get(), 40, 40);
    inner->x = 40; // content centre 90,50: clip 70..110 x 30..70, cut to 70..100
    auto masked = newGroup(inner.get());
    masked->mask = Mask{"media/m.png", 10, 10, 2, 0};
    newRect(masked.get(), 0, 0, 5, 5);
    auto emptyMasked = newGroup(root.get());
    emptyMasked->mask = Mask{"media/m.png", 10, 10};

    DrawList list;
    buildDrawList(*root, list);
    ASSERT_EQ(list.commands.size(), 3u);
    EXPECT_EQ(list.commands[0].op, DrawOp::BeginMask);
    EXPECT_EQ(list.commands[1].op, DrawOp::Rect);
    EXPECT_EQ(list.commands[2].op, DrawOp::EndMask);
    EXPECT_NEAR(list.commands[0].maskWorld.apply({0, 0}).x, 92, 1e-4);
    const Rect2& clip = list.clips.at(static_cast<size_t>(list.commands[1].clip));
    EXPECT_NEAR(clip.x, 70, 1e-4);
    EXPECT_NEAR(clip.w, 30, 1e-4);
    EXPECT_NEAR(clip.y, 30, 1e-4);
    EXPECT_NEAR(clip.h, 40, 1e-4);
}

TEST(RasterSize, ExactWhenSteadyQuantisedWhenScaledAndCapped) {
    EXPECT_EQ(rasterSize(100, 2.3667f, 1), 237);
    EXPECT_EQ(rasterSize(100, 1, 1.1f), rasterSize(100, 1, 1.15f)); // one raster for a small zoom range
    EXPECT_GE(rasterSize(100, 1, 1.1f), 110);                       // never blurrier than asked
    EXPECT_EQ(rasterSize(100000, 4, 1), 2048);
    EXPECT_EQ(rasterSize(0, 2, 1), 1);
}
