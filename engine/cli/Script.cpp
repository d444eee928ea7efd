/*
 * Turns a script's text into a list of commands, each tagged with its line number, or into one
 * error for the first bad line; nothing is run here. parseScript reads line by line: a text
 * command is recognised on the raw line, and any other line loses its comment and is split into
 * words. Arguments are checked before a command joins the list. A failure empties the list, so a
 * script is accepted whole or not at all.
 */
#include "engine/cli/Script.hpp"

#include <cctype>
#include <cmath>
#include <sstream>

namespace eng {
namespace {

// stod throws when there is no number or it is out of range, and the catch turns that into false.
// It also stops early at "12px" and accepts "inf" and "nan", hence the two tests on its result.
// out may have been overwritten even when this returns false.
bool number(const std::string& s, double& out) {
    if (s.empty()) return false;
    try {
        size_t used = 0;
        out = std::stod(s, &used);
        return used == s.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}

// Longest a single wait or drag may take: an hour is more than any scripted session needs, and far
// below where subtracting one frame stops changing a double.
constexpr double kMaxScriptMs = 3'600'000;
// Coordinates far off any screen are a typo, and would not fit a float.
constexpr double kMaxCoordinate = 1'000'000;

bool duration(const std::string& s, double& out) {
    return number(s, out) && out >= 0 && out <= kMaxScriptMs;
}

// The lead byte gives the length and each following byte must look like 10xxxxxx. For C3 A9, C3 >>
// 5 is 6, so the length is 2, and A9 & C0 is 80, so it passes.
bool validUtf8(const std::string& s) {
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const std::size_t len = c < 0x80         ? 1
                                : (c >> 5) == 6  ? 2
                                : (c >> 4) == 14 ? 3
                                : (c >> 3) == 30 ? 4
                                                 : 0;
        // Length 0 is a byte that cannot start a character. The size test must come before the
        // loop, which reads up to len - 1 bytes ahead.
        if (len == 0 || i + len > s.size()) return false;
        for (std::size_t k = 1; k < len; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += len;
    }
    return true;
}

// `text STRING`: everything after the command word and one blank, '#' included (a hashtag is
// text to type, not a comment). False when the line is not a text command.
bool textCommand(const std::string& raw, std::string& out) {
    std::size_t i = raw.find_first_not_of(" \t");
    if (i == std::string::npos || raw.compare(i, 4, "text") != 0) return false;
    i += 4;
    if (i < raw.size() && raw[i] != ' ' && raw[i] != '\t') return false; // "textual" is not "text"
    // Just one blank is dropped, so "text  hi" with two blanks types " hi". A bare "text" gives an
    // empty string, which parseScript refuses.
    out = i < raw.size() ? raw.substr(i + 1) : std::string();
    return true;
}

bool endsWithPng(const std::string& f) {
    // At least one character must stand before the extension; this also keeps the subtraction
    // below from wrapping.
    if (f.size() < 5) return false;
    std::string ext = f.substr(f.size() - 4);
    for (auto& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".png";
}

} // namespace

// Makes text printable on one line: a control byte or broken UTF-8 becomes \x and two hex digits,
// so an escape byte turns into \x1b. Backslashes already in the text are left alone, so the result
// cannot be turned back reliably.
std::string escapeControls(std::string_view text) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    auto escape = [&](unsigned char b) {
        out += "\\x";
        out += hex[b >> 4];
        out += hex[b & 15];
    };
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            if (c < 0x20 || c == 0x7f)
                escape(c);
            else
                out += static_cast<char>(c);
            ++i;
            continue;
        }
        // Whole UTF-8 characters pass, except the C1 controls (U+0080..U+009F); stray bytes do not.
        size_t len = c >= 0xf0 && c < 0xf5 ? 4 : c >= 0xe0 ? 3 : c >= 0xc2 && c < 0xe0 ? 2 : 0;
        // The c < 0xf5 test is needed again here: bytes from 0xf5 up fall through to the
        // three-byte case above.
        bool ok = len > 0 && i + len <= text.size() && c < 0xf5;
        for (size_t k = 1; ok && k < len; ++k)
            ok = (static_cast<unsigned char>(text[i + k]) & 0xc0) == 0x80;
        if (ok && len == 2 && c == 0xc2 && static_cast<unsigned char>(text[i + 1]) < 0xa0) ok = false;
        if (!ok) {
            // Only the lead byte is escaped and the scan resumes at the very next one, so a good
            // character after a broken one survives.
            escape(c);
            ++i;
            continue;
        }
        out.append(text.substr(i, len));
        i += len;
    }
    return out;
}

ScriptParse parseScript(const std::string& text) {
    ScriptParse r;
    // Editors that save "UTF-8 with BOM" put an invisible mark before the first command.
    const bool bom = text.compare(0, 3, "\xEF\xBB\xBF") == 0;
    std::istringstream in(bom ? text.substr(3) : text);
    std::string raw;
    int lineNo = 0;
    auto fail = [&](const std::string& msg) {
        // Commands already read are dropped, so a caller cannot run the first half of a bad
        // script.
        r.commands.clear();
        // The message quotes the line: its control bytes must not reach the terminal raw.
        r.error = "line " + std::to_string(lineNo) + ": " + escapeControls(msg);
        return r;
    };
    while (std::getline(in, raw)) {
        ++lineNo;
        // getline cuts at the newline only. A carriage return left from a CRLF file would
        // otherwise become part of what a text command types.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        // Has to run before the '#' cut and the word split below, which would lose hashtags and
        // repeated blanks.
        if (std::string typed; textCommand(raw, typed)) {
            if (typed.empty()) return fail("text wants the text to type");
            if (!validUtf8(typed)) return fail("text is not valid UTF-8");
            ScriptCommand c;
            c.line = lineNo;
            c.op = ScriptOp::Text;
            c.text = std::move(typed);
            r.commands.push_back(std::move(c));
            continue;
        }
        const auto hash = raw.find('#');
        // A '#' starts a comment even inside a word: "shot a#1.png" becomes "shot a" and is
        // refused.
        if (hash != std::string::npos) raw.erase(hash);
        std::istringstream words(raw);
        std::vector<std::string> w;
        for (std::string t; words >> t;)
            w.push_back(t);
        // Blank and comment-only lines give no command but have been counted, so line numbers
        // match the file.
        if (w.empty()) continue;

        ScriptCommand c;
        c.line = lineNo;
        const std::string& cmd = w[0];
        const size_t n = w.size() - 1;
        // Reads w without a bounds check, so each caller tests n first in the same condition.
        // Values are checked as doubles before they are narrowed to float.
        auto nums = [&](size_t from, std::initializer_list<double*> outs) {
            size_t i = from;
            for (double* o : outs)
                if (!number(w[i++], *o) || std::fabs(*o) > kMaxCoordinate) return false;
            return true;
        };
        if (cmd == "wait") {
            if (n != 1 || !duration(w[1], c.ms)) return fail("wait wants one duration in ms, 0 to 3600000");
            c.op = ScriptOp::Wait;
        } else if (cmd == "tap") {
            double x = 0, y = 0;
            if (n != 2 || !nums(1, {&x, &y})) return fail("tap wants X Y");
            c.op = ScriptOp::Tap;
            c.x1 = static_cast<float>(x);
            c.y1 = static_cast<float>(y);
        } else if (cmd == "drag") {
            // The fifth argument is optional: "drag 0 0 100 0" keeps the 300 ms set here.
            double x1 = 0, y1 = 0, x2 = 0, y2 = 0, ms = 300;
            if ((n != 4 && n != 5) || !nums(1, {&x1, &y1, &x2, &y2}) || (n == 5 && !duration(w[5], ms)))
                return fail("drag wants X1 Y1 X2 Y2 [MS], MS 0 to 3600000");
            c.op = ScriptOp::Drag;
            c.x1 = static_cast<float>(x1);
            c.y1 = static_cast<float>(y1);
            c.x2 = static_cast<float>(x2);
            c.y2 = static_cast<float>(y2);
            c.ms = ms;
        } else if (cmd == "key") {
            if (n != 1 || w[1] != "back") return fail("key wants 'back'");
            c.op = ScriptOp::KeyBack;
        } else if (cmd == "event") {
            if (n != 1 || (w[1] != "suspend" && w[1] != "resume"))
                return fail("event wants 'suspend' or 'resume'");
            c.op = ScriptOp::Event;
            c.event = w[1] == "suspend" ? SystemEventType::Suspend : SystemEventType::Resume;
        } else if (cmd == "shot") {
            // Words are split at blanks, so a file name containing one counts as two arguments and
            // is refused.
            if (n != 1 || !endsWithPng(w[1])) return fail("shot wants one FILE.png");
            c.op = ScriptOp::Shot;
            c.file = w[1];
        } else if (cmd == "quit") {
            if (n != 0) return fail("quit takes no arguments");
            c.op = ScriptOp::Quit;
        } else {
            return fail("unknown command '" + cmd + "'");
        }
        r.commands.push_back(std::move(c));
    }
    return r;
}

} // namespace eng
