// MixerAudioEngine: SDL2_mixer device, music stream and cached effect chunks. The mixer library
// (and its decoders' whole stack) is loaded when a real back end is first asked for, so a headless
// run, which plays nothing, never loads it.
//
// SDL works out the processor's features (SSE2 and the like) once, on first use, without a lock;
// two threads doing it at once can leave it believing the processor has none, for the rest of the
// process. Its audio converters are then never chosen, and every effect whose samples need
// converting to the device's format (all of the game's MP3s: mono, 22,050 Hz) fails to decode,
// which the mixer reports as "Unrecognized audio format". The texture decoders' worker threads were
// the first to ask, several at once; the decode pool settles it before they start
// (engine/render/texture.cpp), and create() checks at the start that the effects can be converted.
#include "engine/services/audio/mixer_audio_engine.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>

#include "engine/base/log.h"

namespace engine {
namespace {
constexpr const char* kMixerAudioTag = "Audio";
constexpr int kWantedDecoders = MIX_INIT_MP3 | MIX_INIT_OGG;
constexpr int kEffectRate = 22050;  // the asset generator's (tools/assetgen/sounds.py)

int mixVolume(float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f); }

// The mixer's functions that the back end calls, found in the library at run time.
#define SLS_MIXER_FUNCTIONS(X)                                                                        \
    X(Mix_Init) X(Mix_Quit) X(Mix_OpenAudio) X(Mix_CloseAudio) X(Mix_AllocateChannels) X(Mix_HaltChannel) \
    X(Mix_HaltMusic) X(Mix_FreeMusic) X(Mix_FreeChunk) X(Mix_PlayingMusic) X(Mix_PausedMusic)          \
    X(Mix_LoadMUS) X(Mix_VolumeMusic) X(Mix_PlayMusic) X(Mix_LoadWAV_RW) X(Mix_PlayChannel) X(Mix_Volume) \
    X(Mix_SetPanning) X(Mix_Playing) X(Mix_QuerySpec)

struct MixerLibrary {
// decltype takes only the type from the SDL_mixer header and does not use the function, so no
// link-time dependency on the library arises.
#define SLS_MIXER_POINTER(name) decltype(&::name) name = nullptr;
    SLS_MIXER_FUNCTIONS(SLS_MIXER_POINTER)
#undef SLS_MIXER_POINTER
    bool loaded = false;
};

MixerLibrary g_mixer;

const MixerLibrary& mixer() { return g_mixer; }

// Loads the library once for the process (it stays loaded); false, with the reason, when it cannot.
bool loadMixer(std::string& why) {
    if (g_mixer.loaded) return true;
    void* library = dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* error = dlerror();
        why = error ? error : "not found";
        return false;
    }
    MixerLibrary found;
#define SLS_MIXER_LOOKUP(name)                                                   \
    found.name = reinterpret_cast<decltype(&::name)>(dlsym(library, #name));     \
    if (!found.name) {                                                           \
        why = "no " #name;                                                       \
        return false;                                                            \
    }
    SLS_MIXER_FUNCTIONS(SLS_MIXER_LOOKUP)
#undef SLS_MIXER_LOOKUP
    found.loaded = true;
    g_mixer = found;
    return true;
}

// False, with the reason, when SDL cannot convert what the MP3 decoder gives (16-bit mono at the
// effects' rate) to the opened device's format: no MP3 effect would load then.
bool canConvertEffects(std::string& why) {
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (mixer().Mix_QuerySpec(&rate, &format, &channels) == 0) {
        why = Mix_GetError();
        return false;
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, kEffectRate, format, Uint8(channels), rate) < 0) {
        why = SDL_GetError();
        return false;
    }
    return true;
}
}  // namespace

std::unique_ptr<MixerAudioEngine> MixerAudioEngine::create(AudioPathResolver resolver) {
    std::string why;
    if (!loadMixer(why)) {
        Log::warning(kMixerAudioTag, "cannot load the audio mixer: %s", why.c_str());
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::error(kMixerAudioTag, "cannot start audio: %s", SDL_GetError());
        return nullptr;
    }
    // Only what is missing is logged: a window run's trace stays the one its headless replay writes.
    const int decoders = mixer().Mix_Init(kWantedDecoders);
    if ((decoders & MIX_INIT_MP3) == 0)
        Log::error(kMixerAudioTag, "the audio mixer has no MP3 decoder (%s): effects and music will be silent",
                   Mix_GetError());
    if (mixer().Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::error(kMixerAudioTag, "cannot open the audio device: %s", Mix_GetError());
        mixer().Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    if (!canConvertEffects(why))
        Log::error(kMixerAudioTag, "cannot convert sound to the audio device's format (%s): effects will be silent",
                   why.c_str());
    mixer().Mix_AllocateChannels(kChannels);
    return std::unique_ptr<MixerAudioEngine>(new MixerAudioEngine(std::move(resolver)));
}

MixerAudioEngine::MixerAudioEngine(AudioPathResolver resolver)
    : AudioEngine(std::move(resolver)), m_channelIds(kChannels, 0) {}

MixerAudioEngine::~MixerAudioEngine() {
    // Channels and music stop first, since a playing channel still reads its chunk. The chunks and
    // the track are then freed while the device is open, before the mixer and SDL audio shut down.
    mixer().Mix_HaltChannel(-1);
    mixer().Mix_HaltMusic();
    if (m_music) mixer().Mix_FreeMusic(m_music);
    for (auto& entry : m_chunks) mixer().Mix_FreeChunk(entry.second);
    mixer().Mix_CloseAudio();
    mixer().Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// A paused track still counts as playing for Mix_PlayingMusic(), hence the second test. m_music
// alone says little, as it stays set after haltMusic().
bool MixerAudioEngine::isMusicPlaying() const { return m_music && mixer().Mix_PlayingMusic() != 0 && mixer().Mix_PausedMusic() == 0; }

bool MixerAudioEngine::startMusic(const std::string& file, const std::string& path) {
    mixer().Mix_HaltMusic();
    Mix_Music* music = mixer().Mix_LoadMUS(path.c_str());
    if (!music) {
        Log::warning(kMixerAudioTag, "cannot open music %s (%s): %s", file.c_str(), path.c_str(), Mix_GetError());
        return false;
    }
    if (m_music) mixer().Mix_FreeMusic(m_music);
    m_music = music;
    mixer().Mix_VolumeMusic(mixVolume(musicVolume()));
    if (mixer().Mix_PlayMusic(m_music, -1) != 0) {
        Log::error(kMixerAudioTag, "cannot play music %s: %s", file.c_str(), Mix_GetError());
        return false;
    }
    return true;
}

void MixerAudioEngine::haltMusic() { mixer().Mix_HaltMusic(); }

void MixerAudioEngine::applyMusicVolume(float volume) { mixer().Mix_VolumeMusic(mixVolume(volume)); }

bool MixerAudioEngine::startEffect(EffectId id, const std::string& file, const std::string& path, bool loop,
                                   float /*pitch*/, float pan, float gain) {
    auto it = m_chunks.find(path);
    if (it == m_chunks.end()) {
        // The file is ours to close: the mixer leaves it open when no decoder of its kind is loaded,
        // and each play of a missing effect comes here again.
        SDL_RWops* source = SDL_RWFromFile(path.c_str(), "rb");
        Mix_Chunk* chunk = source ? mixer().Mix_LoadWAV_RW(source, 0) : nullptr;
        if (source) SDL_RWclose(source);
        if (!chunk) {
            // Not cached: the file may appear later (a download), so each play tries again.
            Log::warning(kMixerAudioTag, "cannot open effect %s (%s): %s", file.c_str(), path.c_str(), Mix_GetError());
            return false;
        }
        it = m_chunks.emplace(path, chunk).first;
    }
    int channel = mixer().Mix_PlayChannel(-1, it->second, loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels) {
        Log::error(kMixerAudioTag, "cannot play effect %s: %s", file.c_str(), Mix_GetError());
        return false;
    }
    m_channelIds[static_cast<size_t>(channel)] = id;
    mixer().Mix_Volume(channel, mixVolume(gain));
    float p = std::clamp(pan, -1.0f, 1.0f);
    auto left = static_cast<Uint8>(255.0f * (p > 0.0f ? 1.0f - p : 1.0f));
    auto right = static_cast<Uint8>(255.0f * (p < 0.0f ? 1.0f + p : 1.0f));
    mixer().Mix_SetPanning(channel, left, right);
    return true;
}

int MixerAudioEngine::channelOf(EffectId id) const {
    auto it = std::find(m_channelIds.begin(), m_channelIds.end(), id);
    return it == m_channelIds.end() ? -1 : static_cast<int>(it - m_channelIds.begin());
}

bool MixerAudioEngine::isEffectPlaying(EffectId id) const {
    // Zero is screened out because channelOf(0) would return a channel that has no effect
    // recorded.
    int channel = id == 0 ? -1 : channelOf(id);
    // The slot keeps its identifier after the sound ends, so the mixer has to say whether the
    // channel is still active.
    return channel >= 0 && mixer().Mix_Playing(channel) != 0;
}

void MixerAudioEngine::haltEffect(EffectId id) {
    int channel = channelOf(id);
    if (channel < 0) return;
    mixer().Mix_HaltChannel(channel);
    m_channelIds[static_cast<size_t>(channel)] = 0;
}

void MixerAudioEngine::haltAllEffects() {
    // Here -1 means every channel. Music is not played on a channel, so it carries on.
    mixer().Mix_HaltChannel(-1);
    std::fill(m_channelIds.begin(), m_channelIds.end(), 0);
}

}  // namespace engine
