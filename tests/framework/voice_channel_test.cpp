// One voice at a time, over the game's real clips (their lengths read from the files): a second
// voice waits for the first to end, idle chatter is skipped while a voice speaks and cut short by
// one, effects mix freely, and stopping every effect drops what waits.
#include "framework/voice_channel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/director/director.h"
#include "engine/services/services.h"
#include "framework/music.h"
#include "test_screen.h"

namespace framework_test {
namespace {

using framework::VoiceChannel;
using testing_support::GameHarness;

constexpr const char* kPromptA = "repairing/s-start.mp3";       // about 2.6 s
constexpr const char* kPromptB = "repairing/s-musicSyatem.mp3";
constexpr const char* kChatter = "expression/e4.mp3";
constexpr const char* kEffect = "selection.mp3";

class VoiceChannelTest : public ::testing::Test {
protected:
    VoiceChannelTest() : running(harness) { harness.clearCaptures(); }

    // Frame numbers at which the file started, from the audio engine's own reports.
    std::vector<uint64_t> startsOf(const std::string& file) const { return framesOf(file); }
    std::vector<uint64_t> framesOf(const std::string& file) const {
        std::vector<uint64_t> at;
        for (size_t i = 0; i < m_heard.size(); ++i)
            if (m_heard[i].first == file) at.push_back(m_heard[i].second);
        return at;
    }
    void play(const std::string& file) {
        music.playEffect(file, false);
        note();
    }
    void chatter(const std::string& file) {
        music.playChatter(file);
        note();
    }
    void step(int frames) {
        for (int i = 0; i < frames; ++i) {
            harness.step();
            note();
        }
    }
    // Every effect the audio engine started since the last look, with the frame it started in.
    void note() {
        const auto& played = harness.playedEffectFiles();
        for (size_t i = m_seen; i < played.size(); ++i)
            m_heard.emplace_back(played[i], engine::Director::getInstance().getFrameCount());
        m_seen = played.size();
    }
    static double seconds(const std::string& file) { return engine::Services::audio().clipInfo(file).seconds; }
    static uint64_t frame() { return engine::Director::getInstance().getFrameCount(); }
    bool stopped(engine::EffectId id) const {
        for (const auto& e : harness.audioEvents())
            if (e.kind == engine::AudioEvent::Kind::EffectStop && e.id == id) return true;
        return false;
    }

    GameHarness harness;
    RunningScreen running;
    Music music;
    std::vector<std::pair<std::string, uint64_t>> m_heard;
    size_t m_seen = 0;
};

TEST_F(VoiceChannelTest, TheGamesClipsAreVoicesOrEffectsByTheirTag) {
    EXPECT_TRUE(VoiceChannel::isVoice(kPromptA));
    EXPECT_TRUE(VoiceChannel::isVoice(kChatter));
    EXPECT_FALSE(VoiceChannel::isVoice(kEffect));
    EXPECT_FALSE(VoiceChannel::isVoice("no/such/file.mp3"));
    EXPECT_GT(seconds(kPromptA), 2.0);
    // The tag may name whose voice it is; another kind that merely begins alike is no voice.
    EXPECT_TRUE(VoiceChannel::isVoiceComment("sls:voice"));
    EXPECT_TRUE(VoiceChannel::isVoiceComment("sls:voice girl2"));
    EXPECT_FALSE(VoiceChannel::isVoiceComment("sls:voiceover"));
    EXPECT_FALSE(VoiceChannel::isVoiceComment("sls:effect"));
}

TEST_F(VoiceChannelTest, ASecondVoiceWaitsForTheFirstToEndWhileEffectsPlayAtOnce) {
    const uint64_t start = frame();
    play(kPromptA);
    step(10);
    play(kPromptB);
    play(kEffect);
    EXPECT_EQ(framesOf(kEffect), std::vector<uint64_t>{start + 10});
    EXPECT_TRUE(framesOf(kPromptB).empty());
    EXPECT_EQ(VoiceChannel::instance().waitingCount(), 1u);
    step(150);
    // It starts in the first frame whose time has reached the end of the first voice.
    const uint64_t endFrame = start + uint64_t(std::ceil(seconds(kPromptA) * 30.0 - 1e-6));
    EXPECT_EQ(startsOf(kPromptB), std::vector<uint64_t>{endFrame});
    EXPECT_EQ(startsOf(kPromptA).size(), 1u);
}

TEST_F(VoiceChannelTest, ChatterIsSkippedWhileAVoiceSpeaksAndCutShortByOne) {
    play(kPromptA);
    chatter(kChatter);
    EXPECT_TRUE(framesOf(kChatter).empty());  // skipped, not queued
    step(150);
    EXPECT_TRUE(framesOf(kChatter).empty());

    const engine::EffectId idle = music.playChatter(kChatter);
    note();
    ASSERT_NE(idle, 0u);
    step(5);
    const uint64_t at = frame();
    play(kPromptB);
    EXPECT_TRUE(stopped(idle));
    EXPECT_EQ(startsOf(kPromptB), std::vector<uint64_t>{at});  // at once, not after the chatter
    chatter(kChatter);
    EXPECT_EQ(framesOf(kChatter).size(), 1u);
}

TEST_F(VoiceChannelTest, StoppingEveryEffectDropsTheWaitingVoicesAndFreesTheChannel) {
    play(kPromptA);
    play(kPromptB);
    music.stopAllEffect();
    EXPECT_EQ(VoiceChannel::instance().waitingCount(), 0u);
    step(150);
    EXPECT_TRUE(framesOf(kPromptB).empty());
    const uint64_t at = frame();
    play(kPromptB);
    EXPECT_EQ(startsOf(kPromptB), std::vector<uint64_t>{at});
}

TEST_F(VoiceChannelTest, AtMostAFewVoicesWaitTheLongestWaitingIsDropped) {
    play(kPromptA);
    for (const char* file : {"eating/s-e1.mp3", "eating/s-e2.mp3", "eating/s-e3.mp3", "eating/s-e4.mp3"}) play(file);
    EXPECT_EQ(VoiceChannel::instance().waitingCount(), VoiceChannel::kMaxWaiting);
    step(30 * 12);
    EXPECT_TRUE(framesOf("eating/s-e1.mp3").empty());
    for (const char* file : {"eating/s-e2.mp3", "eating/s-e3.mp3", "eating/s-e4.mp3"})
        EXPECT_EQ(framesOf(file).size(), 1u) << file;
}

}  // namespace
}  // namespace framework_test
