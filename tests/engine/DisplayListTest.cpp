/*
 * Exercises the display tree and text measurement through their public behaviour. The first tests
 * build small trees of groups and shapes, then check ownership, hit testing and bounds against
 * positions that can be worked out by hand. Parent transforms, container boxes and masks all
 * narrow or move what a point can touch. The text tests share one process-wide metrics pointer, so
 * each sets it to null where its own expectations depend on that.
 */
#include <gtest/gtest.h>

#include "engine/display/DisplayObject.hpp"

using namespace eng;

TEST(DisplayList, OwnershipMovesAndRemovalIsFinal) {
    auto a = newGroup(), b = newGroup();
    auto r = newRect(a.get(), 0, 0, 10, 10);
    b->insert(r); // moves, not copies
    EXPECT_EQ(a->numChildren(), 0);
    EXPECT_EQ(r->parent(), b.get());

    auto r2 = newRect(b.get(), 0, 0, 10, 10);
    r->toFront();
    // Front is the end of the child list and back is index 0, so with two children r moves between
    // 1 and 0.
    EXPECT_EQ(b->indexOf(r.get()), 1);
    r->toBack();
    EXPECT_EQ(b->indexOf(r.get()), 0);

    b->insert(b); // a group cannot hold itself or an ancestor
    a->insert(b);
    // By now b is a child of a, so this insert would close a loop; it is refused and a stays a
    // root.
    b->insert(a);
    EXPECT_EQ(b->parent(), a.get());
    EXPECT_EQ(a->parent(), nullptr);

    std::weak_ptr<DisplayObject> weakR2 = r2;
    a->removeSelf();
    // Removing a marks the whole subtree, not just the object the call was made on.
    EXPECT_TRUE(a->removed());
    EXPECT_TRUE(b->removed());
    EXPECT_TRUE(r->removed());
    b->insert(newRect(nullptr, 0, 0, 1, 1)); // removed groups take nothing new
    // The two are r and r2: removal does not empty the group, and the new rect was turned away.
    EXPECT_EQ(b->numChildren(), 2);

    // A child kept alive after its group is gone must not see a dangling parent.
    r2 = nullptr;
    a.reset();
    b.reset();
    // Once the local handle is dropped only the tree owns r2, so it dies with the groups. r
    // outlives them through the test's own handle, and its parent reads as null.
    EXPECT_TRUE(weakR2.expired());
    EXPECT_EQ(r->parent(), nullptr);
    EXPECT_TRUE(r->removed());
}

// Positive rotation turns clockwise on screen because y points down. At 45 degrees the point (230,
// 130) is 42.4 along the bar, inside its half length of 50, while (230, 70) is 42.4 across it, far
// beyond the half height of 10. A scale of 0 cannot be inverted and has to count as a miss.
TEST(DisplayList, HitTestingFollowsRotationScaleAndAnchor) {
    struct Case {
        const char* what;
        float rotation, xScale, yScale, anchorX, anchorY;
        Vec2 point;
        bool hit;
    };
    // A 100 x 20 box placed at (200, 100).
    const Case cases[] = {
        {"centre", 0, 1, 1, 0.5f, 0.5f, {200, 100}, true},
        {"beyond the right end", 0, 1, 1, 0.5f, 0.5f, {255, 100}, false},
        {"turned upright: below", 90, 1, 1, 0.5f, 0.5f, {200, 145}, true},
        {"turned upright: to the side", 90, 1, 1, 0.5f, 0.5f, {245, 100}, false},
        {"turned 45", 45, 1, 1, 0.5f, 0.5f, {230, 130}, true},
        {"turned 45, off the bar", 45, 1, 1, 0.5f, 0.5f, {230, 70}, false},
        {"stretched", 0, 2, 1, 0.5f, 0.5f, {295, 100}, true},
        {"squashed", 0, 1, 0.25f, 0.5f, 0.5f, {200, 104}, false},
        {"flattened to nothing", 0, 0, 1, 0.5f, 0.5f, {200, 100}, false},
        {"top-left anchor", 0, 1, 1, 0, 0, {295, 115}, true},
        {"top-left anchor, left of origin", 0, 1, 1, 0, 0, {195, 105}, false},
        {"anchor then turn", 90, 1, 1, 0, 0, {190, 150}, true},
    };
    for (const Case& c : cases) {
        auto root = newGroup();
        auto r = newRect(root.get(), 200, 100, 100, 20);
        r->rotation = c.rotation;
        r->xScale = c.xScale;
        r->yScale = c.yScale;
        r->anchorX = c.anchorX;
        r->anchorY = c.anchorY;
        EXPECT_EQ(r->hitTest(c.point), c.hit) << c.what;
        // The group has no transform of its own, so asking it must give the same answer as asking
        // the child.
        EXPECT_EQ(root->hitTest(c.point), c.hit) << c.what << " (through the group)";
    }
}

TEST(DisplayList, NestedTransformsClipsAndMasks) {
    auto root = newGroup();
    auto g = newGroup(root.get());
    g->x = 100;
    g->y = 50;
    g->rotation = 90;
    g->xScale = g->yScale = 2;
    auto r = newRect(g.get(), 10, 0, 10, 10); // lands at (100, 70), 20 x 20
    EXPECT_TRUE(r->hitTest({100, 70}));
    EXPECT_TRUE(r->hitTest({109, 79}));
    // The rect would land here if the group's rotation were ignored: 100 + 10 * 2 = 120, with y
    // still 50.
    EXPECT_FALSE(r->hitTest({120, 50}));
    const Vec2 back = r->contentToLocal(r->localToContent({3, -4}));
    EXPECT_NEAR(back.x, 3, 1e-4);
    EXPECT_NEAR(back.y, -4, 1e-4);
    const Rect2 b = r->contentBounds();
    // Centre 100 minus half of the scaled width 20 gives a left edge of 90.
    EXPECT_NEAR(b.x, 90, 1e-3);
    EXPECT_NEAR(b.w, 20, 1e-3);

    // Only the part inside the container's box can be touched.
    auto box = newContainer(root.get(), 40, 40);
    box->x = 300;
    box->y = 100;
    auto wide = newRect(box.get(), 0, 0, 200, 10);
    EXPECT_TRUE(wide->hitTest({315, 100}));
    // The wide rect reaches 100 either side of x = 300, so 350 is on it but outside the 40-wide
    // box.
    EXPECT_FALSE(wide->hitTest({350, 100}));
    EXPECT_TRUE(box->hitTest({315, 100}));
    EXPECT_FALSE(box->hitTest({300, 115})) << "inside the box but on no child";

    // A mask limits touches to its image's box, placed and turned in the object's units.
    auto face = newRect(root.get(), 100, 200, 100, 100);
    face->mask = Mask{"media/m.png", 100, 50};
    // The mask is 50 high and centred 25 above the object's centre, so it covers y 150 to 200. A
    // half turn about the object's centre instead of its own would move it to 200 to 250 and flip
    // both answers.
    face->mask->y = -25; // the upper half only
    EXPECT_TRUE(face->hitTest({100, 170}));
    EXPECT_FALSE(face->hitTest({100, 230}));
    face->mask->rotation = 180; // turning about its own centre keeps the same half
    EXPECT_TRUE(face->hitTest({100, 170}));
}

TEST(DisplayList, BoundsOfShapesAndGroups) {
    auto g = newGroup();
    auto a = newRect(g.get(), 0, 0, 20, 10);
    auto c = newCircle(g.get(), 50, 50, 5);
    // The rect covers -10 to 10 by -5 to 5 and the circle 45 to 55 both ways, so the union is 65
    // wide and 60 high.
    const Rect2 lb = g->localBounds();
    EXPECT_FLOAT_EQ(lb.x, -10);
    EXPECT_FLOAT_EQ(lb.y, -5);
    EXPECT_FLOAT_EQ(lb.w, 65);
    EXPECT_FLOAT_EQ(lb.h, 60);
    a->rotation = 90;
    const Rect2 rb = a->contentBounds();
    EXPECT_NEAR(rb.w, 10, 1e-4);
    EXPECT_NEAR(rb.h, 20, 1e-4);
    // Circles hit on the disc, not the corners of their box.
    EXPECT_TRUE(c->hitTest({53, 53}));
    // The offset (4.5, 4.5) is inside the circle's box but 6.36 from its centre, beyond the radius
    // of 5.
    EXPECT_FALSE(c->hitTest({54.5f, 54.5f}));

    // Turns that cancel out leave the exact box, and empty groups add nothing.
    auto turned = newGroup(g.get());
    turned->rotation = 45;
    newGroup(turned.get())->x = 500;
    auto inner = newRect(turned.get(), 0, 0, 40, 10);
    inner->rotation = -45;
    EXPECT_NEAR(inner->contentBounds().w, 40, 1e-3);
    EXPECT_NEAR(inner->contentBounds().h, 10, 1e-3);
    // Boxing the child at -45 degrees and then boxing that box again at 45 would give 50, so 40
    // needs the combined transform applied to the shape itself. The empty group at x = 500 must
    // not stretch the result either.
    EXPECT_NEAR(turned->contentBounds().w, 40, 1e-3);

    auto line = newLine(g.get(), {{0, 0}, {100, 0}});
    line->x = 10;
    EXPECT_TRUE(line->hitTest({60, 0}));
    EXPECT_FALSE(line->hitTest({60, 5}));
}

// Without metrics a character counts as 0.55 of the font size and a line as 1.2 of it: "abcd" at
// 10 is 22 by 12. Empty text still has one line's height. "aaa bbb" needs 38.5 of the 45 allowed,
// yet the width comes out as 45, since wrapped text reports its wrap width. A wrap of 0 means no
// wrapping.
TEST(TextMeasure, FallbackEstimate) {
    // The metrics pointer is shared by all texts, so one left by another test would replace the
    // estimate.
    setTextMetrics(nullptr);
    struct Case {
        const char* text;
        float size, wrap, width, height;
    };
    const Case cases[] = {
        {"abcd", 10, 0, 22, 12},
        {"", 10, 0, 0, 12},
        {"ab\nabcd", 10, 0, 22, 24},
        {"aaa bbb ccc", 10, 45, 45, 24},                         // "aaa bbb" fits, "ccc" wraps
        {"aaaaaaaaaaaa b", 10, 30, 30, 24},                      // an over-long word stands alone
        {"\xe3\x81\x82\xe3\x81\x84\xe3\x81\x86", 20, 0, 33, 24}, // three characters, not nine bytes
    };
    for (const Case& c : cases) {
        Text t(c.text, "Edo", c.size);
        t.setWrapWidth(c.wrap);
        EXPECT_NEAR(t.width(), c.width, 1e-3) << c.text;
        EXPECT_NEAR(t.height(), c.height, 1e-3) << c.text;
    }
}

TEST(TextMeasure, RealMetricsTakeOverAndChangesRemeasure) {
    struct Fixed : TextMetrics {
        int calls = 0;
        // Ignores font and wrap width and gives size per byte, so its numbers cannot be confused
        // with the estimate: "abc" at 10 is 30 here against 16.5.
        Vec2 measure(const std::string& text, const std::string&, float size, float) override {
            ++calls;
            return {static_cast<float>(text.size()) * size, size};
        }
    };
    Text t("abc", "Impact", 10);
    EXPECT_NEAR(t.width(), 16.5f, 1e-3);
    auto m = std::make_shared<Fixed>();
    setTextMetrics(m.get());
    EXPECT_FLOAT_EQ(t.width(), 30); // measured again once metrics exist
    EXPECT_FLOAT_EQ(t.height(), 10);
    // Width and height came from a single measurement, so the result is kept until something
    // changes. Setting the text or font size below must discard it.
    EXPECT_EQ(m->calls, 1);
    t.setText("abcd");
    EXPECT_FLOAT_EQ(t.width(), 40);
    t.setFontSize(5);
    EXPECT_FLOAT_EQ(t.height(), 5);
    // setTextMetrics was given a raw pointer, so it has to be cleared before m goes out of scope.
    // The checks above are EXPECTs, which do not return early, so a failed one still reaches this
    // line.
    setTextMetrics(nullptr);
}
