#include "engine/sample/SampleScene.hpp"

#include "engine/Engine.hpp"

namespace eng {

float sampleContentWidth(int pw, int ph) {
    if (pw <= 0 || ph <= 0) return 480;
    const float aspect = static_cast<float>(std::max(pw, ph)) / static_cast<float>(std::min(pw, ph));
    return aspect >= 1.7f ? 568.0f : 480.0f;
}

void SampleScene::create(const SceneParams&) {
    Engine& e = engine();
    Group& v = view();
    const float cw = e.contentWidth(), ch = e.contentHeight();

    // Fill the whole visible area, bars included, so the letterbox shows as the scene's colour.
    auto bg = newRect(&v, cw / 2, ch / 2, e.actualContentWidth(), e.actualContentHeight());
    bg->fill = Color::rgb(250, 236, 204);

    auto band = newRect(&v, cw / 2, 26, cw, 52);
    band->fill = Color::rgb(196, 64, 40);

    auto title = newText(&v, "Grubbly engine sample", cw / 2, 26, "Abadi MT Condensed Extra Bold", 30);
    title->color = Color::rgb(255, 244, 214);
    title->embossed = true;

    // Images: plain, turned, and half transparent over a checker so the alpha is visible.
    auto burger = newImage(&v, "media/sample/burger.png", 120, 100);
    burger->x = 80;
    burger->y = 120;
    // A weak hold: the listener lives inside the image and must not keep it alive.
    burger->addTapListener([this, weak = std::weak_ptr<Image>(burger)](TapEvent&) {
        auto b = weak.lock();
        if (!b) return false;
        ++taps_;
        counter_->setText("taps: " + std::to_string(taps_));
        b->xScale = b->yScale = 1.2f;
        TransitionSpec pop;
        pop.time = 250;
        pop.easing = Easing::OutBack;
        engine().transitions().to(b, {{Prop::XScale, 1}, {Prop::YScale, 1}}, pop);
        return true;
    });
    auto turned = newImage(&v, "media/sample/burger.png", 90, 75);
    turned->x = 80;
    turned->y = 230;
    turned->rotation = -20;

    auto checker = newImage(&v, "media/sample/checker.png", 80, 80);
    checker->x = 190;
    checker->y = 120;
    auto ghost = newImage(&v, "media/sample/star.png", 80, 80);
    ghost->x = 215;
    ghost->y = 140;
    ghost->alpha = 0.5f;

    spinner_ = newImage(&v, "media/sample/star.png", 60, 60);
    spinner_->x = 200;
    spinner_->y = 240;

    // Wrapped, centred text in a box.
    auto card = newRect(&v, cw - 120, 130, 200, 120);
    card->fill = Color::rgb(255, 255, 255);
    card->stroke = Color::rgb(90, 50, 20);
    card->strokeWidth = 3;
    card->cornerRadius = 12;
    auto para = newText(
        &v, "Customers order burgers; stack them on the desk and drag them over before patience runs out.",
        cw - 120, 130, "Edo", 15);
    para->setWrapWidth(180);
    para->align = TextAlign::Center;
    para->color = Color::rgb(60, 30, 10);

    // A clock face: a rotating half plane seen through a round luminance mask.
    auto clock = newGroup(&v);
    clock->x = cw - 180;
    clock->y = 250;
    auto face = newCircle(clock.get(), 0, 0, 46);
    face->fill = Color::rgb(255, 255, 255);
    face->stroke = Color::rgb(90, 50, 20);
    face->strokeWidth = 4;
    sector_ = newGroup(clock.get());
    auto half = newRect(sector_.get(), 0, 0, 120, 60);
    half->anchorY = 1; // its bottom edge runs through the centre
    half->fill = Color::rgb(230, 80, 50);
    sector_->mask = Mask{"media/sample/clock_mask.png", 92, 92};
    auto hub = newCircle(clock.get(), 0, 0, 5);
    hub->fill = Color::rgb(90, 50, 20);

    // A clipped strip: the stripes stop at the container's edge.
    auto strip = newContainer(&v, 100, 40);
    strip->x = cw - 60;
    strip->y = 250;
    for (int i = 0; i < 8; ++i) {
        auto s = newRect(strip.get(), -60 + i * 18.0f, 0, 9, 80);
        s->rotation = 30;
        s->fill = i % 2 ? Color::rgb(40, 120, 200) : Color::rgb(255, 200, 40);
    }

    // Deliberately unresolvable (and outside media/, which the asset test keeps complete): shows
    // the placeholder.
    auto missing = newImage(&v, "no-such-picture.png", 30, 30);
    missing->x = cw - 20;
    missing->y = 300;

    counter_ = newText(&v, "taps: 0", 80, 300, "Impact", 14);
    counter_->color = Color::rgb(60, 30, 10);
    auto jp = newText(&v, "バーガー", 170, 300, "", 14);
    jp->color = Color::rgb(60, 30, 10);
}

void SampleScene::spin() {
    running_.clear();
    spinner_->rotation = 0;
    sector_->rotation = 0;
    // Many linear turns in one transition: steady spinning with no restart from inside a callback.
    constexpr float turns = 10000;
    TransitionSpec star;
    star.time = 4000.0 * turns;
    running_.push_back(engine().transitions().to(spinner_, {{Prop::Rotation, 360 * turns}}, star));
    TransitionSpec hand;
    hand.time = 6000.0 * turns;
    running_.push_back(engine().transitions().to(sector_, {{Prop::Rotation, 360 * turns}}, hand));
}

void SampleScene::showDid(const SceneParams&) {
    spin();
}

void SampleScene::hideWill() {
    for (auto& t : running_)
        if (t) t->cancel();
    running_.clear();
}

void showSampleScene(Engine& e) {
    e.configureScreen(sampleContentWidth(e.pixelWidth(), e.pixelHeight()), 320, e.pixelWidth(),
                      e.pixelHeight());
    e.scenes().registerScene("sample", [] { return std::make_unique<SampleScene>(); });
    e.scenes().gotoScene("sample");
}

} // namespace eng
