// A frame is drawn again exactly when it would show something else.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/render/Redraw.hpp"

using namespace eng;

// Builds one scene with an image, text, shapes and a masked group, then makes one change at a
// time, demanding a different fingerprint after each and the original one after its undo. The
// closing part drives a RedrawGate with draw lists of the same scene.
TEST(Redraw, EveryVisibleChangeAndOnlyThoseTellFramesApart) {
    auto root = newGroup();
    auto img = newImage(root.get(), "media/a.png", 20, 10);
    auto txt = newText(root.get(), "G$10", 50, 50, "Impact", 12);
    auto rect = newRect(root.get(), 30, 30, 10, 10);
    auto circ = newCircle(root.get(), 60, 60, 5);
    auto line = newLine(root.get(), {{0, 0}, {10, 10}});
    auto masked = newGroup(root.get());
    newRect(masked.get(), 5, 5, 4, 4);
    masked->mask = Mask{"media/m.png", 10, 10};
    ScreenMapping screen;
    // Rebuilds the draw list on each call and captures the scene and screen by reference, so it
    // sees whatever the latest change left behind.
    auto print = [&] {
        DrawList l;
        buildDrawList(*root, l);
        return fingerprint(l, screen);
    };
    const std::uint64_t base = print();
    EXPECT_EQ(print(), base); // the same scene, the same print

    // An undo has to restore the exact earlier value, because the changes share one scene and a
    // leftover would spoil the comparisons after it.
    struct Change {
        const char* what;
        std::function<void()> make, undo;
    };
    // Several undos rely on defaults that the setup above never sets, such as an anchor of 0.5,
    // white fill and text, and a screen 480 pixels wide. If a default changes, its undo must
    // follow. The half-unit move is exact in floating point: 20 becomes 20.5 and then 20 again.
    const std::vector<Change> changes = {
        {"moved", [&] { img->x += 0.5f; }, [&] { img->x -= 0.5f; }},
        {"turned", [&] { img->rotation = 3; }, [&] { img->rotation = 0; }},
        {"faded", [&] { root->alpha = 0.5f; }, [&] { root->alpha = 1; }},
        {"hidden", [&] { circ->isVisible = false; }, [&] { circ->isVisible = true; }},
        {"another picture", [&] { img->path = "media/b.png"; }, [&] { img->path = "media/a.png"; }},
        {"tinted", [&] { img->tint = Color::rgb(1, 2, 3); }, [&] { img->tint = Color{}; }},
        {"resized", [&] { img->w = 21; }, [&] { img->w = 20; }},
        {"anchored", [&] { img->anchorX = 0; }, [&] { img->anchorX = 0.5f; }},
        {"new text", [&] { txt->setText("G$11"); }, [&] { txt->setText("G$10"); }},
        {"text colour", [&] { txt->color = Color::rgb(0, 0, 0); },
         [&] { txt->color = Color::rgb(255, 255, 255); }},
        {"embossed", [&] { txt->embossed = true; }, [&] { txt->embossed = false; }},
        {"filled", [&] { rect->fill = Color::rgb(9, 9, 9); },
         [&] { rect->fill = Color::rgb(255, 255, 255); }},
        {"rounded", [&] { rect->cornerRadius = 2; }, [&] { rect->cornerRadius = 0; }},
        {"stroked", [&] { circ->strokeWidth = 1; }, [&] { circ->strokeWidth = 0; }},
        {"radius", [&] { circ->radius = 6; }, [&] { circ->radius = 5; }},
        {"line point", [&] { line->points[1].x = 11; }, [&] { line->points[1].x = 10; }},
        {"mask moved", [&] { masked->mask->x = 1; }, [&] { masked->mask->x = 0; }},
        {"mask picture", [&] { masked->mask->path = "media/n.png"; },
         [&] { masked->mask->path = "media/m.png"; }},
        {"on top", [&] { root->insert(img); }, [&] { root->insert(0, img); }},
        {"window resized", [&] { screen.pixelWidth = 960; }, [&] { screen.pixelWidth = 480; }},
    };
    for (const auto& c : changes) {
        c.make();
        EXPECT_NE(print(), base) << c.what;
        c.undo();
        EXPECT_EQ(print(), base) << c.what << " undone";
    }

    // The gate: the first frame is drawn, an unchanged one is not, an invalidated one is.
    RedrawGate gate;
    DrawList l;
    buildDrawList(*root, l);
    EXPECT_TRUE(gate.needsDraw(l, screen));
    gate.presented();
    EXPECT_FALSE(gate.needsDraw(l, screen));
    gate.invalidate();
    EXPECT_TRUE(gate.needsDraw(l, screen));
    // Presenting again settles the invalidation, so the last check can only succeed because the
    // image moved.
    gate.presented();
    img->y += 1;
    // The list still describes the image's old position until it is rebuilt from the scene.
    buildDrawList(*root, l);
    EXPECT_TRUE(gate.needsDraw(l, screen));
}
