// Audio: the silent back end's bookkeeping (what is audible, identifiers, reports), a smoke test
// of the SDL2_mixer back end on SDL's dummy audio driver with a committed MP3, and that back end
// with its MP3 decoder turned off.
#include <gtest/gtest.h>
#include <stdlib.h>

#include "engine/services/audio/mixer_audio_engine.h"
#include "engine/services/audio/silent_audio_engine.h"
#include "engine/services/log_capture.h"

namespace engine {
namespace {

// Wrapping the macro in std::string lets + join it to the literal, and the closing slash lets
// resolveInData append a bare file name.
const std::string kData = std::string(SLS_SOURCE_DIR) + "/tests/engine/services/data/";

// Joins without looking at the disk, so "missing.mp3" also resolves to a path; the engine under
// test has to find out for itself that nothing can be opened there.
std::string resolveInData(const std::string& name) { return kData + name; }

// The log capture is declared before the engine, so it is built first and destroyed last and spans
// the engine's whole life.
class SilentAudioTest : public ::testing::Test {
protected:
    SilentAudioTest() {
        m_audio.setObserver([this](const AudioEvent& e) { m_events.push_back(e); });
    }
    test::LogCapture m_log;
    SilentAudioEngine m_audio{resolveInData};
    std::vector<AudioEvent> m_events;
};

TEST_F(SilentAudioTest, EffectsAreTrackedUntilStoppedAndIdentifiersStayUnique) {
    EffectId loopA = m_audio.playEffect("tone.mp3", true);
    // Pitch, pan and gain get three different values, so swapped arguments would show below. All
    // three are exact in binary floating point, which makes plain equality valid.
    EffectId once = m_audio.playEffect("tone.mp3", false, 1.5f, -0.5f, 0.25f);
    EffectId loopB = m_audio.playEffect("tone.mp3", true);
    EXPECT_EQ(loopA, 1u);
    EXPECT_EQ(once, 2u);
    EXPECT_EQ(loopB, 3u);
    EXPECT_EQ(m_audio.playingEffects(), (std::vector<EffectId>{loopA, loopB}));
    EXPECT_FALSE(m_audio.isEffectPlaying(once));  // non-looping effects are recorded, never playing
    ASSERT_EQ(m_audio.playedEffects().size(), 3u);
    EXPECT_EQ(m_audio.playedEffects()[1].pitch, 1.5f);
    EXPECT_EQ(m_audio.playedEffects()[1].pan, -0.5f);
    EXPECT_EQ(m_audio.playedEffects()[1].gain, 0.25f);

    // One live identifier, then zero, one never handed out, and one already stopped. The last
    // three must change nothing, so loopB alone remains, and the empty log at the end shows that
    // they are not complained about either.
    m_audio.stopEffect(loopA);
    m_audio.stopEffect(0);
    m_audio.stopEffect(999);
    m_audio.stopEffect(loopA);
    EXPECT_EQ(m_audio.playingEffects(), (std::vector<EffectId>{loopB}));

    m_audio.stopAllEffects();
    EXPECT_TRUE(m_audio.playingEffects().empty());
    // Identifiers are not reused after a stop-all.
    EXPECT_EQ(m_audio.playEffect("tone.mp3", true), 4u);
    EXPECT_TRUE(m_log.lines().empty());
}


// A long run plays effects without end: the record keeps the latest calls, identifiers keep
// counting, and looping effects stay tracked however old they are.
TEST_F(SilentAudioTest, TheRecordOfPlayedEffectsKeepsOnlyTheLatest) {
    const EffectId loop = m_audio.playEffect("tone.mp3", true);
    // The looping effect is call 1 and the loop below adds total - 1 more, so the last identifier
    // equals total, ten calls beyond what the record can hold.
    const size_t total = SilentAudioEngine::kPlayedEffectsKept + 10;
    EffectId last = 0;
    for (size_t i = 1; i < total; ++i) last = m_audio.playEffect("tone.mp3", false);
    EXPECT_EQ(last, EffectId(total));
    ASSERT_EQ(m_audio.playedEffects().size(), SilentAudioEngine::kPlayedEffectsKept);
    EXPECT_EQ(m_audio.playedEffects().back().id, last);
    // With N entries kept, the calls run from 1 to N + 10 and the record spans 11 to N + 10, which
    // is N entries: the oldest ten are gone, the looping effect among them.
    EXPECT_EQ(m_audio.playedEffects().front().id, last - SilentAudioEngine::kPlayedEffectsKept + 1);
    // Its entry has left the record, so this holds only if what is playing is tracked apart from
    // what was played.
    EXPECT_TRUE(m_audio.isEffectPlaying(loop));
    EXPECT_EQ(m_events.size(), total) << "the observer hears every call";
}
TEST_F(SilentAudioTest, AnUnopenableEffectIsLoggedAndGetsAFreshIdentifierThatStopsNothing) {
    EffectId playing = m_audio.playEffect("tone.mp3", true);
    // The failed call still uses up a number: playing is 1, missing is 2, and the last call of
    // this test gets 3. A caller can therefore keep and stop the result without checking for
    // failure, and cannot hit another effect by doing so.
    EffectId missing = m_audio.playEffect("missing.mp3", true);
    EXPECT_NE(missing, 0u);
    EXPECT_NE(missing, playing);
    EXPECT_FALSE(m_audio.isEffectPlaying(missing));
    EXPECT_EQ(m_log.countContaining("missing.mp3"), 1);
    m_audio.stopEffect(missing);
    EXPECT_EQ(m_audio.playingEffects(), (std::vector<EffectId>{playing}));
    EXPECT_EQ(m_audio.playEffect("tone.mp3", false), missing + 1);
}

TEST_F(SilentAudioTest, MusicPlaysStopsStaysLoadedAndClampsVolume) {
    EXPECT_FALSE(m_audio.isMusicPlaying());
    m_audio.playMusic("tone.mp3");
    EXPECT_TRUE(m_audio.isMusicPlaying());
    m_audio.stopMusic();
    EXPECT_FALSE(m_audio.isMusicPlaying());
    // Stopping ends playback but does not forget which file was loaded.
    EXPECT_EQ(m_audio.musicFile(), "tone.mp3");

    // Volume is held to 0 to 1: 1.5 becomes 1, -0.5 becomes 0, and 0.4 passes unchanged.
    m_audio.setMusicVolume(1.5f);
    EXPECT_EQ(m_audio.musicVolume(), 1.0f);
    m_audio.setMusicVolume(-0.5f);
    EXPECT_EQ(m_audio.musicVolume(), 0.0f);
    m_audio.setMusicVolume(0.4f);
    EXPECT_EQ(m_audio.musicVolume(), 0.4f);

    // Music is running before the bad file is asked for, so the check shows that a failed start
    // leaves silence rather than the earlier track playing on.
    m_audio.playMusic("tone.mp3");
    m_audio.playMusic("missing.mp3");
    EXPECT_FALSE(m_audio.isMusicPlaying());
    EXPECT_EQ(m_log.countContaining("missing.mp3"), 1);
}

TEST_F(SilentAudioTest, EveryCallIsReportedInOrder) {
    m_audio.playMusic("tone.mp3");
    m_audio.setMusicVolume(2.0f);
    // An effect that cannot be opened is reported like any other, with its loop flag and
    // identifier, and so is the stop of it, although it was never playing.
    EffectId id = m_audio.playEffect("missing.mp3", true);
    m_audio.stopEffect(id);
    m_audio.stopAllEffects();
    m_audio.stopMusic();

    using K = AudioEvent::Kind;
    ASSERT_EQ(m_events.size(), 6u);
    EXPECT_EQ(m_events[0].kind, K::MusicPlay);
    EXPECT_EQ(m_events[0].file, "tone.mp3");
    EXPECT_EQ(m_events[1].kind, K::MusicVolume);
    // The report carries the clamped volume, 1, not the 2 that was passed in.
    EXPECT_EQ(m_events[1].volume, 1.0f);
    EXPECT_EQ(m_events[2].kind, K::Effect);
    EXPECT_EQ(m_events[2].file, "missing.mp3");
    EXPECT_TRUE(m_events[2].loop);
    EXPECT_EQ(m_events[2].id, id);
    EXPECT_EQ(m_events[3].kind, K::EffectStop);
    EXPECT_EQ(m_events[3].id, id);
    EXPECT_EQ(m_events[4].kind, K::EffectStopAll);
    EXPECT_EQ(m_events[5].kind, K::MusicStop);
}

// The driver is chosen through the environment, which SDL reads when audio is initialised, so it
// must be set before the engine is created; the final 1 overwrites a value already set.
TEST(MixerAudioTest, PlaysMusicAndEffectsOnTheDummyDriver) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    test::LogCapture log;
    auto audio = MixerAudioEngine::create(resolveInData);
    ASSERT_NE(audio, nullptr) << (log.lines().empty() ? "" : log.lines().back());

    audio->playMusic("tone.mp3");
    EXPECT_TRUE(audio->isMusicPlaying());
    audio->setMusicVolume(0.5f);
    audio->stopMusic();
    EXPECT_FALSE(audio->isMusicPlaying());

    // Both effects loop, so neither can run out between being started and being queried; a
    // one-shot would make the checks depend on the length of the clip.
    EffectId looping = audio->playEffect("tone.mp3", true, 1.0f, 0.5f, 0.8f);
    EffectId other = audio->playEffect("tone.mp3", true, 1.0f, -1.0f, 1.0f);
    EXPECT_EQ(other, looping + 1);
    EXPECT_TRUE(audio->isEffectPlaying(looping));
    audio->stopEffect(looping);
    EXPECT_FALSE(audio->isEffectPlaying(looping));
    EXPECT_TRUE(audio->isEffectPlaying(other));
    audio->stopEffect(12345);
    audio->stopAllEffects();
    EXPECT_FALSE(audio->isEffectPlaying(other));

    EffectId missing = audio->playEffect("missing.wav", false);
    EXPECT_NE(missing, 0u);
    EXPECT_FALSE(audio->isEffectPlaying(missing));
    EXPECT_EQ(log.countContaining("missing.wav"), 1);
}

// A mixer whose MP3 decoder is missing (turned off here through the mixer's own switch) still
// gives a back end, says once at the start why the game will be silent, and each effect that
// cannot load is reported and left silent, never a crash.
TEST(MixerAudioTest, SaysAtTheStartWhenTheMixerHasNoMp3Decoder) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::setenv("SDL_MIXER_DISABLE_MPG123", "1", 1);  // the mixer reads it at every load, not only at the start
    struct DecoderBack {
        ~DecoderBack() { ::unsetenv("SDL_MIXER_DISABLE_MPG123"); }
    } back;
    test::LogCapture log;
    auto audio = MixerAudioEngine::create(resolveInData);
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(log.countContaining("no MP3 decoder"), 1);

    EffectId id = audio->playEffect("tone.mp3", true);
    EXPECT_NE(id, 0u);
    EXPECT_FALSE(audio->isEffectPlaying(id));
    EXPECT_EQ(log.countContaining("cannot open effect tone.mp3"), 1);
}

}  // namespace
}  // namespace engine
