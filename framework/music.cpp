/*
 * Passes requests for background music and effects to the engine's audio service, and does nothing
 * when there is none. Music and effects have separate mute settings, read afresh at each call that
 * heeds them, so no state is kept here. One-shot voices and chatter go through the shared voice
 * channel, which is also told of stops.
 */
#include "framework/music.h"

#include "engine/actions/call_func.h"
#include "engine/actions/delay_time.h"
#include "engine/actions/sequence.h"
#include "engine/node/node.h"
#include "engine/services/services.h"
#include "framework/voice_channel.h"
#include "settings/settings_keys.h"

namespace {
bool musicMuted() { return app::Settings::get(app::kIsMuteOnOff); }
bool effectsMuted() { return app::Settings::get(app::kIsSoundMute); }
}  // namespace

void Music::playbackGroundMusic(const std::string& file) {
    if (musicMuted() || !engine::Services::hasAudio()) return;
    engine::Services::audio().playMusic(file);
}

void Music::stopbackGroundMusic() {
    if (musicMuted() || !engine::Services::hasAudio()) return;
    engine::Services::audio().stopMusic();
}

void Music::setbackGroundMusicVolume(float volume) {
    if (musicMuted() || !engine::Services::hasAudio()) return;
    engine::Services::audio().setMusicVolume(volume);
}

bool Music::isBackGroundMusicPlaying() const {
    return engine::Services::hasAudio() && engine::Services::audio().isMusicPlaying();
}

// Returns 0 when effects are muted or there is no audio service.
engine::EffectId Music::playEffect(const std::string& file, bool loop) {
    if (effectsMuted() || !engine::Services::hasAudio()) return 0;
    // A looping sound bypasses the voice channel even if its file counts as a voice.
    if (!loop && framework::VoiceChannel::isVoice(file))
        return framework::VoiceChannel::instance().play(file, framework::VoiceChannel::Kind::Voice);
    return engine::Services::audio().playEffect(file, loop, 1.0f, 0.0f, 1.0f);
}

engine::EffectId Music::playChatter(const std::string& file) {
    if (effectsMuted() || !engine::Services::hasAudio()) return 0;
    return framework::VoiceChannel::instance().play(file, framework::VoiceChannel::Kind::Chatter);
}

// Ignores the mute setting, so an effect begun before muting can still be stopped.
void Music::stopEffect(engine::EffectId id) {
    if (!engine::Services::hasAudio()) return;
    engine::Services::audio().stopEffect(id);
    framework::VoiceChannel::instance().effectStopped(id);
}

void Music::stopAllEffect() {
    if (!engine::Services::hasAudio()) return;
    engine::Services::audio().stopAllEffects();
    framework::VoiceChannel::instance().allStopped();
}

// Muting is tested when the delay ends, not when it is scheduled. Stopping the layer's actions
// before then cancels the sound, and its id is not handed back.
void Music::playEffectWithDelay(const std::string& file, float delay, engine::Node* layer) {
    if (!layer) return;
    // The facade is stateless, so the call-back carries its own instance rather than `this`.
    layer->runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                              engine::CallFunc::create([file] { Music().playEffect(file, false); })));
}
