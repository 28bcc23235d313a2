// MixerAudioEngine: SDL2_mixer device, music stream and cached effect chunks.
#include "engine/services/audio/mixer_audio_engine.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "engine/base/log.h"

namespace engine {
namespace {
constexpr const char* kTag = "Audio";

int mixVolume(float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f); }
}  // namespace

std::unique_ptr<MixerAudioEngine> MixerAudioEngine::create(AudioPathResolver resolver) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::error(kTag, "cannot start audio: %s", SDL_GetError());
        return nullptr;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::error(kTag, "cannot open the audio device: %s", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    return std::unique_ptr<MixerAudioEngine>(new MixerAudioEngine(std::move(resolver)));
}

MixerAudioEngine::MixerAudioEngine(AudioPathResolver resolver)
    : AudioEngine(std::move(resolver)), m_channelIds(kChannels, 0) {}

MixerAudioEngine::~MixerAudioEngine() {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (m_music) Mix_FreeMusic(m_music);
    for (auto& entry : m_chunks) Mix_FreeChunk(entry.second);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool MixerAudioEngine::isMusicPlaying() const { return m_music && Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0; }

bool MixerAudioEngine::startMusic(const std::string& file, const std::string& path) {
    Mix_HaltMusic();
    Mix_Music* music = Mix_LoadMUS(path.c_str());
    if (!music) {
        Log::warning(kTag, "cannot open music %s (%s): %s", file.c_str(), path.c_str(), Mix_GetError());
        return false;
    }
    if (m_music) Mix_FreeMusic(m_music);
    m_music = music;
    Mix_VolumeMusic(mixVolume(musicVolume()));
    if (Mix_PlayMusic(m_music, -1) != 0) {
        Log::error(kTag, "cannot play music %s: %s", file.c_str(), Mix_GetError());
        return false;
    }
    return true;
}

void MixerAudioEngine::haltMusic() { Mix_HaltMusic(); }

void MixerAudioEngine::applyMusicVolume(float volume) { Mix_VolumeMusic(mixVolume(volume)); }

bool MixerAudioEngine::startEffect(EffectId id, const std::string& file, const std::string& path, bool loop,
                                   float /*pitch*/, float pan, float gain) {
    auto it = m_chunks.find(path);
    if (it == m_chunks.end()) {
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        if (!chunk) {
            // Not cached: the file may appear later (a download), so each play tries again.
            Log::warning(kTag, "cannot open effect %s (%s): %s", file.c_str(), path.c_str(), Mix_GetError());
            return false;
        }
        it = m_chunks.emplace(path, chunk).first;
    }
    int channel = Mix_PlayChannel(-1, it->second, loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels) {
        Log::error(kTag, "cannot play effect %s: %s", file.c_str(), Mix_GetError());
        return false;
    }
    m_channelIds[static_cast<size_t>(channel)] = id;
    Mix_Volume(channel, mixVolume(gain));
    float p = std::clamp(pan, -1.0f, 1.0f);
    auto left = static_cast<Uint8>(255.0f * (p > 0.0f ? 1.0f - p : 1.0f));
    auto right = static_cast<Uint8>(255.0f * (p < 0.0f ? 1.0f + p : 1.0f));
    Mix_SetPanning(channel, left, right);
    return true;
}

int MixerAudioEngine::channelOf(EffectId id) const {
    auto it = std::find(m_channelIds.begin(), m_channelIds.end(), id);
    return it == m_channelIds.end() ? -1 : static_cast<int>(it - m_channelIds.begin());
}

bool MixerAudioEngine::isEffectPlaying(EffectId id) const {
    int channel = id == 0 ? -1 : channelOf(id);
    return channel >= 0 && Mix_Playing(channel) != 0;
}

void MixerAudioEngine::haltEffect(EffectId id) {
    int channel = channelOf(id);
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    m_channelIds[static_cast<size_t>(channel)] = 0;
}

void MixerAudioEngine::haltAllEffects() {
    Mix_HaltChannel(-1);
    std::fill(m_channelIds.begin(), m_channelIds.end(), 0);
}

}  // namespace engine
