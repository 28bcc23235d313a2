// MixerAudioEngine: the real back end over SDL2_mixer. Opens the audio device on create() and
// closes it on destruction, so at most one exists at a time. Effects are decoded once and cached by
// path for the run; music is streamed. Depends on SDL2 and SDL2_mixer (only inside the source, and
// loaded at run time: create() is the first thing that needs it).
//
// pitch is accepted and ignored (the mixer has no pitch shift); pan sets the channel's left/right
// balance; gain sets the channel volume.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/services/audio/audio_engine.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

class MixerAudioEngine : public AudioEngine {
public:
    static constexpr int kChannels = 32;

    // Null (after a log line) when the audio device cannot be opened.
    static std::unique_ptr<MixerAudioEngine> create(AudioPathResolver resolver);
    ~MixerAudioEngine() override;

    bool isMusicPlaying() const override;
    // True while the effect is still sounding on its channel.
    bool isEffectPlaying(EffectId id) const;

protected:
    bool startMusic(const std::string& file, const std::string& path) override;
    void haltMusic() override;
    void applyMusicVolume(float volume) override;
    bool startEffect(EffectId id, const std::string& file, const std::string& path, bool loop, float pitch, float pan,
                     float gain) override;
    void haltEffect(EffectId id) override;
    void haltAllEffects() override;

private:
    explicit MixerAudioEngine(AudioPathResolver resolver);
    int channelOf(EffectId id) const;

    Mix_Music* m_music = nullptr;
    std::map<std::string, Mix_Chunk*> m_chunks;
    // The effect last started on each channel; a finished channel keeps its id until reused, so a
    // stale id never halts a newer effect.
    std::vector<EffectId> m_channelIds;
};

}  // namespace engine
