// The audio facade's mute rules: each switch read afresh at every call, effects and music apart.
#include <gtest/gtest.h>

#include "settings/settings_keys.h"
#include "test_screen.h"

namespace framework_test {
namespace {

using testing_support::GameHarness;

// Checks how two stored switches gate the calls made through Music, using a harness whose silent
// audio engine records what reaches it. The parameterised test starts music first, then sets both
// switches, clears the record and repeats the requests, so the later results depend on the
// switches alone. The delay test steps the harness frame by frame around the moment a delay runs
// out. The last test drives a third switch through a TestScreen and watches the music volume,
// while effects still play.
struct MuteCase {
    const char* name;
    bool musicMuted;
    bool effectsMuted;
};

class MuteRulesTest : public ::testing::TestWithParam<MuteCase> {
protected:
    GameHarness harness;
    Music music;
};

TEST_P(MuteRulesTest, EachSwitchGatesOnlyItsOwnRequests) {
    const MuteCase& c = GetParam();
    // Music already playing before the switches are set keeps playing at its volume when muted.
    music.playbackGroundMusic("bg.mp3");
    harness.writeFile("bg.mp3", "not really audio");  // openable, so the silent engine counts it playing
    music.playbackGroundMusic("bg.mp3");
    music.setbackGroundMusicVolume(0.5f);
    ASSERT_TRUE(music.isBackGroundMusicPlaying());
    app::Settings::set(app::kIsMuteOnOff, c.musicMuted);
    app::Settings::set(app::kIsSoundMute, c.effectsMuted);
    // The set-up has already caused a play and a volume change. Without this clearing, the muted
    // branch at the end, which allows no such events, would fail on them.
    harness.clearCaptures();

    music.setbackGroundMusicVolume(1.0f);
    // A muted volume request is dropped, so the 0.5 set before the switch stays; unmuted, the new
    // 1.0 arrives.
    EXPECT_FLOAT_EQ(harness.audio().musicVolume(), c.musicMuted ? 0.5f : 1.0f);
    music.stopbackGroundMusic();
    EXPECT_EQ(music.isBackGroundMusicPlaying(), c.musicMuted);
    music.playbackGroundMusic("bg.mp3");
    // True in every case, for two reasons: muted, the stop above was dropped and the music never
    // ended; unmuted, it ended and this play started it again.
    EXPECT_TRUE(music.isBackGroundMusicPlaying());

    const engine::EffectId id = music.playEffect("selection.mp3", true);
    // A refused effect is reported as id 0, while one that plays gets a nonzero id.
    EXPECT_EQ(id == 0, c.effectsMuted);
    EXPECT_EQ(harness.audio().playedEffects().size(), c.effectsMuted ? 0u : 1u);
    music.stopEffect(id);  // 0 is harmless
    music.stopAllEffect();
    // Stopping reaches the audio engine whatever the switches say.
    bool stoppedAll = false;
    for (const auto& event : harness.audioEvents()) stoppedAll |= event.kind == engine::AudioEvent::Kind::EffectStopAll;
    EXPECT_TRUE(stoppedAll);
    EXPECT_FALSE(harness.audio().isEffectPlaying(id));
    if (!c.musicMuted) {
        bool musicCalls = false;
        for (const auto& event : harness.audioEvents())
            musicCalls |= event.kind == engine::AudioEvent::Kind::MusicStop || event.kind == engine::AudioEvent::Kind::MusicPlay;
        EXPECT_TRUE(musicCalls);
    } else {
        for (const auto& event : harness.audioEvents()) {
            EXPECT_NE(event.kind, engine::AudioEvent::Kind::MusicPlay);
            EXPECT_NE(event.kind, engine::AudioEvent::Kind::MusicStop);
            EXPECT_NE(event.kind, engine::AudioEvent::Kind::MusicVolume);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Switches, MuteRulesTest,
                         ::testing::Values(MuteCase{"NothingMuted", false, false}, MuteCase{"MusicMuted", true, false},
                                           MuteCase{"EffectsMuted", false, true}, MuteCase{"BothMuted", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

class DelayedEffectTest : public ::testing::Test {
protected:
    GameHarness harness;
};

TEST_F(DelayedEffectTest, TheSwitchIsReadWhenTheDelayEndsAndARemovedLayerPlaysNothing) {
    RunningScreen running(harness);
    Music music;
    app::Settings::set(app::kIsSoundMute, true);
    music.playEffectWithDelay("repair/drill.mp3", 0.5f, running.screen);
    // At 30 frames a second 0.5 s is 15 frames, so these 14 steps end one frame short and the step
    // after the unmuting is the one that plays.
    harness.step(GameHarness::framesFor(0.5f) - 1);
    app::Settings::set(app::kIsSoundMute, false);  // unmuted before the delay ends: it plays
    EXPECT_TRUE(harness.playedEffectFiles().empty());
    harness.step();
    EXPECT_EQ(harness.playedEffectFiles(), std::vector<std::string>{"repair/drill.mp3"});

    music.playEffectWithDelay("repair/drill.mp3", 0.5f, running.screen);
    app::Settings::set(app::kIsSoundMute, true);  // muted when it ends: nothing
    harness.advance(1.0f);
    // Still the one effect from the first round; the count is never cleared between rounds.
    EXPECT_EQ(harness.playedEffectFiles().size(), 1u);

    app::Settings::set(app::kIsSoundMute, false);
    auto child = engine::Node::create();
    running.screen->addChild(child);
    music.playEffectWithDelay("late.mp3", 0.3f, child);
    harness.step(2);
    // Two frames in, the 0.3 s delay is still pending. The local pointer keeps the child alive, so
    // it is leaving the screen, not being destroyed, that stops the effect.
    child->removeFromParent();
    harness.advance(1.0f);
    EXPECT_EQ(harness.playedEffectFiles().size(), 1u);
}

TEST_F(DelayedEffectTest, SoundSwitchDrivesOnlyTheMusicVolume) {
    // Must come before the screen is created, because construction reads this key and sets the
    // music volume from it.
    app::Settings::set(app::kSound, false);
    auto screen = TestScreen::create();
    EXPECT_FLOAT_EQ(harness.audio().musicVolume(), 0.0f);
    EXPECT_FALSE(harness.audio().isMusicPlaying());
    EXPECT_NE(screen->playEffect("selection.mp3", false), 0u);
    screen->toggleSound();  // switched on elsewhere: louder, but no music starts
    EXPECT_FLOAT_EQ(harness.audio().musicVolume(), 1.0f);
    EXPECT_FALSE(harness.audio().isMusicPlaying());
}

}  // namespace
}  // namespace framework_test
