// AudioEngine: the game's sound interface: one background music track and any number of effects.
// The base class keeps what both back ends share (effect identifiers, music volume, the observer,
// name-to-path resolution) and reports every call before handing it to the back end. Back ends:
// MixerAudioEngine (SDL2_mixer) and SilentAudioEngine (headless bookkeeping). Main thread only.
//
// Effect identifiers are unique within a run: they start at 1 and are never 0. A file that cannot
// be opened is logged and still gets a fresh identifier, one that stops nothing. Stopping 0 or an
// unknown identifier does nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

#include "engine/services/audio/clip_info.h"

namespace engine {

using AudioPathResolver = std::function<std::string(const std::string& name)>;
using EffectId = uint32_t;

// One reported call (the trace's `effect`, `effect_stop` and `music` events).
struct AudioEvent {
    enum class Kind { Effect, EffectStop, EffectStopAll, MusicPlay, MusicStop, MusicVolume };
    Kind kind = Kind::Effect;
    std::string file;     // Effect, MusicPlay: the name as the game gave it
    bool loop = false;    // Effect
    EffectId id = 0;      // Effect, EffectStop
    float volume = 0.0f;  // MusicVolume, after clamping
};

class AudioEngine {
public:
    using Observer = std::function<void(const AudioEvent&)>;

    virtual ~AudioEngine() = default;
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // Starts `file` looping, replacing any music. The track stays loaded after stopMusic().
    void playMusic(const std::string& file);
    void stopMusic();
    // Clamped to [0, 1].
    void setMusicVolume(float volume);
    float musicVolume() const { return m_musicVolume; }
    virtual bool isMusicPlaying() const = 0;

    // pitch (1 = as recorded), pan (-1 left .. 1 right) and gain (0 .. 1) are accepted by both back
    // ends; see each back end for what it does with them.
    EffectId playEffect(const std::string& file, bool loop, float pitch = 1.0f, float pan = 0.0f, float gain = 1.0f);
    void stopEffect(EffectId id);
    void stopAllEffects();

    void setObserver(Observer observer) { m_observer = std::move(observer); }

    // What the file the game names says of itself (length, kind comment), read once per name
    // through the same look-up as playEffect, the same in every back end.
    const ClipInfo& clipInfo(const std::string& file);
    // Tells one engine from another installed later (none has 0), for state kept beside it.
    uint64_t serial() const { return m_serial; }

protected:
    // An empty resolver uses names as paths.
    explicit AudioEngine(AudioPathResolver resolver);

    // Each returns false (after logging) when the file could not be opened.
    virtual bool startMusic(const std::string& file, const std::string& path) = 0;
    virtual void haltMusic() = 0;
    virtual void applyMusicVolume(float volume) = 0;
    virtual bool startEffect(EffectId id, const std::string& file, const std::string& path, bool loop, float pitch,
                             float pan, float gain) = 0;
    virtual void haltEffect(EffectId id) = 0;
    virtual void haltAllEffects() = 0;

private:
    void report(const AudioEvent& event) const;

    AudioPathResolver m_resolver;
    Observer m_observer;
    EffectId m_lastId = 0;
    std::unordered_map<std::string, ClipInfo> m_clips;
    uint64_t m_serial = 0;
    float m_musicVolume = 1.0f;
};

}  // namespace engine
