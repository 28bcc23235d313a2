// Scenario parsing: strict, so that a typo in a script is a clear error rather than a silent no-op.
#include "host/scenario.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>

namespace host {
namespace {

// Takes one word and accepts it only if strtod uses it up: `12abc` stops at the `a` and is
// refused. The isfinite test turns away `inf`, `nan` and values too large for a double, such as
// `1e999`, which strtod itself accepts.
bool readNumber(std::istringstream& in, double& out) {
    std::string word;
    if (!(in >> word)) return false;
    char* end = nullptr;
    out = std::strtod(word.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out);
}

// Sets p only once both coordinates have been read, so a failure leaves the caller's point as it
// was.
bool readPoint(std::istringstream& in, engine::Vec2& p) {
    double x = 0, y = 0;
    if (!readNumber(in, x) || !readNumber(in, y)) return false;
    p = {static_cast<float>(x), static_cast<float>(y)};
    return true;
}

// Consumes a word when there is one, so it belongs after the last argument. Trailing blanks do not
// count as extra input.
bool atEnd(std::istringstream& in) {
    std::string extra;
    return !(in >> extra);
}

// The digits-only test comes first because stoull would accept `-1` and wrap it to a huge value.
// Eighteen digits at most stay below the 64-bit limit (about 1.8e19), so stoull cannot throw here.
bool readCount(std::istringstream& in, uint64_t& out) {
    std::string word;
    if (!(in >> word) || word.empty() || word.find_first_not_of("0123456789") != std::string::npos ||
        word.size() > 18)
        return false;
    out = std::stoull(word);
    return true;
}

// A JSON string: the texts the network gave (ids, errors) may hold spaces and '#'.
bool readQuoted(std::istringstream& in, std::string& out) {
    in >> std::ws;
    if (in.peek() != '"') return false;
    std::string token(1, static_cast<char>(in.get()));
    for (int c; (c = in.get()) != EOF;) {
        token.push_back(static_cast<char>(c));
        // An escape is copied as a pair, so the quote in `\"` does not end the token. Decoding the
        // escapes is left to the JSON parser.
        if (c == '\\') {
            if ((c = in.get()) == EOF) return false;
            token.push_back(static_cast<char>(c));
        } else if (c == '"') {
            // With exceptions turned off, a malformed token gives a discarded value, which fails
            // the is_string test below.
            nlohmann::json parsed = nlohmann::json::parse(token, nullptr, false);
            if (!parsed.is_string()) return false;
            out = parsed.get<std::string>();
            return true;
        }
    }
    return false;
}

// Drops the blanks before the text but keeps those inside and after it. Gives an empty string when
// nothing is left, even if the stream has already reached its end.
std::string restOfLine(std::istringstream& in) {
    std::string rest;
    std::getline(in, rest);
    size_t b = rest.find_first_not_of(" \t");
    return b == std::string::npos ? std::string() : rest.substr(b);
}

// A touch's line names its touch by a leading id when it has one word more than the plain form
// (`down 2 100 200`), else it is touch 0. The stream is left at the first word after the id.
bool readTouchId(std::istringstream& in, int wordsWithId, int& id) {
    // str() gives the stream's whole text wherever reading has got to, so the stream must hold
    // only the arguments, without the verb.
    const std::string text = in.str();
    std::istringstream counter(text);
    int words = 0;
    for (std::string word; counter >> word;) ++words;
    id = 0;
    // Any other word count passes as touch 0, and the caller's own reads then refuse it: with
    // wordsWithId 3, `100 200` is a plain point, while four words fail at the caller's atEnd.
    if (words != wordsWithId) return true;
    uint64_t n = 0;
    if (!readCount(in, n) || n > static_cast<uint64_t>(kMaxScenarioTouch)) return false;
    id = static_cast<int>(n);
    return true;
}

}  // namespace

// Turns one line into a step. The first word picks the branch, and each branch must account for
// the whole line or return through `bad`. A Blank result leaves step and error untouched; after an
// Error the step may be half filled and must not be used.
ScenarioReader::Line parseScenarioLine(std::string raw, int lineNo, ScenarioStep& step, std::string& error) {
    using K = ScenarioStep::Kind;
    // getline removes only the newline, so a script with Windows line ends would otherwise carry a
    // '\r' into free text and file names.
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    std::string line = raw;
    std::istringstream probe(line);
    std::string verb;
    if (!(probe >> verb) || verb[0] == '#') return ScenarioReader::Line::Blank;
    // `raw` and `reply` carry free text where '#' may be part of the message, and the network's
    // lines texts of the network's; elsewhere it starts a comment.
    if (verb != "raw" && verb != "reply" && verb != "http" && verb != "download") {
        // The cut applies anywhere in the line, even inside a word: `shot a#1.png` becomes `shot
        // a`.
        size_t hash = line.find('#');
        if (hash != std::string::npos) line.resize(hash);
    }
    // The verb is read again from the shortened line, since a comment may touch it: `quit#end` was
    // probed as one word and is now `quit`.
    std::istringstream in(line);
    in >> verb;
    // Clears whatever the caller's step held, so fields a branch does not set keep their defaults.
    step = ScenarioStep{};
    step.line = lineNo;
    auto bad = [&](const std::string& why) {
        error = "line " + std::to_string(lineNo) + ": " + why + ": '" + raw + "'";
        return ScenarioReader::Line::Error;
    };
    if (verb == "wait") {
        step.kind = K::Wait;
        if (!readNumber(in, step.seconds) || step.seconds < 0 || !atEnd(in)) return bad("expected 'wait S'");
        if (step.seconds > kMaxScenarioSeconds) return bad("a wait is at most 86400 s (24 hours)");
    } else if (verb == "tap" || verb == "down" || verb == "move" || verb == "up" || verb == "cancel") {
        step.kind = verb == "tap"    ? K::Tap
                    : verb == "down" ? K::Down
                    : verb == "move" ? K::Move
                    : verb == "up"   ? K::Up
                                     : K::Cancel;
        // The arguments get a stream of their own because readTouchId counts every word in it.
        std::istringstream points(restOfLine(in));
        if (!readTouchId(points, 3, step.touch) || !readPoint(points, step.from) || !atEnd(points))
            return bad("expected '" + verb + " X Y' or '" + verb + " ID X Y' (ID 0 to 9999)");
    } else if (verb == "drag") {
        step.kind = K::Drag;
        std::istringstream points(restOfLine(in));
        // Six words with an id, five without: two points and a duration.
        if (!readTouchId(points, 6, step.touch) || !readPoint(points, step.from) || !readPoint(points, step.to) ||
            !readNumber(points, step.seconds) || step.seconds < 0 || !atEnd(points))
            return bad("expected 'drag X1 Y1 X2 Y2 S' or 'drag ID X1 Y1 X2 Y2 S' (ID 0 to 9999)");
        if (step.seconds > kMaxScenarioSeconds) return bad("a drag is at most 86400 s (24 hours)");
    } else if (verb == "finger") {
        // The platform's own finger event, as a touch screen reports it: a fraction of the window.
        step.kind = K::Finger;
        std::string phase;
        uint64_t finger = 0;
        in >> phase;
        // A missing or unknown word becomes -1, refused just below.
        step.phase = phase == "down" ? 0 : phase == "move" ? 1 : phase == "up" ? 2 : -1;
        if (step.phase < 0 || !readCount(in, finger) || finger > static_cast<uint64_t>(kMaxScenarioTouch) ||
            !readPoint(in, step.from) || !atEnd(in) || step.from.x < 0.0f || step.from.x > 1.0f ||
            step.from.y < 0.0f || step.from.y > 1.0f)
            return bad("expected 'finger down|move|up N FX FY' (N 0 to 9999, FX and FY from 0 to 1)");
        step.touch = static_cast<int>(finger);
    } else if (verb == "key") {
        std::string key;
        in >> key;
        if (key == "back") step.kind = K::KeyBack;
        else if (key == "backspace") step.kind = K::KeyBackspace;
        else return bad("expected 'key back' or 'key backspace'");
        std::string edge;
        // The edge is optional; without it keyEdge keeps its default.
        if (in >> edge) {
            if (edge == "down") step.keyEdge = ScenarioStep::KeyEdge::Press;
            else if (edge == "up") step.keyEdge = ScenarioStep::KeyEdge::Release;
            else return bad("expected 'key " + key + " [down|up]'");
        }
        if (!atEnd(in)) return bad("expected 'key " + key + " [down|up]'");
    } else if (verb == "reply") {
        step.kind = K::Reply;
        if (!(in >> step.name)) return bad("expected 'reply NAME [JSON]'");
        step.text = restOfLine(in);
        // Only the syntax is checked, without throwing; the text is kept as written. Empty
        // parameters are allowed.
        if (!step.text.empty() && !nlohmann::json::accept(step.text))
            return bad("the parameters are not JSON");
    } else if (verb == "raw") {
        step.kind = K::Raw;
        step.text = restOfLine(in);
    } else if (verb == "background" || verb == "foreground" || verb == "quit") {
        step.kind = verb == "background" ? K::Background : verb == "foreground" ? K::Foreground : K::Quit;
        if (!atEnd(in)) return bad("'" + verb + "' takes no arguments");
    } else if (verb == "shot" || verb == "dump") {
        step.kind = verb == "shot" ? K::Shot : K::Dump;
        if (!(in >> step.text) || !atEnd(in)) return bad("expected '" + verb + " FILE'");
    } else if (verb == "http") {
        step.kind = K::Http;
        const char* usage = "expected 'http N STATUS [FILE]' or 'http N error \"TEXT\"'";
        std::string word;
        if (!readCount(in, step.number) || step.number == 0 || !(in >> word)) return bad(usage);
        if (word == "error") {
            step.failed = true;
            if (!readQuoted(in, step.error)) return bad(usage);
        } else {
            // Three digits at most, so `404` passes, `2000` and `-1` do not, and stol cannot
            // overflow.
            if (word.find_first_not_of("0123456789") != std::string::npos || word.size() > 3) return bad(usage);
            step.status = std::stol(word);
            step.text = restOfLine(in);  // a file name, spaces and all (a recording's may have them)
        }
        if (!atEnd(in)) return bad(usage);
    } else if (verb == "download") {
        const char* usage =
            "expected 'download N \"ID\" ok [FILE]', 'download N \"ID\" error \"TEXT\"', "
            "'download N \"ID\" progress R T', 'download N batch ok' or 'download N batch error \"TEXT\"'";
        if (!readCount(in, step.number) || step.number == 0) return bad(usage);
        in >> std::ws;
        std::string what;
        // The quote tells the two forms apart: a quoted id means one file, the bare word `batch`
        // the whole batch.
        if (in.peek() == '"') {
            if (!readQuoted(in, step.name) || !(in >> what)) return bad(usage);
            // Provisional: any word but `progress` lands on DownloadFile, and the chain below
            // refuses the unknown ones.
            step.kind = what == "progress" ? K::DownloadProgress : K::DownloadFile;
        } else {
            std::string batch;
            if (!(in >> batch) || batch != "batch" || !(in >> what)) return bad(usage);
            step.kind = K::DownloadBatch;
        }
        // The kind is tested too, so `batch progress` falls through to the usage error.
        if (what == "progress" && step.kind == K::DownloadProgress) {
            if (!readCount(in, step.received) || !readCount(in, step.total)) return bad(usage);
        } else if (what == "ok") {
            // A batch has no file, so a word after `batch ok` is left for atEnd to refuse.
            if (step.kind == K::DownloadFile) step.text = restOfLine(in);
        } else if (what == "error") {
            step.failed = true;
            if (!readQuoted(in, step.error)) return bad(usage);
        } else {
            return bad(usage);
        }
        if (!atEnd(in)) return bad(usage);
    } else {
        return bad("unknown command '" + verb + "'");
    }
    return ScenarioReader::Line::Step;
}

// The stream is not copied: it must outlive the reader, which takes lines from it only as next()
// is called.
ScenarioReader::ScenarioReader(std::istream& in, bool dropIncompleteLastLine)
    : m_in(in), m_dropIncomplete(dropIncompleteLastLine) {}

// An empty result means either the end or an error; error() tells which. An error is final, since
// the loop does not start again while m_error is set.
std::optional<ScenarioStep> ScenarioReader::next() {
    std::string raw;
    while (m_error.empty() && std::getline(m_in, raw)) {
        // Blank and comment lines count too, so the number in a message matches the script.
        ++m_lineNo;
        // The last line without its newline: a recording whose run was killed mid-line.
        if (m_in.eof() && m_dropIncomplete) {
            // Dropped even if it would parse: `tap 10 20` may be the start of `tap 10 200`.
            m_droppedIncomplete = true;
            return std::nullopt;
        }
        ScenarioStep step;
        switch (parseScenarioLine(std::move(raw), m_lineNo, step, m_error)) {
            case Line::Step: return step;
            // Leaves the switch only; the loop goes on to the next line.
            case Line::Blank: break;
            case Line::Error: return std::nullopt;
        }
    }
    return std::nullopt;
}

// All or nothing: the first bad line discards the steps read before it, so a caller never gets
// part of a script.
ScenarioParse parseScenario(const std::string& text) {
    ScenarioParse result;
    std::istringstream in(text);
    ScenarioReader reader(in);
    while (std::optional<ScenarioStep> step = reader.next()) result.steps.push_back(std::move(*step));
    if (!reader.error().empty()) {
        result.error = reader.error();
        result.steps.clear();
    }
    return result;
}

}  // namespace host
