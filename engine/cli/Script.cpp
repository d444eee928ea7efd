#include "engine/cli/Script.hpp"

#include <cctype>
#include <cmath>
#include <sstream>

namespace eng {
namespace {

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

bool endsWithPng(const std::string& f) {
    if (f.size() < 5) return false;
    std::string ext = f.substr(f.size() - 4);
    for (auto& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".png";
}

} // namespace

ScriptParse parseScript(const std::string& text) {
    ScriptParse r;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    auto fail = [&](const std::string& msg) {
        r.commands.clear();
        r.error = "line " + std::to_string(lineNo) + ": " + msg;
        return r;
    };
    while (std::getline(in, raw)) {
        ++lineNo;
        const auto hash = raw.find('#');
        if (hash != std::string::npos) raw.erase(hash);
        std::istringstream words(raw);
        std::vector<std::string> w;
        for (std::string t; words >> t;)
            w.push_back(t);
        if (w.empty()) continue;

        ScriptCommand c;
        c.line = lineNo;
        const std::string& cmd = w[0];
        const size_t n = w.size() - 1;
        auto nums = [&](size_t from, std::initializer_list<double*> outs) {
            size_t i = from;
            for (double* o : outs)
                if (!number(w[i++], *o)) return false;
            return true;
        };
        if (cmd == "wait") {
            if (n != 1 || !number(w[1], c.ms) || c.ms < 0) return fail("wait wants one duration in ms >= 0");
            c.op = ScriptOp::Wait;
        } else if (cmd == "tap") {
            double x = 0, y = 0;
            if (n != 2 || !nums(1, {&x, &y})) return fail("tap wants X Y");
            c.op = ScriptOp::Tap;
            c.x1 = static_cast<float>(x);
            c.y1 = static_cast<float>(y);
        } else if (cmd == "drag") {
            double x1 = 0, y1 = 0, x2 = 0, y2 = 0, ms = 300;
            if ((n != 4 && n != 5) || !nums(1, {&x1, &y1, &x2, &y2}) ||
                (n == 5 && (!number(w[5], ms) || ms < 0)))
                return fail("drag wants X1 Y1 X2 Y2 [MS]");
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
