// AudioEngine: shared bookkeeping and reporting in front of the back ends.
#include "engine/services/audio/audio_engine.h"

#include <algorithm>
#include <cmath>

namespace engine {

AudioEngine::AudioEngine(AudioPathResolver resolver) : m_resolver(std::move(resolver)) {
    static uint64_t s_lastSerial = 0;
    // Incrementing first gives the first engine 1, which leaves 0 free to mean no engine.
    m_serial = ++s_lastSerial;
}

void AudioEngine::playMusic(const std::string& file) {
    report({AudioEvent::Kind::MusicPlay, file, true, 0, 0.0f});
    // The result of startMusic is dropped, so the observer has seen the call even when the file
    // does not open.
    startMusic(file, m_resolver ? m_resolver(file) : file);
}

void AudioEngine::stopMusic() {
    report({AudioEvent::Kind::MusicStop, {}, false, 0, 0.0f});
    haltMusic();
}

void AudioEngine::setMusicVolume(float volume) {
    // NaN reads as silence rather than passing through the clamp unchanged.
    m_musicVolume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    // Observer and back end get the stored value: 1.7 is kept, reported and applied as 1.0.
    report({AudioEvent::Kind::MusicVolume, {}, false, 0, m_musicVolume});
    applyMusicVolume(m_musicVolume);
}

EffectId AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    EffectId id = ++m_lastId;
    report({AudioEvent::Kind::Effect, file, loop, id, 0.0f});
    startEffect(id, file, m_resolver ? m_resolver(file) : file, loop, pitch, pan, gain);
    return id;
}

void AudioEngine::stopEffect(EffectId id) {
    report({AudioEvent::Kind::EffectStop, {}, false, id, 0.0f});
    // Stopping 0 is still reported, but does not reach the back end.
    if (id != 0) haltEffect(id);
}

void AudioEngine::stopAllEffects() {
    report({AudioEvent::Kind::EffectStopAll, {}, false, 0, 0.0f});
    haltAllEffects();
}

const ClipInfo& AudioEngine::clipInfo(const std::string& file) {
    auto it = m_clips.find(file);
    // Entries are never replaced or erased, and unordered_map keeps references valid when it
    // grows, so the returned reference lasts as long as the engine.
    if (it == m_clips.end()) it = m_clips.emplace(file, ClipInfo::fromFile(m_resolver ? m_resolver(file) : file)).first;
    return it->second;
}

void AudioEngine::report(const AudioEvent& event) const {
    // Calling an empty std::function would throw, so having no observer is checked for here.
    if (m_observer) m_observer(event);
}

}  // namespace engine
