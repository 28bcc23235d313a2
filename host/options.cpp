// Options parsing: every option takes its value as the next argument; anything unknown is an error.
#include "host/options.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "app/screen_table.h"

namespace host {
namespace {

// Turns the argument list into an Options value or a message, in one pass from left to right
// followed by checks across options. The pass stops at the first fault, and a repeated option
// keeps its last value. Switches stand alone, while the other options consume the argument after
// them. Start scenes are checked against names taken from the app's screen table, and numbers must
// parse in full. Nothing is printed or run here: help and version are only flags for the caller.
template <typename T>
bool parseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // The whole text must be consumed: "12" passes, while "12x" stops early and fails, as do an
    // empty string, a leading space and a value too large for T.
    return ec == std::errc() && ptr == end;
}

}  // namespace

const std::vector<std::string>& startSceneNames() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const framework::ScreenRow& row : app::screenTable()) all.emplace_back(row.startName);
        return all;
    }();
    return names;
}

std::string usageText() {
    return "usage: sunny-lagoon [--headless] [--start SCENE] [--script FILE] [--trace FILE] [--data DIR]\n"
           "                    [--promo-url URL] [--java auto|silent] [--seconds S] [--monkey N --seed K]\n"
           "                    [--frame WxH] [--grown-up-gate on|off] [--record FILE] [--fullscreen]\n"
           "       sunny-lagoon --version | --help\n";
}

ParseResult parseOptions(const std::vector<std::string>& args) {
    Options o;
    bool javaGiven = false;
    bool seedGiven = false;
    auto fail = [](std::string message) { return ParseResult{std::nullopt, std::move(message)}; };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i onto the value, so the loop does not read it again as an option. The next
        // argument is taken whatever it looks like, even with leading dashes.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--fullscreen") {
            // An option with a value must be in this list and in the chain below: missing here it
            // is unknown, missing there its value is silently dropped.
            o.fullscreen = true;
        } else if (a == "--start" || a == "--script" || a == "--trace" || a == "--data" || a == "--promo-url" ||
                   a == "--java" || a == "--seconds" || a == "--monkey" || a == "--seed" || a == "--frame" ||
                   a == "--grown-up-gate" || a == "--record") {
            if (!value(v)) return fail(a + " needs a value");
            if (a == "--start") {
                const auto& names = startSceneNames();
                if (std::find(names.begin(), names.end(), v) == names.end())
                    return fail("--start: unknown scene '" + v + "'");
                o.start = v;
                o.startGiven = true;
            } else if (a == "--script") {
                o.scriptFile = v;
            } else if (a == "--trace") {
                o.traceFile = v;
            } else if (a == "--data") {
                o.dataDir = v;
            } else if (a == "--promo-url") {
                o.promoUrl = v;
            } else if (a == "--java") {
                if (v == "auto") o.java = Options::Java::Auto;
                else if (v == "silent") o.java = Options::Java::Silent;
                else return fail("--java: expected auto or silent, got '" + v + "'");
                javaGiven = true;
            } else if (a == "--seconds") {
                double s = 0.0;
                // from_chars accepts "inf" and "nan" for a double, and nan would pass the s < 0.0
                // test, hence isfinite.
                if (!parseNumber(v, s) || !std::isfinite(s) || s < 0.0)
                    return fail("--seconds: expected a non-negative number, got '" + v + "'");
                o.seconds = s;
            } else if (a == "--monkey") {
                if (!parseNumber(v, o.monkeyEvents) || o.monkeyEvents < 0)
                    return fail("--monkey: expected a non-negative count, got '" + v + "'");
            } else if (a == "--seed") {
                if (!parseNumber(v, o.seed)) return fail("--seed: expected a non-negative integer, got '" + v + "'");
                seedGiven = true;
            } else if (a == "--frame") {
                size_t x = v.find('x');
                int w = 0, h = 0;
                // For "960x640", x is 3 and the halves are "960" and "640". A second 'x' stays in
                // the height and fails its parse; "960x" leaves an empty height, which fails too.
                if (x == std::string::npos || !parseNumber(v.substr(0, x), w) || !parseNumber(v.substr(x + 1), h) ||
                    w < 16 || h < 16 || w > 8192 || h > 8192)
                    return fail("--frame: expected WxH between 16 and 8192, got '" + v + "'");
                o.frameWidth = w;
                o.frameHeight = h;
                o.frameGiven = true;
            } else if (a == "--grown-up-gate") {
                if (v == "on") o.grownUpGate = true;
                else if (v == "off") o.grownUpGate = false;
                else return fail("--grown-up-gate: expected on or off, got '" + v + "'");
            } else if (a == "--record") {
                o.recordFile = v;
            }
        } else {
            return fail("unknown option '" + a + "'");
        }
    }
    // These checks wait until all arguments are read, so the order of the options does not matter.
    if (!o.recordFile.empty() && o.headless)
        return fail("--record records what a window receives; it cannot be used with --headless "
                    "(a headless run is a scenario already)");
    if (o.fullscreen && o.headless) return fail("--fullscreen is for a window; a headless run has none");
    if (seedGiven && o.monkeyEvents == 0) return fail("--seed is only meaningful with --monkey");
    // A script changes the default to silent, but an explicit --java auto still holds, which is
    // why javaGiven is tracked.
    if (!javaGiven && !o.scriptFile.empty()) o.java = Options::Java::Silent;
    return ParseResult{o, {}};
}

}  // namespace host
