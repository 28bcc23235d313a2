// Music: the one door through which the game plays sound. It forwards to the process-wide audio
// engine after two stored mute switches: "isMuteOnOff" silences every background-music request,
// "isSoundMute" every effect request. Both are read afresh on every call; the facade has no state,
// so any instance behaves like any other. Without an installed audio engine every call is a no-op
// (and playEffect answers 0).
// Depends on: engine/services (audio engine), settings/settings_keys.h, engine/actions (the delayed effect).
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
    // the answer is 0 (stopping 0 is harmless).
    engine::EffectId playEffect(const std::string& file, bool loop);
    void stopEffect(engine::EffectId id);
    // Always reaches the audio engine, muted or not.
    void stopAllEffect();
    // Runs on `layer` a delay followed by playEffect(file, false); the mute rule applies when the
    // delay ends. Nothing plays if the layer's actions stop first.
    void playEffectWithDelay(const std::string& file, float delay, engine::Node* layer);
};
