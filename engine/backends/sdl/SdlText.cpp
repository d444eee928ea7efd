#include "engine/backends/sdl/SdlText.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/assets/AssetResolver.hpp"
#include "engine/core/Log.hpp"

namespace eng {
namespace {

constexpr size_t kMaxLayouts = 4096;

// The text goes last, so a separator inside it cannot shift the fields before it. std::to_string
// keeps six decimals, so sizes that differ by less than that share a layout.
std::string layoutKey(const std::string& text, const std::string& font, float size, float wrap) {
    std::string k;
    k.reserve(text.size() + font.size() + 24);
    k += font;
    k += '\x1f';
    k += std::to_string(size);
    k += '\x1f';
    k += std::to_string(wrap);
    k += '\x1f';
    k += text;
    return k;
}

// A failed measurement counts as 0, which the wrapping code takes as a fit.
int textWidth(TTF_Font* f, const std::string& s) {
    int w = 0, h = 0;
    if (s.empty() || TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return 0;
    return w;
}

// Japanese punctuation and small kana that may not begin a line.
bool mayNotStartLine(const std::string& cp) {
    static const char* const closers[] = {"。", "、", "，", "．", "！", "？", "）", "」", "』",
                                          "】", "〕", "・", "ー", "ぁ", "ぃ", "ぅ", "ぇ", "ぉ",
                                          "っ", "ゃ", "ゅ", "ょ", "ァ", "ィ", "ゥ", "ェ", "ォ",
                                          "ッ", "ャ", "ュ", "ョ", "!",  "?",  ")",  ".",  ","};
    for (const char* c : closers)
        if (cp == c) return true;
    return false;
}

// The stops and commas among them hang just past the box, as Japanese typesetting lets them.
bool mayHang(const std::string& cp) {
    return cp == "。" || cp == "、" || cp == "，" || cp == "．" || cp == "," || cp == ".";
}

// Greedy word wrap at spaces; a single word wider than the box gets a line of its own (broken by
// characters only if it cannot fit at all, which matters for Japanese with no spaces).
void wrapParagraph(TTF_Font* f, const std::string& para, int maxW, std::vector<std::string>& out) {
    // A limit of 0 means no wrapping. An empty paragraph also leaves here, as one empty line,
    // which keeps blank lines in the layout.
    if (maxW <= 0 || textWidth(f, para) <= maxW) {
        out.push_back(para);
        return;
    }
    std::string line;
    size_t i = 0;
    while (i < para.size()) {
        size_t sp = para.find(' ', i);
        std::string word = para.substr(i, sp == std::string::npos ? std::string::npos : sp - i);
        i = sp == std::string::npos ? para.size() : sp + 1;
        // Two spaces in a row yield an empty word. It adds a space to a line already begun but
        // nothing to an empty one, so "a  b" keeps both spaces while leading spaces drop out.
        std::string candidate = line.empty() ? word : line + " " + word;
        if (textWidth(f, candidate) <= maxW) {
            line = std::move(candidate);
            continue;
        }
        if (!line.empty()) out.push_back(line);
        line.clear();
        if (textWidth(f, word) <= maxW) {
            line = word;
            continue;
        }
        // Break the long word between code points. A stop or comma that just misses the box hangs;
        // any other mark that may not begin a line takes the character before it along to the
        // next line (a few at most), so the line stays inside the box.
        std::vector<std::string> piece;
        auto joined = [](const std::vector<std::string>& cps, size_t from, size_t to) {
            std::string s;
            for (size_t j = from; j < to; ++j)
                s += cps[j];
            return s;
        };
        size_t k = 0;
        while (k < word.size()) {
            // The lead byte gives the length of the UTF-8 sequence: "っ" starts with 0xE3, so three
            // bytes are taken. A sequence cut off at the end is shortened by substr, and k then
            // passes the end and stops the loop.
            size_t len = 1;
            const unsigned char c = static_cast<unsigned char>(word[k]);
            if (c >= 0xF0)
                len = 4;
            else if (c >= 0xE0)
                len = 3;
            else if (c >= 0xC0)
                len = 2;
            const std::string cp = word.substr(k, len);
            k += len;
            // An empty piece accepts its first code point at any width, so the loop moves on even
            // when the box is narrower than one glyph. The whole string is measured each time
            // because kerning can make it differ from the sum of its glyphs.
            if (piece.empty() || textWidth(f, joined(piece, 0, piece.size()) + cp) <= maxW) {
                piece.push_back(cp);
                continue;
            }
            size_t cut = piece.size(); // the new line starts at piece[cut]
            // The line is not closed here; the next ordinary character closes it. In a box four
            // characters wide, "あいうえ。お" becomes "あいうえ。" and "お".
            if (mayHang(cp)) {
                piece.push_back(cp);
                continue;
            }
            // In the same box "あいうえ」お" becomes "あいう" and "え」お": cut steps back to "え", which may
            // begin a line.
            if (mayNotStartLine(cp)) {
                cut = piece.size() - 1;
                // Stops once four characters would be carried. Reaching cut 0 would carry the
                // whole piece and leave an empty line behind, so that case hangs the mark instead.
                while (cut > 0 && mayNotStartLine(piece[cut]) && piece.size() - cut < 4)
                    --cut;
                if (cut == 0 || mayNotStartLine(piece[cut])) {
                    piece.push_back(cp); // nothing sensible to carry: let it hang
                    continue;
                }
            }
            out.push_back(joined(piece, 0, cut));
            piece.erase(piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(cut));
            piece.push_back(cp);
        }
        // The tail of the broken word stays open as the current line, so the words after it can
        // still join it.
        line = joined(piece, 0, piece.size());
    }
    if (!line.empty()) out.push_back(line);
}

} // namespace

SdlText::SdlText(const AssetResolver& resolver) : resolver_(resolver) {
    if (!TTF_WasInit()) TTF_Init();
}

SdlText::~SdlText() {
    for (auto& [k, f] : fonts_)
        if (f) TTF_CloseFont(f);
}

TTF_Font* SdlText::open(const std::string& file, int quarterPixels) {
    quarterPixels = std::clamp(quarterPixels, 4, 512 * 4);
    auto key = std::make_pair(file, quarterPixels);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    // A size of q points at 18 dots an inch is q / 4 pixels: the same face as q / 4 points at 72
    // when q / 4 is whole, and quarter pixels in between.
    TTF_Font* f = file.empty() ? nullptr : TTF_OpenFontDPI(file.c_str(), quarterPixels, 18, 18);
    if (!f) logWarn("cannot open font " + file + ": " + TTF_GetError());
    fonts_[key] = f;
    return f;
}

std::string SdlText::faceFor(const std::string& text, const std::string& font) {
    auto it = faceForFont_.find(font);
    if (it == faceForFont_.end()) {
        it = faceForFont_.emplace(font, resolver_.resolveFont(font)).first;
        // Loud, once a file: without the game's own font the text changes shape and size.
        static std::set<std::string> reported;
        if (!resolver_.bundledFont(font) && reported.insert(AssetResolver::fontFileName(font)).second)
            logError("font: " + AssetResolver::fontFileName(font) + " for \"" + font +
                     "\" is missing from the game's media folder; drawing with " +
                     (it->second.empty() ? std::string("nothing") : it->second) + " instead");
    }
    const std::string& primary = it->second;
    if (primary.empty() && !warnedNoFont_) {
        warnedNoFont_ = true;
        logError("no font file found; text will not be drawn");
    }
    // Pure ASCII text skips the glyph search, in line with covers(), which does not test
    // characters below 0x80.
    bool ascii =
        std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii || primary.empty()) return primary;
    if (covers(primary, text)) return primary;
    // Bold Latin gets bold Japanese, as long as the bold face (cut down to the game's own
    // characters) has every glyph; other text, such as a friend's name, takes the full face.
    if (AssetResolver::isBoldFont(font)) {
        const std::string& bold = cjkFace(true);
        if (!bold.empty() && covers(bold, text)) return bold;
    }
    // The last choice is taken without a covers() test, as no further face is left to try.
    const std::string& regular = cjkFace(false);
    return regular.empty() ? primary : regular;
}

const std::string& SdlText::cjkFace(bool bold) {
    auto& face = bold ? cjkBold_ : cjkRegular_;
    // An unset optional means not looked up yet; an empty string means looked up and not found, so
    // the search runs once per weight.
    if (!face) {
        face = resolver_.resolveCjkFont(bold);
        // The game's own Japanese faces are in its media folder; anything else is a stand-in.
        const auto& roots = resolver_.mediaRoots();
        // rfind(r, 0) == 0 is a "starts with" test on the path.
        const bool own = std::any_of(roots.begin(), roots.end(),
                                     [&](const std::string& r) { return face->rfind(r, 0) == 0; });
        static std::set<bool> reported;
        if (!own && reported.insert(bold).second)
            logError(std::string("font: ") + (bold ? "cjk-bold.ttf" : "cjk.ttf") +
                     " is missing from the game's media folder; Japanese is drawn with " +
                     (face->empty() ? std::string("nothing") : *face) + " instead");
    }
    return *face;
}

bool SdlText::covers(const std::string& file, const std::string& text) {
    TTF_Font* f = open(file, 16 * 4);
    if (!f) return false;
    for (char32_t cp : decodeUtf8(text))
        if (cp >= 0x80 && !TTF_GlyphIsProvided32(f, static_cast<Uint32>(cp))) return false;
    return true;
}

const TextLayout& SdlText::layout(const std::string& text, const std::string& font, float size, float wrap) {
    const std::string key = layoutKey(text, font, size, wrap);
    auto it = layouts_.find(key);
    if (it != layouts_.end()) return it->second;
    if (layouts_.size() > kMaxLayouts) layouts_.clear();

    TextLayout l;
    l.fontFile = faceFor(text, font);
    const int px = std::max(1, static_cast<int>(std::lround(size)));
    TTF_Font* f = open(l.fontFile, px * 4);
    if (f) {
        size_t start = 0;
        while (true) {
            size_t nl = text.find('\n', start);
            std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
            if (!para.empty() && para.back() == '\r') para.pop_back();
            wrapParagraph(f, para, wrap > 0 ? static_cast<int>(std::floor(wrap)) : 0, l.lines);
            if (nl == std::string::npos) break;
            start = nl + 1;
        }
        int widest = 0;
        for (const auto& line : l.lines)
            widest = std::max(widest, textWidth(f, line));
        l.lineHeight = static_cast<float>(TTF_FontLineSkip(f)) * size / static_cast<float>(px);
        l.width = wrap > 0 ? wrap : static_cast<float>(widest) * size / static_cast<float>(px);
        l.height = l.lineHeight * static_cast<float>(l.lines.size());
    } else {
        l.lines.push_back(text);
        l.lineHeight = size * 1.2f;
        l.width = wrap > 0 ? wrap : size * 0.55f * static_cast<float>(text.size());
        l.height = l.lineHeight;
    }
    return layouts_.emplace(key, std::move(l)).first->second;
}

Vec2 SdlText::measure(const std::string& text, const std::string& font, float size, float wrapWidth) {
    const TextLayout& l = layout(text, font, size, wrapWidth);
    return {l.width, l.height};
}

SDL_Surface* SdlText::render(const TextLayout& l, float pixelSize, int boxWidthPx, TextAlign align) {
    TTF_Font* f = open(l.fontFile, static_cast<int>(std::lround(pixelSize * 4)));
    if (!f) return nullptr;
    const int skip = TTF_FontLineSkip(f);
    std::vector<SDL_Surface*> lines;
    int widest = 0;
    for (const auto& s : l.lines) {
        SDL_Surface* ls =
            s.empty() ? nullptr : TTF_RenderUTF8_Blended(f, s.c_str(), SDL_Color{255, 255, 255, 255});
        lines.push_back(ls);
        if (ls) widest = std::max(widest, ls->w);
    }
    const int w = std::max({1, boxWidthPx, widest});
    const int h = std::max(1, skip * static_cast<int>(l.lines.size()));
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (out) {
        SDL_FillRect(out, nullptr, SDL_MapRGBA(out->format, 255, 255, 255, 0));
        for (size_t i = 0; i < lines.size(); ++i) {
            if (!lines[i]) continue;
            int x = 0;
            if (align == TextAlign::Center)
                x = (w - lines[i]->w) / 2;
            else if (align == TextAlign::Right)
                x = w - lines[i]->w;
            SDL_Rect dst{x, static_cast<int>(i) * skip, lines[i]->w, lines[i]->h};
            SDL_SetSurfaceBlendMode(lines[i], SDL_BLENDMODE_NONE);
            SDL_BlitSurface(lines[i], nullptr, out, &dst);
        }
    }
    for (auto* s : lines)
        if (s) SDL_FreeSurface(s);
    return out;
}

} // namespace eng
