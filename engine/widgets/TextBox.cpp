/*
 * Keeps the text as UTF-8 bytes with a byte-offset caret and rebuilds the wrapped lines and the
 * caret mark in layout() after each edit or caret move. focus() hooks the box up to the engine's
 * text, key and frame events, and blur() undoes that. Typed text comes through onText and editing
 * keys through onKey; both end in layout(), and changes to the text are reported to the listener.
 * A registry shared by all boxes records which one holds the keyboard for each engine.
 */
#include "engine/widgets/TextBox.hpp"

#include <algorithm>
#include <map>

#include "engine/Engine.hpp"

namespace eng {

namespace {

constexpr float kPad = 4;

// Weak pointers, so the registry does not keep a box alive. The map is built on first use.
std::map<const Engine*, std::weak_ptr<TextBox>>& focusedBoxes() {
    static std::map<const Engine*, std::weak_ptr<TextBox>> boxes;
    return boxes;
}

// True for bytes of the form 10xxxxxx, the second and later bytes of a character. In é (C3 A9), A9
// matches and C3 does not.
bool isContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Well-formed UTF-8 without control characters (a newline is allowed), or empty.
std::string cleanUtf8(const std::string& in) {
    std::string out;
    for (std::size_t i = 0; i < in.size();) {
        const unsigned char c = static_cast<unsigned char>(in[i]);
        // The lead byte tells the length: E2 has 14 in its upper four bits, so three bytes. A
        // stray continuation byte gives 0.
        std::size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        // Reading ends at the first malformed or cut-off character, and what was gathered before
        // it is returned.
        if (len == 0 || i + len > in.size()) return out;
        for (std::size_t k = 1; k < len; ++k)
            if (!isContinuation(static_cast<unsigned char>(in[i + k]))) return out;
        // Dropped one by one while the rest goes on: "a\r\nb" becomes "a\nb", and tabs vanish.
        if (len == 1 && (c < 0x20 || c == 0x7f) && c != '\n') {
            ++i;
            continue;
        }
        out.append(in, i, len);
        i += len;
    }
    return out;
}

// Measures with a throwaway Text that has no parent, so nothing is added to the display.
float measureWidth(const std::string& s, const std::string& font, float size) {
    if (s.empty()) return 0;
    Text t(s, font, size);
    return t.width();
}

} // namespace

std::shared_ptr<TextBox> TextBox::create(Engine& engine, TextBoxOptions options, Group* parent) {
    auto b = std::make_shared<TextBox>(engine, std::move(options));
    if (parent) parent->insert(b);
    return b;
}

TextBox::TextBox(Engine& engine, TextBoxOptions o) : engine_(engine), options_(std::move(o)) {
    auto bg = newRect(this, options_.width / 2, options_.height / 2, options_.width, options_.height);
    bg->fill = options_.backgroundColor;
    bg->stroke = Color::rgb(150, 150, 150);
    bg->strokeWidth = 1;
    // The listener sits on the group, and this full-size rectangle lets touches between the
    // letters count as touches on the box.
    bg->isHitTestable = true;
    clip_ = newContainer(this, options_.width, options_.height);
    clip_->anchorX = clip_->anchorY = 0;
    linesGroup_ = newGroup(clip_.get());
    caretMark_ = newRect(clip_.get(), 0, 0, 1.5f, options_.fontSize * 1.2f);
    caretMark_->anchorX = 0;
    caretMark_->anchorY = 0;
    caretMark_->fill = options_.textColor;
    caretMark_->isVisible = false;
    text_ = cleanUtf8(options_.text);
    if (text_.size() > options_.maxBytes) text_.clear();
    caret_ = text_.size();
    // layout() fills linesGroup_ and places caretMark_, so both have to exist by now.
    layout();
    addTouchListener([this](TouchEvent& e) { return onTouch(e); });
}

// Puts the caret at the end and does not call the listener.
void TextBox::setText(const std::string& utf8) {
    text_ = cleanUtf8(utf8);
    if (text_.size() > options_.maxBytes) {
        std::size_t cut = options_.maxBytes;
        // Backs up to a character's first byte. With maxBytes 5, "abcdé" is 6 bytes and byte 5 is
        // the second half of é, so the cut moves to 4 and leaves "abcd".
        while (cut > 0 && isContinuation(static_cast<unsigned char>(text_[cut])))
            --cut;
        text_.resize(cut);
    }
    caret_ = text_.size();
    layout();
}

void TextBox::notify(const char* phase) {
    if (options_.listener) options_.listener(*this, phase);
}

void TextBox::clearKeyboardFocus(Engine& engine) {
    auto it = focusedBoxes().find(&engine);
    if (it == focusedBoxes().end()) return;
    auto box = it->second.lock();
    // The entry goes before blur() runs, since blur() looks in the same map and its listener may
    // give another box the focus.
    focusedBoxes().erase(it);
    if (box) box->blur();
}

// Needs a box owned by a shared_ptr, as create() makes it, because shared_from_this() is used
// below. Does nothing if the box is already focused, not editable or removed.
void TextBox::focus() {
    if (focused_ || !options_.editable || removed()) return;
    // The previous box must finish first: its blur() switches text input off, which would undo the
    // switch-on below, and its "ended" comes before this "began".
    clearKeyboardFocus(engine_);
    focused_ = true;
    focusedBoxes()[&engine_] = std::static_pointer_cast<TextBox>(shared_from_this());
    std::weak_ptr<TextBox> weak = std::static_pointer_cast<TextBox>(shared_from_this());
    listeners_.push_back(engine_.addTextListener([weak](const std::string& s) {
        auto self = weak.lock();
        return self && self->onText(s);
    }));
    listeners_.push_back(engine_.addKeyListener([weak](KeyEvent& k) {
        auto self = weak.lock();
        return self && self->onKey(k);
    }));
    // A box taken off the screen lets the keyboard go.
    listeners_.push_back(engine_.addFrameListener([weak](double) {
        auto self = weak.lock();
        if (self && self->focused_ && self->removed()) self->blur();
    }));
    // Watches touches anywhere without taking them: one that starts off the box ends editing.
    outsideCatcher_ =
        newRect(&engine_.alertLayer(), engine_.screenOriginX() + engine_.actualContentWidth() / 2,
                engine_.screenOriginY() + engine_.actualContentHeight() / 2, engine_.actualContentWidth(),
                engine_.actualContentHeight());
    outsideCatcher_->fill = Color::rgb(0, 0, 0, 0);
    outsideCatcher_->isHitTestable = true;
    outsideCatcher_->addTouchListener([weak](TouchEvent& e) {
        auto self = weak.lock();
        if (!self) return false;
        if (e.phase == TouchPhase::Began && (self->removed() || !self->hitTest({e.x, e.y}))) self->blur();
        // False lets the touch go on to whatever it was meant for.
        return false;
    });
    engine_.setTextInputActive(true);
    caretMark_->isVisible = true;
    layout();
    notify("began");
}

// focused_ drops first, so a nested call returns at once. The listener is told last, when
// everything is released, and may therefore call focus() again.
void TextBox::blur() {
    if (!focused_) return;
    focused_ = false;
    auto it = focusedBoxes().find(&engine_);
    // Only this box's own entry is erased; the map may already name another.
    if (it != focusedBoxes().end() && it->second.lock().get() == this) focusedBoxes().erase(it);
    for (int id : listeners_)
        engine_.removeListener(id);
    listeners_.clear();
    if (outsideCatcher_) outsideCatcher_->removeSelf();
    outsideCatcher_.reset();
    engine_.setTextInputActive(false);
    caretMark_->isVisible = false;
    notify("ended");
}

bool TextBox::onTouch(TouchEvent& e) {
    if (e.phase == TouchPhase::Began) focus();
    return true; // the box is a surface: nothing under it fires
}

void TextBox::insert(const std::string& utf8) {
    std::string add = cleanUtf8(utf8);
    // All or nothing: with 4998 of 5000 bytes used, a three-byte character is refused without a
    // notification. Whole characters go in at a boundary, so the caret stays on one.
    if (add.empty() || text_.size() + add.size() > options_.maxBytes) return;
    text_.insert(caret_, add);
    caret_ += add.size();
    layout();
    notify("editing");
}

bool TextBox::onText(const std::string& utf8) {
    if (!focused_ || removed()) return false;
    insert(utf8);
    return true;
}

bool TextBox::onKey(KeyEvent& k) {
    if (!focused_ || removed()) return false;
    const std::string& key = k.keyName;
    const bool editingKey = key == "back" || key == "backspace" || key == "delete" || key == "left" ||
                            key == "right" || key == "home" || key == "end" || key == "enter";
    // Ordinary characters are not taken here; they arrive through onText().
    if (!editingKey) return false;
    // The release of an editing key is consumed too, but edits nothing.
    if (k.phase != KeyPhase::Down) return true;
    // Steps over whole characters: in "aé" from offset 3 it passes the second byte of é and stops
    // at 1, so backspace erases two bytes.
    auto prevBoundary = [&](std::size_t i) {
        if (i == 0) return i;
        --i;
        while (i > 0 && isContinuation(static_cast<unsigned char>(text_[i])))
            --i;
        return i;
    };
    auto nextBoundary = [&](std::size_t i) {
        if (i >= text_.size()) return text_.size();
        ++i;
        while (i < text_.size() && isContinuation(static_cast<unsigned char>(text_[i])))
            ++i;
        return i;
    };
    bool changed = false;
    if (key == "back") {
        blur(); // the phone's back key first puts the keyboard away
        return true;
    } else if (key == "backspace" && caret_ > 0) {
        const std::size_t from = prevBoundary(caret_);
        text_.erase(from, caret_ - from);
        caret_ = from;
        changed = true;
    } else if (key == "delete" && caret_ < text_.size()) {
        text_.erase(caret_, nextBoundary(caret_) - caret_);
        changed = true;
    } else if (key == "left") {
        caret_ = prevBoundary(caret_);
    } else if (key == "right") {
        caret_ = nextBoundary(caret_);
    } else if (key == "home") {
        // Home and end go by newlines, not wrapped lines. The search starts before the caret so
        // that a newline right at it is not mistaken for the line's start; at 0 the subtraction
        // would wrap round.
        const auto nl = caret_ == 0 ? std::string::npos : text_.rfind('\n', caret_ - 1);
        caret_ = nl == std::string::npos ? 0 : nl + 1;
    } else if (key == "end") {
        const auto nl = text_.find('\n', caret_);
        caret_ = nl == std::string::npos ? text_.size() : nl;
    } else if (key == "enter") {
        insert("\n");
        // insert() has already laid out and notified.
        return true;
    }
    layout();
    if (changed) notify("editing");
    return true;
}

std::vector<std::string> TextBox::lines() const {
    std::vector<std::string> out;
    for (const Line& l : layout_)
        out.push_back(text_.substr(l.begin, l.end - l.begin));
    return out;
}

void TextBox::layout() {
    // Word wrap of our own, so the caret can be placed exactly.
    const float maxW = std::max(1.0f, options_.width - 2 * kPad);
    const float size = options_.fontSize;
    const std::string& font = options_.font;
    layout_.clear();
    std::size_t start = 0;
    // One round per newline-separated paragraph. Empty text, or text ending in a newline, still
    // yields an empty last line, so the caret has a line to stand on.
    while (true) {
        const std::size_t nl = text_.find('\n', start);
        const std::size_t paraEnd = nl == std::string::npos ? text_.size() : nl;
        std::size_t lineStart = start;
        while (true) {
            if (measureWidth(text_.substr(lineStart, paraEnd - lineStart), font, size) <= maxW) {
                layout_.push_back({lineStart, paraEnd});
                break;
            }
            // Longest fitting prefix, broken after a space when there is one.
            std::size_t fit = lineStart, lastSpace = std::string::npos;
            for (std::size_t i = lineStart; i < paraEnd;) {
                std::size_t j = i + 1;
                while (j < paraEnd && isContinuation(static_cast<unsigned char>(text_[j])))
                    ++j;
                if (measureWidth(text_.substr(lineStart, j - lineStart), font, size) > maxW) break;
                if (text_[i] == ' ') lastSpace = i;
                fit = j;
                i = j;
            }
            // Without this step lineStart would stay put and the loop would never end.
            if (fit == lineStart) { // not even one character fits: take it anyway
                fit = lineStart + 1;
                while (fit < paraEnd && isContinuation(static_cast<unsigned char>(text_[fit])))
                    ++fit;
            }
            // The breaking space belongs to neither line: if "hello wo" is the longest fit of
            // "hello world", the lines are bytes 0 to 5 and 6 onward. A space at the very start is
            // no break point, as it would leave an empty line.
            if (lastSpace != std::string::npos && lastSpace > lineStart && fit < paraEnd) {
                layout_.push_back({lineStart, lastSpace});
                lineStart = lastSpace + 1;
            } else {
                layout_.push_back({lineStart, fit});
                lineStart = fit;
            }
        }
        if (nl == std::string::npos) break;
        start = nl + 1;
    }

    const float lineH = size * 1.25f;
    // The last line that begins at or before the caret wins, so at a break inside a word the caret
    // shows at the start of the lower line.
    std::size_t caretLine = 0;
    for (std::size_t i = 0; i < layout_.size(); ++i)
        if (caret_ >= layout_[i].begin) caretLine = i;
    // Keep the caret's line in view.
    const float caretBottom = kPad + (caretLine + 1) * lineH;
    // With size 14 and height 90, lines are 17.5 high. The caret on the fifth line has its bottom
    // at 91.5 against 86 available, so everything moves up by 5.5; on the fourth nothing moves.
    const float scroll = std::max(0.0f, caretBottom - (options_.height - kPad));

    linesGroup_->removeAll();
    for (std::size_t i = 0; i < layout_.size(); ++i) {
        const Line& l = layout_[i];
        // An empty line gets no Text but keeps its row, since y is computed from i.
        if (l.end == l.begin) continue;
        auto t = newText(linesGroup_.get(), text_.substr(l.begin, l.end - l.begin), 0, 0, font, size);
        t->anchorX = t->anchorY = 0;
        t->x = kPad;
        t->y = kPad + i * lineH - scroll;
        t->color = options_.textColor;
    }
    const Line& cl = layout_[caretLine];
    const std::size_t inLine = std::min(caret_, cl.end) - cl.begin;
    caretMark_->x = kPad + measureWidth(text_.substr(cl.begin, inLine), font, size);
    caretMark_->y = kPad + caretLine * lineH - scroll + (lineH - caretMark_->h) / 2;
}

} // namespace eng
