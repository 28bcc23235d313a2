// Music: the one door through which the game plays sound. It forwards to the process-wide audio
// engine after two stored mute switches: "isMuteOnOff" silences every background-music request,
// "isSoundMute" every effect request. Both are read afresh on every call. The facade has no state
// of its own, so any instance behaves like any other; voices (files tagged as such) go through the
// process-wide VoiceChannel, which lets one voice speak at a time. Without an installed audio
// engine every call is a no-op (and playEffect answers 0).
// Depends on: engine/services (audio engine), framework/voice_channel.h, settings/settings_keys.h,
// engine/actions (the delayed effect).
#pragma once

#include <string>

#include "engine/services/audio/audio_engine.h"

namespace engine {
class Node;
}

class Music {
public:
    // Background music: all three are skipped while "isMuteOnOff" is true.
    void playbackGroundMusic(const std::string& file);
    void stopbackGroundMusic();
    void setbackGroundMusicVolume(float volume);
    bool isBackGroundMusicPlaying() const;

    // Starts the effect at pitch 1, pan 0, gain 1. While "isSoundMute" is true nothing plays and
    // the answer is 0 (stopping 0 is harmless). A voice played once keeps the voice rule: it may
    // wait for the voice speaking now, and then the answer is 0 too.
    engine::EffectId playEffect(const std::string& file, bool loop);
    // The girls' idle chatter: a voice that is skipped while another voice speaks or waits, and
    // that any other voice cuts short. Muted like an effect.
    engine::EffectId playChatter(const std::string& file);
    void stopEffect(engine::EffectId id);
    // Always reaches the audio engine, muted or not; waiting voices are dropped too.
    void stopAllEffect();
    // Runs on `layer` a delay followed by playEffect(file, false); the mute rule applies when the
    // delay ends. Nothing plays if the layer's actions stop first.
    void playEffectWithDelay(const std::string& file, float delay, engine::Node* layer);
};
