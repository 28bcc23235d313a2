// The previewer's command line: strict number parsing, so that a typo is an error, never a guess.
#include "tools/preview/preview_options.h"

#include <charconv>
#include <cmath>

namespace preview {
namespace {

// Accepts a number only when it fills the whole text. from_chars stops at the first character that
// doesn't fit, so "12px" leaves ptr short of end and fails. Empty text and values too big for an
// int come back as an error in ec.
bool parseInt(const std::string& text, int& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

// Splits at the first 'x': "960x640" gives "960" and "640". In "1x2x3" the second part is "2x3",
// which parseInt refuses. The width may already be overwritten when the height fails.
bool parseSize(const std::string& text, int& width, int& height) {
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    return parseInt(text.substr(0, x), width) && parseInt(text.substr(x + 1), height) && width > 0 &&
           height > 0 && width <= kMaxFrameSide && height <= kMaxFrameSide;
}

bool parseSeconds(const std::string& text, float& seconds) {
    size_t used = 0;
    // stof throws when no number can be read or it is out of float range; both become a plain
    // false.
    try {
        seconds = std::stof(text, &used);
    } catch (...) {
        return false;
    }
    // "1.5s" converts with used at 3 of 4 characters, so it is refused. stof also reads "inf" and
    // "nan", hence the isfinite test.
    return used == text.size() && std::isfinite(seconds) && seconds >= 0.0f && seconds <= kMaxWarmupSeconds;
}

}  // namespace

// The defaults quoted here repeat the initialisers in PreviewOptions; change both together.
const char* previewUsage() {
    return "usage: sls-preview LAYOUT.csb OUT.png [--animation NAME] [--frame N] [--size WxH]\n"
           "                   [--assets DIR] [--warmup SECONDS]\n"
           "  Draws the layout headless at frame N (default 0) after the start of animation NAME of the\n"
           "  layout's own timeline (default: frame N of the timeline) and writes the PNG.\n"
           "  --size      frame pixels, default 960x640 (the design size, stretched to fit)\n"
           "  --assets    folder holding Armatures/, misc/, scenes/, sounds/ (default: the repository's)\n"
           "  --warmup    game seconds stepped before the shot with the timeline held, default 1\n";
}

// Fields are filled as arguments are read, so after a false return options may be partly changed.
// A repeated option keeps its last value.
bool parsePreviewOptions(const std::vector<std::string>& args, PreviewOptions& options, std::string& error) {
    std::vector<std::string> positional;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // With position 0, rfind tests only the start of arg, making this a prefix check.
        if (arg.rfind("--", 0) != 0) {
            positional.push_back(arg);
            continue;
        }
        if (i + 1 >= args.size()) {
            error = arg + " needs a value";
            return false;
        }
        // The value is taken as it stands, even if it begins with "--".
        const std::string& value = args[++i];
        if (arg == "--animation") {
            options.animation = value;
        } else if (arg == "--frame") {
            if (!parseInt(value, options.frame) || options.frame < 0) {
                error = "--frame wants a whole number >= 0, not '" + value + "'";
                return false;
            }
        } else if (arg == "--size") {
            if (!parseSize(value, options.width, options.height)) {
                error = "--size wants WxH with sides 1.." + std::to_string(kMaxFrameSide) + ", not '" + value + "'";
                return false;
            }
        } else if (arg == "--assets") {
            options.assetsDir = value;
        } else if (arg == "--warmup") {
            if (!parseSeconds(value, options.warmupSeconds)) {
                error = "--warmup wants seconds in 0..60, not '" + value + "'";
                return false;
            }
        } else {
            error = "unknown option " + arg;
            return false;
        }
    }
    // Counted after the loop, so options may stand before, between or after the two paths.
    if (positional.size() != 2) {
        error = "expected a layout file and an output PNG";
        return false;
    }
    options.layout = positional[0];
    options.output = positional[1];
    return true;
}

}  // namespace preview
