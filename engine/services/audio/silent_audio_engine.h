// SilentAudioEngine: the headless back end. Plays nothing but keeps the same bookkeeping as the real
// one, so tests and the trace can ask what would be audible. Depends on audio_engine.h only.
//
// Rules (deterministic, no clock):
// - A file counts as openable when its resolved path can be opened for reading.
// - Music is audible from playMusic() of an openable file until stopMusic() or a play of a file
//   that cannot be opened (which, like the real back end, leaves no music playing).
// - A looping effect is playing until it is stopped. A non-looping effect is only recorded as
//   played (playedEffects()); it never counts as playing, as if it ended at once.
// - The record of played effects keeps the latest kPlayedEffectsKept calls, so a long run's memory
//   stays flat (the trace, through the observer, hears every call).
#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <vector>

#include "engine/services/audio/audio_engine.h"

namespace engine {

class SilentAudioEngine : public AudioEngine {
public:
    struct PlayedEffect {
        EffectId id = 0;
        std::string file;
        bool loop = false;
        bool opened = false;
        float pitch = 1.0f;
        float pan = 0.0f;
        float gain = 1.0f;
    };

    static constexpr size_t kPlayedEffectsKept = 256;

    explicit SilentAudioEngine(AudioPathResolver resolver = {});

    bool isMusicPlaying() const override { return m_musicPlaying; }
    // The music track last loaded (kept after stopMusic()); empty when none is.
    const std::string& musicFile() const { return m_musicFile; }

    bool isEffectPlaying(EffectId id) const { return m_looping.count(id) != 0; }
    // Identifiers of the looping effects now playing, in increasing order.
    std::vector<EffectId> playingEffects() const;
    // The latest playEffect() calls of the run (at most kPlayedEffectsKept), oldest first.
    const std::deque<PlayedEffect>& playedEffects() const { return m_played; }

protected:
    bool startMusic(const std::string& file, const std::string& path) override;
    void haltMusic() override { m_musicPlaying = false; }
    void applyMusicVolume(float) override {}
    bool startEffect(EffectId id, const std::string& file, const std::string& path, bool loop, float pitch, float pan,
                     float gain) override;
    void haltEffect(EffectId id) override { m_looping.erase(id); }
    void haltAllEffects() override { m_looping.clear(); }

private:
    std::string m_musicFile;
    bool m_musicPlaying = false;
    std::map<EffectId, std::string> m_looping;
    std::deque<PlayedEffect> m_played;
};

}  // namespace engine
