// GrownUpGate: the challenge, the hit areas and the drawing.
#include "host/grown_up_gate.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/base/log.h"
#include "engine/files/file_utils.h"
#include "engine/render/label.h"
#include "engine/render/renderer.h"

namespace host {
namespace {

constexpr const char* kFont = "fonts/ARLRDBD_0.TTF";
// The texts' file is small; a text longer than a line of the panel is not one of them.
constexpr size_t kTextsMaxBytes = 16u * 1024u;
// Counted in UTF-8 bytes, not letters: 200 bytes pass, 201 do not, and an accented letter takes at
// least two.
constexpr size_t kTextMaxBytes = 200u;

// The panel and its parts, in design pixels (960 x 640, origin bottom-left).
constexpr engine::Rect kPanel{170.0f, 100.0f, 620.0f, 440.0f};
constexpr float kKeySize = 58.0f;
constexpr float kKeyGap = 8.0f;
constexpr float kKeyRowY = 262.0f;  // bottom of the keys
constexpr engine::Rect kBack{330.0f, 124.0f, 300.0f, 56.0f};

constexpr engine::Color4B kDim{20, 24, 48, 210};
constexpr engine::Color4B kPanelEdge{120, 96, 176, 255};
constexpr engine::Color4B kPanelFill{255, 255, 255, 255};
constexpr engine::Color4B kKey{226, 240, 250, 255};
constexpr engine::Color4B kKeyEdge{90, 120, 170, 255};
constexpr engine::Color4B kBackFill{236, 112, 96, 255};
constexpr engine::Color4B kDot{200, 200, 214, 255};
constexpr engine::Color4B kDotDone{90, 170, 120, 255};
constexpr engine::Color4B kInk{50, 50, 70, 255};

// The edge is a larger box drawn first and then covered by the fill, so the order matters, and a
// translucent fill would let the edge colour through.
void outlinedRect(engine::Renderer& r, const engine::AffineTransform& t, engine::Rect box, float edge,
                  engine::Color4B edgeColor, engine::Color4B fill) {
    r.drawSolidRect({box.origin.x - edge, box.origin.y - edge, box.size.width + 2 * edge, box.size.height + 2 * edge}, t,
                    edgeColor);
    r.drawSolidRect(box, t, fill);
}

// The offset of 44 centres three dots on x = 480: they start at 436, 470 and 504, and the last
// ends at 524. Another kDigits needs another offset.
engine::Rect dotRect(int i) { return {480.0f - 44.0f + 34.0f * float(i), 210.0f, 20.0f, 20.0f}; }

}  // namespace

// Starts from the English defaults and replaces only what passes the checks. The parser is told
// not to throw: bad JSON gives a discarded value, a failed read a null one, and neither is an
// object.
GrownUpGate::Texts GrownUpGate::Texts::load(const std::string& file) {
    Texts texts;
    const engine::FileData data = engine::FileUtils::getInstance().getDataFromFile(file, kTextsMaxBytes);
    const nlohmann::json doc = data ? nlohmann::json::parse(data.bytes, nullptr, false) : nlohmann::json();
    if (!doc.is_object()) {
        engine::Log::warning("host", "grown-up gate: %s %s; its texts stay English", file.c_str(),
                             data ? "is not a JSON object" : data.error.c_str());
        return texts;
    }
    auto take = [&](const nlohmann::json& value, std::string& into, const char* what) {
        if (value.is_string() && !value.get_ref<const std::string&>().empty() &&
            value.get_ref<const std::string&>().size() <= kTextMaxBytes)
            into = value.get<std::string>();
        else
            engine::Log::warning("host", "grown-up gate: %s: no usable %s; it stays English", file.c_str(), what);
    };
    // Indexing a const JSON object with an absent key is not allowed, so a null stands in; take()
    // sees no string, warns and keeps the English.
    const nlohmann::json none;
    take(doc.contains("title") ? doc["title"] : none, texts.title, "title");
    take(doc.contains("instruction") ? doc["instruction"] : none, texts.instruction, "instruction");
    take(doc.contains("back") ? doc["back"] : none, texts.back, "back");
    const nlohmann::json& words = doc.contains("words") ? doc["words"] : none;
    // A word's place gives its digit, so the count must match before any is taken. Then each is
    // judged alone: one bad entry keeps its English word and the others are still used.
    if (words.is_array() && words.size() == texts.words.size()) {
        for (size_t i = 0; i < texts.words.size(); ++i) take(words[i], texts.words[i], "word");
    } else {
        engine::Log::warning("host", "grown-up gate: %s: no nine words; they stay English", file.c_str());
    }
    return texts;
}

engine::RefPtr<GrownUpGate> GrownUpGate::create(uint32_t seed, Answer answer) {
    return create(seed, std::move(answer), Texts());
}

engine::RefPtr<GrownUpGate> GrownUpGate::create(uint32_t seed, Answer answer, Texts texts) {
    return engine::RefPtr<GrownUpGate>(new GrownUpGate(seed, std::move(answer), std::move(texts)));
}

// Builds the labels once, as children; draw() paints only the boxes and dots. No challenge is
// drawn here, so the first open() gets challenge 0.
GrownUpGate::GrownUpGate(uint32_t seed, Answer answer, Texts texts)
    : m_random(seed), m_answer(std::move(answer)), m_texts(std::move(texts)) {
    setContentSize({960.0f, 640.0f});
    setVisible(false);
    addLabel(m_texts.title, 36.0f, {480.0f, 496.0f})->setTextColor({236, 112, 96, 255});
    addLabel(m_texts.instruction, 22.0f, {480.0f, 444.0f});
    m_words = addLabel("", 38.0f, {480.0f, 386.0f});
    for (int digit = 1; digit <= 9; ++digit) {
        const engine::Rect key = keyRect(digit);
        addLabel(std::to_string(digit), 32.0f, {key.midX(), key.midY()});
    }
    addLabel(m_texts.back, 26.0f, {kBack.midX(), kBack.midY()})->setTextColor({255, 255, 255, 255});
}

engine::Label* GrownUpGate::addLabel(const std::string& text, float size, engine::Vec2 at) {
    engine::RefPtr<engine::Label> label = engine::Label::createWithTTF(text, kFont, size);
    label->setPosition(at);
    label->setTextColor(kInk);
    engine::Label* raw = label.get();
    addChild(label);
    return raw;
}

// Redraws a digit until it differs from those before it: draws of 7, 7, 2, 9 give 7, 2, 9. The
// number of draws therefore varies between challenges.
GrownUpGate::Challenge GrownUpGate::nextChallenge(std::minstd_rand& random) {
    Challenge c{};
    for (int i = 0; i < kDigits; ++i) {
        int digit = 0;
        do digit = int(random() % 9u) + 1;
        while (std::find(c.begin(), c.begin() + i, digit) != c.begin() + i);
        c[size_t(i)] = digit;
    }
    return c;
}

// Replays the generator from its seed, as the draws per challenge vary and cannot be skipped by
// count. It agrees with a gate only while each open() takes exactly one challenge.
GrownUpGate::Challenge GrownUpGate::challengeFor(uint32_t seed, int n) {
    std::minstd_rand random(seed);
    Challenge c = nextChallenge(random);
    for (int i = 0; i < n; ++i) c = nextChallenge(random);
    return c;
}

// The row is 9 * 58 + 8 * 8 = 586 wide, so digit 1 starts at 187 and digit 9 at 715. Labels,
// drawing and hit test all call this and so stay aligned.
engine::Rect GrownUpGate::keyRect(int digit) {
    const float row = 9.0f * kKeySize + 8.0f * kKeyGap;
    const float x = 480.0f - row / 2.0f + float(digit - 1) * (kKeySize + kKeyGap);
    return {x, kKeyRowY, kKeySize, kKeySize};
}

engine::Rect GrownUpGate::backRect() { return kBack; }

void GrownUpGate::open(const std::string& url) {
    m_url = url;
    m_challenge = nextChallenge(m_random);
    m_entered = 0;
    std::string words;
    for (int digit : m_challenge) words += (words.empty() ? "" : ",  ") + m_texts.words[size_t(digit - 1)];
    m_words->setString(words);
    m_open = true;
    setVisible(true);
}

const std::string& GrownUpGate::words() const { return m_words->getString(); }

void GrownUpGate::touchBegan(engine::Vec2 point) {
    if (!m_open) return;
    if (backRect().containsPoint(point)) {
        close(Result::Cancelled);
        return;
    }
    for (int digit = 1; digit <= 9; ++digit) {
        if (!keyRect(digit).containsPoint(point)) continue;
        // The index stays in range because the third right tap closes the gate. One wrong key ends
        // the attempt, so uniformly random key taps pass once in 9 * 9 * 9 = 729 attempts.
        if (digit != m_challenge[size_t(m_entered)]) {
            close(Result::Cancelled);
        } else if (++m_entered == kDigits) {
            close(Result::Passed);
        }
        return;
    }
    // Elsewhere on the gate a touch does nothing: a palm on the panel neither passes nor closes it.
}

void GrownUpGate::backKey() {
    if (m_open) close(Result::Cancelled);
}

// State is reset and the link moved to a local before the callback runs, so the callback may call
// open() again: nothing overwrites the new link afterwards, and the url it was given stays valid.
void GrownUpGate::close(Result result) {
    m_open = false;
    setVisible(false);
    const std::string url = std::move(m_url);
    m_url.clear();
    if (m_answer) m_answer(url, result);
}

void GrownUpGate::draw(engine::Renderer& renderer, const engine::DrawContext& context) {
    const engine::AffineTransform& t = context.toFrame;
    renderer.drawSolidRect({0.0f, 0.0f, 960.0f, 640.0f}, t, kDim);
    outlinedRect(renderer, t, kPanel, 6.0f, kPanelEdge, kPanelFill);
    for (int digit = 1; digit <= 9; ++digit) outlinedRect(renderer, t, keyRect(digit), 3.0f, kKeyEdge, kKey);
    // Dots below m_entered count as done: after two right taps the first two change colour and the
    // third does not.
    for (int i = 0; i < kDigits; ++i) renderer.drawSolidRect(dotRect(i), t, i < m_entered ? kDotDone : kDot);
    outlinedRect(renderer, t, kBack, 3.0f, {180, 70, 60, 255}, kBackFill);
}

}  // namespace host
