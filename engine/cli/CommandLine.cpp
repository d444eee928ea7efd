/*
 * Turns the argument list into LaunchOptions, or into one error text that explains the first
 * problem met. parseCommandLine walks the arguments once, splits each into a flag and a value, and
 * hands numbers, sizes and times to strict parsers that only say yes or no; the wording of a
 * refusal is its own. Rules that tie several flags together wait until the walk is over, so the
 * order of flags on the line does not matter.
 */
#include "engine/cli/CommandLine.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <ctime>
#include <regex>

namespace eng {
namespace {

// The lambda takes unsigned char because isdigit is undefined for negative char values. Signs,
// blanks and the empty string all fail.
bool allDigits(const std::string& s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

// The digit check comes first because from_chars would take a minus sign for a signed type. A
// number too big for T fails instead of wrapping: "99999999999" does not fit a 32-bit int.
template <class T> bool toNumber(const std::string& s, T& out) {
    if (!allDigits(s)) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

} // namespace

// Writes w and h only on success. The split is at the first x, so "1136x640" gives 1136 and 640,
// while "1x2x3" leaves "2x3", which is not all digits.
bool parseScreenSize(const std::string& s, int& w, int& h) {
    const auto x = s.find_first_of("xX");
    if (x == std::string::npos) return false;
    int a = 0, b = 0;
    if (!toNumber(s.substr(0, x), a) || !toNumber(s.substr(x + 1), b)) return false;
    if (a <= 0 || b <= 0 || a > kMaxScreenSide || b > kMaxScreenSide) return false;
    w = a;
    h = b;
    return true;
}

std::optional<std::int64_t> parseLocalTime(const std::string& s) {
    // regex_match must cover the whole string, so trailing text fails, and the fixed digit counts
    // keep every stoi below in range.
    static const std::regex re(R"((\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2})(?::(\d{2}))?)");
    std::smatch m;
    if (!std::regex_match(s, m, re)) return std::nullopt;
    std::tm tm{};
    // tm counts years from 1900 and months from 0: 2014-03 becomes 114 and 2.
    tm.tm_year = std::stoi(m[1]) - 1900;
    tm.tm_mon = std::stoi(m[2]) - 1;
    tm.tm_mday = std::stoi(m[3]);
    tm.tm_hour = std::stoi(m[4]);
    tm.tm_min = std::stoi(m[5]);
    tm.tm_sec = m[6].matched ? std::stoi(m[6]) : 0;
    // Negative lets mktime work out whether daylight saving applies on that date.
    tm.tm_isdst = -1;
    // mktime would quietly carry these over, and the date comparison below misses a carry within
    // the day: 12:75 would pass as 13:15.
    if (tm.tm_mon < 0 || tm.tm_mon > 11 || tm.tm_mday < 1 || tm.tm_hour > 23 || tm.tm_min > 59 ||
        tm.tm_sec > 59)
        return std::nullopt;
    // mktime rewrites its argument in place, so the comparison needs a copy of what was asked.
    const std::tm asked = tm;
    const std::time_t t = std::mktime(&tm);
    if (t == static_cast<std::time_t>(-1)) return std::nullopt;
    // mktime rolls 30 February over into March; a date that moved did not exist.
    if (tm.tm_year != asked.tm_year || tm.tm_mon != asked.tm_mon || tm.tm_mday != asked.tm_mday)
        return std::nullopt;
    return static_cast<std::int64_t>(t);
}

// The ranges here are typed by hand; the autoplay limit must be kept in step with
// kMaxAutoplayDays.
std::string commandLineUsage() {
    return "usage: grubbly [options]\n"
           "  --data-dir DIR                documents and caches under DIR\n"
           "  --screen WxH                  device pixel size to emulate\n"
           "  --model NAME                  device model name to report\n"
           "  --platform NAME               platform name to report (\"Android\", \"iPhone OS\", ...)\n"
           "  --locale ID                   device locale, e.g. en_US, ja_JP\n"
           "  --seed N                      random seed\n"
           "  --now YYYY-MM-DDTHH:MM[:SS]   local clock at start\n"
           "  --headless                    no window; with --script, run the script then exit\n"
           "  --script FILE                 drive the game: one command a line\n"
           "  --autoplay DAYS               the built-in player plays DAYS days (1 to 100000)\n"
           "  --autoplay-report FILE        with --autoplay: one JSON line a day\n"
           "  --autoplay-chart FILE.png     with --autoplay: earnings, cash and stars by day\n"
           "  --help                        this text\n";
}

// On failure the result still carries the options read so far, so look at error first. A flag
// given twice keeps its last value.
CommandLineResult parseCommandLine(const std::vector<std::string>& args) {
    CommandLineResult r;
    auto fail = [&](std::string msg) {
        r.error = std::move(msg);
        return r;
    };
    // Must match the chain of branches below: a flag missing here is refused as unknown before its
    // branch is reached, and one listed without a branch would be accepted and ignored.
    static const std::vector<std::string> withValue = {
        "--data-dir", "--screen", "--model",    "--platform",        "--locale",        "--seed",
        "--now",      "--script", "--autoplay", "--autoplay-report", "--autoplay-chart"};
    for (size_t i = 0; i < args.size(); ++i) {
        std::string flag = args[i], value;
        bool inlineValue = false;
        if (flag.rfind("--", 0) == 0) {
            // Only the first '=' splits, so "--data-dir=a=b" gives the value "a=b".
            const auto eq = flag.find('=');
            if (eq != std::string::npos) {
                value = flag.substr(eq + 1);
                flag = flag.substr(0, eq);
                inlineValue = true;
            }
        }
        if (flag == "--help" || flag == "-h") {
            if (inlineValue) return fail(flag + " takes no value");
            // Parsing goes on after the help flag, so a bad argument later on the line still ends
            // in an error.
            r.help = true;
            continue;
        }
        if (flag == "--headless") {
            if (inlineValue) return fail("--headless takes no value");
            r.options.headless = true;
            continue;
        }
        if (std::find(withValue.begin(), withValue.end(), flag) == withValue.end())
            return fail(flag.rfind("-", 0) == 0 ? "unknown option " + flag : "unexpected argument " + flag);
        if (!inlineValue) {
            // A following "--" word is read as the next flag, not as the value: "--model
            // --headless" fails. A value that really starts with "--" needs the "=" form.
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) return fail(flag + " needs a value");
            value = args[++i];
        }
        // Catches "--seed=" as well as an empty argument passed separately.
        if (value.empty()) return fail(flag + " needs a value");

        if (flag == "--data-dir") {
            r.options.dataDir = value;
        } else if (flag == "--screen") {
            int w = 0, h = 0;
            if (!parseScreenSize(value, w, h))
                return fail("--screen wants WIDTHxHEIGHT in pixels, each 1 to " +
                            std::to_string(kMaxScreenSide) + " (e.g. 1136x640), not '" + value + "'");
            r.options.screenWidth = w;
            r.options.screenHeight = h;
        } else if (flag == "--model") {
            r.options.model = value;
        } else if (flag == "--platform") {
            r.options.platform = value;
        } else if (flag == "--locale") {
            // A language of two or three letters, then any number of parts of 2 to 8 letters or
            // digits: "zh-Hant-TW" passes, "en_US.UTF-8" does not, for its dot.
            static const std::regex re(R"([A-Za-z]{2,3}([_-][A-Za-z0-9]{2,8})*)");
            if (!std::regex_match(value, re))
                return fail("--locale wants an identifier such as en_US or ja_JP, not '" + value + "'");
            r.options.locale = value;
        } else if (flag == "--seed") {
            std::uint64_t seed = 0;
            if (!toNumber(value, seed)) return fail("--seed wants a whole number >= 0, not '" + value + "'");
            r.options.seed = seed;
        } else if (flag == "--now") {
            auto t = parseLocalTime(value);
            if (!t)
                return fail("--now wants a local time YYYY-MM-DDTHH:MM[:SS] (e.g. 2014-03-01T12:30), not '" +
                            value + "'");
            r.options.nowEpochSeconds = *t;
        } else if (flag == "--script") {
            r.options.scriptPath = value;
        } else if (flag == "--autoplay") {
            int days = 0;
            if (!toNumber(value, days) || days < 1 || days > kMaxAutoplayDays)
                return fail("--autoplay wants a number of days, 1 to " + std::to_string(kMaxAutoplayDays) +
                            ", not '" + value + "'");
            r.options.autoplayDays = days;
        } else if (flag == "--autoplay-report") {
            r.options.autoplayReport = value;
        } else if (flag == "--autoplay-chart") {
            r.options.autoplayChart = value;
        }
    }
    // Checked after the loop because the report or chart flag may come before --autoplay. When
    // both are given without it, the message names the report.
    if (!r.options.autoplayDays && (!r.options.autoplayReport.empty() || !r.options.autoplayChart.empty()))
        return fail(std::string(r.options.autoplayReport.empty() ? "--autoplay-chart" : "--autoplay-report") +
                    " goes with --autoplay DAYS");
    if (r.options.autoplayDays && !r.options.scriptPath.empty())
        return fail("--autoplay and --script cannot go together: one of them plays");
    return r;
}

} // namespace eng
