#include "host/monkey.h"

#include <algorithm>
#include <array>
#include <random>
#include <string>

namespace host {
namespace {

// Banner heights as the Java part might send them: usual ones, the edges of what is accepted on a
// 640-pixel device, and ones that must be refused (negative, too tall, huge, not a number).
constexpr std::array<const char*, 9> kBannerHeights = {"50", "0", "90", "160", "161", "-1", "640", "2147483647", "abc"};

// Messages a broken or hostile Java part could send: not JSON, cut short, wrong member types,
// unknown names, nesting past the bridge's limit, bytes that are not UTF-8.
const std::array<std::string, 10>& malformedMessages() {
    static const std::array<std::string, 10> messages = {
        "",
        "not json at all",
        "{\"calling_method_name\":",
        "{\"calling_method_name\":5,\"calling_method_params\":[]}",
        "{\"calling_method_name\":\"returnFromBanner\",\"calling_method_params\":{\"bundleid\":50}}",
        "{\"calling_method_name\":\"returnFromBanner\",\"calling_method_params\":\"bundleid\"}",
        "{\"calling_method_name\":\"noSuchAnswer\",\"calling_method_params\":{\"x\":null}}",
        std::string(64, '[') + std::string(64, ']'),
        "{\"calling_method_name\":\"returnFromAD\",\"calling_method_params\":{\"\xff\xfe\":\"\xc3\x28\"}}",
        std::string("{\"calling_method_name\":\"onCloseReturn\"}\0trailing", 49),
    };
    return messages;
}

}  // namespace

MonkeySteps::MonkeySteps(int count, unsigned long seed)
    : m_rng(static_cast<std::mt19937::result_type>(seed)), m_left(count) {}

// Integer draws only: distributions over reals are not the same across standard libraries.
int MonkeySteps::draw(int lo, int hi) { return lo + static_cast<int>(m_rng() % static_cast<unsigned>(hi - lo + 1)); }

std::optional<ScenarioStep> MonkeySteps::next() {
    if (m_ready.empty() && m_left > 0) {
        --m_left;
        makeEvent();
    }
    if (m_ready.empty()) return std::nullopt;
    ScenarioStep step = std::move(m_ready.front());
    m_ready.pop_front();
    return step;
}

void MonkeySteps::makeEvent() {
    auto point = [&] { return engine::Vec2{static_cast<float>(draw(0, 959)), static_cast<float>(draw(0, 639))}; };
    auto pause = [&](int lo, int hi) {
        ScenarioStep s;
        s.kind = ScenarioStep::Kind::Wait;
        s.seconds = draw(lo, hi) / 30.0;
        return s;
    };
    using K = ScenarioStep::Kind;
    ScenarioStep s;
    const int kind = draw(0, 99);
    if (kind < 54) {
        s.kind = K::Tap;
        s.from = point();
    } else if (kind < 62) {
        twoFingers();
        return;
    } else if (kind < 82) {
        s.kind = K::Drag;
        s.from = point();
        s.to = point();
        s.seconds = draw(1, 20) / 30.0;
    } else if (kind < 87) {
        s.kind = K::KeyBack;
    } else if (kind < 89) {
        s.kind = K::KeyBackspace;
    } else if (kind < 95) {
        s.kind = K::Reply;
        switch (draw(0, 3)) {
            case 0:
                s.name = "returnFromBanner";
                s.text = std::string("{\"bundleid\":\"") + kBannerHeights[size_t(draw(0, kBannerHeights.size() - 1))] + "\"}";
                break;
            case 1: s.name = "returnFromAD"; break;
            case 2: s.name = "onCloseReturn"; break;
            default: s.name = "returnFromBanner"; break;  // with no parameters at all
        }
    } else if (kind < 98) {
        s.kind = K::Raw;
        const auto& messages = malformedMessages();
        s.text = messages[size_t(draw(0, int(messages.size()) - 1))];
    } else {
        // A trip to the background is one event: the game is away for a moment, then back.
        s.kind = K::Background;
        m_ready.push_back(s);
        m_ready.push_back(pause(1, 60));
        s = ScenarioStep{};
        s.kind = K::Foreground;
    }
    m_ready.push_back(s);
    m_ready.push_back(pause(1, 45));
}

void MonkeySteps::twoFingers() {
    using K = ScenarioStep::Kind;
    auto touch = [&](K kind, int id, engine::Vec2 at) {
        ScenarioStep s;
        s.kind = kind;
        s.touch = id;
        s.from = at;
        m_ready.push_back(s);
    };
    auto frames = [&](int lo, int hi) {
        ScenarioStep s;
        s.kind = K::Wait;
        s.seconds = draw(lo, hi) / 30.0;
        m_ready.push_back(s);
    };
    auto point = [&] { return engine::Vec2{static_cast<float>(draw(0, 959)), static_cast<float>(draw(0, 639))}; };
    // The first finger lands and may move; the second lands while it is held (now and then in the
    // same frame); both move in turn, in small steps or jumps; then they leave in either order,
    // each lifted or (one in four) cancelled by the platform.
    const int first = 0, second = draw(1, 3);
    engine::Vec2 at[2] = {point(), point()};
    touch(K::Down, first, at[0]);
    if (draw(0, 3) > 0) frames(1, 10);
    touch(K::Down, second, at[1]);
    for (int moves = draw(0, 8); moves > 0; --moves) {
        const int which = draw(0, 1);
        at[which] = draw(0, 2) ? engine::Vec2{std::clamp(at[which].x + float(draw(-40, 40)), 0.0f, 959.0f),
                                              std::clamp(at[which].y + float(draw(-40, 40)), 0.0f, 639.0f)}
                               : point();
        touch(K::Move, which ? second : first, at[which]);
        if (draw(0, 1)) frames(1, 3);
    }
    const int leavesFirst = draw(0, 1);
    for (int which : {leavesFirst, 1 - leavesFirst}) {
        touch(draw(0, 3) ? K::Up : K::Cancel, which ? second : first, at[which]);
        frames(1, 8);
    }
    frames(1, 45);
}

std::vector<ScenarioStep> makeMonkeySteps(int count, unsigned long seed) {
    std::vector<ScenarioStep> steps;
    MonkeySteps monkey(count, seed);
    while (std::optional<ScenarioStep> step = monkey.next()) steps.push_back(std::move(*step));
    return steps;
}

}  // namespace host
