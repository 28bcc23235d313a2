// SessionRecorder and RecordingHeader: the recording's lines and its header, written and read.
#include "host/session_recorder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace host {
namespace {

// parse() compares against the same two texts that text() writes, so a changed wording makes it
// refuse recordings already on disk.
constexpr const char* kUnseeded = "lrand48 unseeded";
constexpr const char* kSeededPrefix = "lrand48 seed ";

// A text of the network's as a line holds it: a JSON string (no line breaks, any bytes).
std::string quoted(const std::string& text) {
    // The default handler throws on bytes that are not valid UTF-8; this one puts the replacement
    // character in their place, so the line is still written.
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Nine significant digits bring a float back exactly through the scenario's strtod.
std::string number(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(v));
    return text;
}

}  // namespace

std::string RecordingHeader::answersName(const std::string& recording) {
    return std::filesystem::path(recording).filename().string() + ".answers";
}

// The marker must come first, as parse() looks for it on the first line alone. The replay line has
// a colon too, and parse() passes over it as an unknown key.
std::string RecordingHeader::text() const {
    std::ostringstream out;
    out << kMarker << "\n"
        << "# Replay: sunny-lagoon --headless --script THIS_FILE --trace T.jsonl (docs/program.md)\n"
        << "# version: " << version << "\n"
        << "# frame: " << frameWidth << "x" << frameHeight << "\n"
        << "# start: " << start << "\n"
        << "# java: " << java << "\n"
        << "# promo-url: " << promoUrl << "\n"
        << "# data: " << dataDir << "\n"
        << "# start-data: " << startData << "\n"
        << "# answers: " << answers << "\n"
        << "# random: " << (seed ? kSeededPrefix + std::to_string(*seed) : std::string(kUnseeded)) << "\n"
        << "# lang: " << lang << "\n"
        << "# lang-from: " << langFrom << "\n";
    return out.str();
}

// Returns nothing in two cases that only `error` tells apart: a missing marker leaves it
// untouched, a bad value fills it, so the caller passes it in empty. Absent keys keep the struct's
// defaults.
std::optional<RecordingHeader> RecordingHeader::parse(const std::string& scenario, std::string& error) {
    std::istringstream lines(scenario);
    std::string line;
    if (!std::getline(lines, line)) return std::nullopt;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line != kMarker) return std::nullopt;
    RecordingHeader h;
    int lineNo = 1;
    while (std::getline(lines, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("#", 0) != 0) break;  // the header ends at the first step
        const size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        // The search cannot fail, because the colon itself is neither `#` nor a space. In `# data:
        // d` the key starts at 2 and the colon is at 6, so the length is 4. Later colons, as in a
        // URL, stay in the value.
        const std::string key = line.substr(line.find_first_not_of("# "), colon - line.find_first_not_of("# "));
        std::string value = line.substr(colon + 1);
        if (!value.empty() && value.front() == ' ') value.erase(0, 1);
        auto bad = [&] {
            error = "line " + std::to_string(lineNo) + ": the recording's " + key + " is not understood: '" + line + "'";
            return std::nullopt;
        };
        if (key == "version") {
            h.version = value;
        } else if (key == "frame") {
            int w = 0, hgt = 0;
            char x = 0, extra = 0;
            // Exactly three conversions means two numbers around one character and nothing after:
            // `960x640` gives 3, while `960x` gives 2 and `960x640p` gives 4, and both are
            // refused.
            if (std::sscanf(value.c_str(), "%d%c%d%c", &w, &x, &hgt, &extra) != 3 || x != 'x' || w < 16 || hgt < 16 ||
                w > 8192 || hgt > 8192)
                return bad();
            h.frameWidth = w;
            h.frameHeight = hgt;
        } else if (key == "start") {
            h.start = value;
        } else if (key == "java") {
            if (value != "auto" && value != "silent") return bad();
            h.java = value;
        } else if (key == "promo-url") {
            h.promoUrl = value;
        } else if (key == "data") {
            h.dataDir = value;
        } else if (key == "start-data") {
            h.startData = value;
        } else if (key == "answers") {
            h.answers = value;
        } else if (key == "lang") {
            h.lang = value;
        } else if (key == "lang-from") {
            h.langFrom = value;
        } else if (key == "random") {
            if (value == kUnseeded) {
                h.seed.reset();
            } else if (value.rfind(kSeededPrefix, 0) == 0) {
                const std::string digits = value.substr(std::string(kSeededPrefix).size());
                char* end = nullptr;
                const long seed = std::strtol(digits.c_str(), &end, 10);
                // strtol reads an empty string as 0 and stops at the first character that is no
                // digit, so both checks are needed: `42` gives 42, while an empty text and `42a`
                // are errors.
                if (digits.empty() || *end != '\0') return bad();
                h.seed = seed;
            } else {
                return bad();
            }
        }
    }
    return h;
}

SessionRecorder::~SessionRecorder() {
    if (m_file) std::fclose(m_file);
}

bool SessionRecorder::open(const std::string& path, const RecordingHeader& header) {
    namespace fs = std::filesystem;
    m_answersName = header.answers;
    m_answersDir.clear();
    m_keptFiles = 0;
    if (!header.answers.empty()) {
        const fs::path dir = fs::path(path).parent_path() / header.answers;
        std::error_code ec;
        fs::remove_all(dir, ec);
        // create_directories() returns false for a folder that already exists, so if remove_all()
        // could not clear an old one, open() fails instead of mixing two runs' answers.
        if (!fs::create_directories(dir, ec)) return false;
        m_answersDir = dir.string();
    }
    m_file = std::fopen(path.c_str(), "w");
    if (!m_file) return false;
    m_at = 1;
    const std::string text = header.text();
    std::fwrite(text.data(), 1, text.size(), m_file);
    std::fflush(m_file);
    return true;
}

std::string SessionRecorder::waitLine(uint64_t frames) {
    // Six decimals: the error times 30 stays far below the half frame that round() forgives.
    char text[48];
    std::snprintf(text, sizeof text, "%.6f", static_cast<double>(frames) / kFramesPerSecond);
    std::string s = text;
    while (s.back() == '0') s.pop_back();
    // The dot stops the trimming above, so zeros of the whole part stay: 300 frames give
    // `10.000000`, then `10.`, then `10`. One frame gives `0.033333`, which times 30 is 0.99999
    // and rounds back to 1.
    if (s.back() == '.') s.pop_back();
    return "wait " + s;
}

// Writes the gap since the last stamped frame. With m_at at 1, an input in frame 4 first writes
// `wait 0.1` (3 frames); a second input in frame 4 adds no wait, so both replay before the same
// frame.
void SessionRecorder::advanceTo(uint64_t frame) {
    if (frame > m_at) {
        writeLine(waitLine(frame - m_at));
        m_at = frame;
    }
}

void SessionRecorder::writeLine(const std::string& line) {
    // Lines are dropped before open() and after finish(), so the input methods need no check of
    // their own.
    if (!m_file) return;
    // One write a line, flushed at once: a kill keeps every line completed before it.
    std::string text = line;
    text.push_back('\n');
    std::fwrite(text.data(), 1, text.size(), m_file);
    std::fflush(m_file);
}

void SessionRecorder::touch(uint64_t frame, int id, int phase, engine::Vec2 p) {
    advanceTo(frame);
    const char* verb = phase == 0 ? "down" : phase == 1 ? "move" : phase == 2 ? "up" : "cancel";
    writeLine(std::string(verb) + " " + std::to_string(id) + " " + number(p.x) + " " + number(p.y));
}

void SessionRecorder::key(uint64_t frame, bool backspace, bool pressed) {
    advanceTo(frame);
    writeLine(std::string("key ") + (backspace ? "backspace" : "back") + (pressed ? " down" : " up"));
}

void SessionRecorder::fromJava(uint64_t frame, const std::string& text) {
    advanceTo(frame);
    // A `raw` line keeps the text whole, except what a line cannot hold: a line break, and white
    // space before the text. The desktop Java part sends neither; say so rather than alter it.
    if (text.find_first_of("\n\r") != std::string::npos || (!text.empty() && (text[0] == ' ' || text[0] == '\t'))) {
        writeLine("# not recorded: a text from the Java part that a line cannot hold (" +
                  std::to_string(text.size()) + " bytes)");
        return;
    }
    writeLine("raw " + text);
}

void SessionRecorder::background(uint64_t frame) {
    advanceTo(frame);
    writeLine("background");
}

void SessionRecorder::foreground(uint64_t frame) {
    advanceTo(frame);
    writeLine("foreground");
}

// Stores one answer under `name`: a copy of the file `copyOf` if given, with `bytes` ignored, else
// the bytes. The result is relative to the recording's folder, such as
// `a.txt.answers/http-3.body`. It is empty when there is no answers folder or the write failed,
// and the caller's line then names no file.
std::string SessionRecorder::keepAnswer(const std::string& name, const std::string& bytes, const std::string& copyOf) {
    namespace fs = std::filesystem;
    if (m_answersDir.empty()) return {};
    const fs::path file = fs::path(m_answersDir) / name;
    std::error_code ec;
    if (!copyOf.empty()) {
        fs::copy_file(copyOf, file, fs::copy_options::overwrite_existing, ec);
    } else {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        // A buffered write may fail only at the flush, so the stream is tested after it; the
        // failure then shares the report below with a failed copy.
        if (!out) ec = std::make_error_code(std::errc::io_error);
    }
    if (ec) {
        writeLine("# not recorded: " + name + " could not be kept (" + ec.message() + ")");
        return {};
    }
    return (fs::path(m_answersName) / name).string();
}

void SessionRecorder::httpAnswer(uint64_t frame, uint64_t request, const engine::HttpResponse& response) {
    // finish() leaves m_answersDir set, so without this check a late answer would still put a body
    // file in the folder.
    if (!m_file) return;
    advanceTo(frame);
    const std::string n = std::to_string(request);
    if (!response.error.empty()) {
        writeLine("http " + n + " error " + quoted(response.error));
        return;
    }
    std::string line = "http " + n + " " + std::to_string(response.status);
    if (!response.body.empty()) {
        const std::string kept = keepAnswer("http-" + n + ".body", response.body, {});
        if (!kept.empty()) line += " " + kept;
    }
    writeLine(line);
}

void SessionRecorder::downloadReport(uint64_t frame, uint64_t batch, const engine::DownloadTapReport& report) {
    if (!m_file) return;
    advanceTo(frame);
    using K = engine::DownloadTapReport::Kind;
    const std::string head = "download " + std::to_string(batch) + " ";
    switch (report.kind) {
        case K::Progress:
            // Ids are quoted, so a file whose id is `batch` still differs from the bare word in a
            // batch line.
            writeLine(head + quoted(report.id) + " progress " + std::to_string(report.received) + " " +
                      std::to_string(report.total));
            break;
        case K::File:
            if (!report.error.empty()) {
                writeLine(head + quoted(report.id) + " error " + quoted(report.error));
            } else {
                // The name uses a counter that runs across batches, not the id, so files sharing
                // an id do not overwrite each other. If the fifth file to arrive belongs to batch
                // 2, it is `download-2-5`.
                const std::string name = "download-" + std::to_string(batch) + "-" + std::to_string(++m_keptFiles);
                const std::string kept = keepAnswer(name, {}, report.path);
                writeLine(head + quoted(report.id) + " ok" + (kept.empty() ? "" : " " + kept));
            }
            break;
        case K::Batch:
            writeLine(head + "batch " + (report.error.empty() ? "ok" : "error " + quoted(report.error)));
            break;
    }
}

void SessionRecorder::frameRan(uint64_t ran) {
    // The next input can reach frame ran + 1 at the earliest. With m_at at 1, frame 30 having run
    // gives 31 >= 31 and writes `wait 1`. Splitting a long gap loses nothing, since each piece
    // rounds back to whole frames.
    if (ran + 1 >= m_at + kFramesPerSecond) advanceTo(ran + 1);
}

void SessionRecorder::finish(uint64_t ran) {
    if (!m_file) return;
    // The replay's `quit` comes before frame ran + 1, so it too runs `ran` frames.
    advanceTo(ran + 1);
    // After 100 frames with m_at at 91, the file ends with `wait 0.333333` (10 frames) and this
    // line.
    writeLine("quit");
    std::fclose(m_file);
    // Makes a second finish() return at once and keeps the destructor from closing the file again.
    m_file = nullptr;
}

}  // namespace host
