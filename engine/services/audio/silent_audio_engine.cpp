// SilentAudioEngine: bookkeeping only; files are opened just to tell whether they could be played.
#include "engine/services/audio/silent_audio_engine.h"

#include <cstdio>

#include "engine/base/log.h"

namespace engine {
namespace {
// Each start request opens and closes its file, and the outcome decides the state that the queries
// read: a flag and a name for music, a map of looping effects and a bounded record of effect
// requests.
constexpr const char* kSilentAudioTag = "Audio";

bool canOpen(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::fclose(f);
    return true;
}
}  // namespace

SilentAudioEngine::SilentAudioEngine(AudioPathResolver resolver) : AudioEngine(std::move(resolver)) {}

std::vector<EffectId> SilentAudioEngine::playingEffects() const {
    std::vector<EffectId> ids;
    for (const auto& entry : m_looping) ids.push_back(entry.first);
    return ids;
}

bool SilentAudioEngine::startMusic(const std::string& file, const std::string& path) {
    if (!canOpen(path)) {
        Log::warning(kSilentAudioTag, "cannot open music %s (%s)", file.c_str(), path.c_str());
        // A failed start also ends the track before it, though m_musicFile keeps that older name.
        m_musicPlaying = false;
        return false;
    }
    m_musicFile = file;
    m_musicPlaying = true;
    return true;
}

bool SilentAudioEngine::startEffect(EffectId id, const std::string& file, const std::string& path, bool loop,
                                    float pitch, float pan, float gain) {
    bool opened = canOpen(path);
    // Dropping the oldest before the push holds the limit: 256 entries become 255, then 256 again.
    // Requests whose file did not open are recorded too.
    if (m_played.size() == kPlayedEffectsKept) m_played.pop_front();
    m_played.push_back({id, file, loop, opened, pitch, pan, gain});
    if (!opened) {
        Log::warning(kSilentAudioTag, "cannot open effect %s (%s)", file.c_str(), path.c_str());
        return false;
    }
    if (loop) m_looping.emplace(id, file);
    return true;
}

}  // namespace engine
