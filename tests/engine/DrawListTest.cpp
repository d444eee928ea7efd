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

// In a window wider than the device screen everything is cut at the screen's edges, except a
// bleeding backdrop, which grows to reach the window's edges (and stays inside its containers).
TEST(DrawList, ALetterboxClipsAllButBleedingBackdrops) {
    auto root = newGroup();
    auto walker = newRect(root.get(), -100, 160, 40, 80); // walking in from outside the screen
    auto layer = newGroup(root.get());
    layer->bleed = true;
    auto backdrop = newRect(layer.get(), 240, 160, 480, 320);
    auto onBackdrop = newRect(layer.get(), 240, 160, 10, 10); // a bleeding subtree is not cut either
    auto box = newContainer(root.get(), 100, 100);
    box->x = 50;
    box->y = 50;
    auto inBox = newRect(box.get(), 0, 0, 300, 300);
    inBox->bleed = true;

    const Letterbox lb{{0, 0, 480, 320}, {-240, 0, 960, 320}}; // twice as wide as the screen
    DrawList list;
    buildDrawList(*root, list, &lb);
    auto find = [&](const DisplayObject* o) -> const DrawCommand& {
        for (const auto& c : list.commands)
            if (c.object == o) return c;
        ADD_FAILURE() << "not drawn";
        return list.commands.front();
    };
    auto clipOf = [&](const DrawCommand& c) { return list.clips.at(static_cast<size_t>(c.clip)); };
    EXPECT_FLOAT_EQ(clipOf(find(walker.get())).w, 480); // cut at the screen's edges
    const DrawCommand& bd = find(backdrop.get());
    EXPECT_EQ(bd.clip, -1);
    // Grown about its centre by the window's 2x: it reaches both window edges.
    const Rect2 grown = transformedBounds(bd.world, ownBox(*backdrop));
    EXPECT_NEAR(grown.x, -240, 1e-3);
    EXPECT_NEAR(grown.w, 960, 1e-3);
    EXPECT_EQ(find(onBackdrop.get()).clip, -1);
    const Rect2 boxClip = clipOf(find(inBox.get()));
    EXPECT_FLOAT_EQ(boxClip.x, 0);
    EXPECT_FLOAT_EQ(boxClip.w, 100);

    // Without a letterbox (the window is the device's shape) a bleed changes nothing.
    buildDrawList(*root, list);
    EXPECT_EQ(find(walker.get()).clip, -1);
    EXPECT_NEAR(transformedBounds(find(backdrop.get()).world, ownBox(*backdrop)).w, 480, 1e-3);
}

TEST(RasterSize, ExactWhenSteadyQuantisedWhenScaledAndCapped) {
    EXPECT_EQ(rasterSize(100, 2.3667f, 1), 237);
    EXPECT_EQ(rasterSize(100, 1, 1.1f), rasterSize(100, 1, 1.15f)); // one raster for a small zoom range
    EXPECT_GE(rasterSize(100, 1, 1.1f), 110);                       // never blurrier than asked
    EXPECT_EQ(rasterSize(682, 3.6056f, 1),
              2459); // a tablet's backdrop, full size (tiles past the texture limit)
    EXPECT_EQ(rasterSize(100000, 4, 1), kMaxRasterSide);
    EXPECT_EQ(rasterSize(0, 2, 1), 1);
}
