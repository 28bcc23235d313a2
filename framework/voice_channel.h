// VoiceChannel: one voice at a time. Everything the game says (prompts, reactions, start sounds,
// the girls' idle chatter) is one class of sound, and two voices never sound together:
// - a voice asked for while another voice speaks waits and starts in the first frame after that
//   one has ended (two prompts close together are heard one after the other);
// - idle chatter is never started while a voice speaks or waits, and it does not wait: it is
//   skipped;
// - a voice that is not chatter stops chatter that is speaking, and starts at once.
// Effects and music are no voices and mix freely. A voice is a file whose ID3v1 comment is
// "sls:voice", or "sls:voice WHO" (the asset generator tags every sound with its kind, and a voice
// with whose it is); how long it speaks is the
// file's own length (engine ClipInfo), the same in a window and headless, so a trace is the same
// on every run. Waiting voices belong to the screen that asked for them: they are dropped when
// another screen runs, and with every effect when all effects are stopped.
// Time is the director's game time; the waiting voices are started by a global schedule of the
// director's scheduler that exists only while one waits. Main thread only; process-wide, like the
// audio engine it plays through.
// Depends on: engine/services (audio engine, clip info), engine/director (game time, scheduler).
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>

#include "engine/services/audio/audio_engine.h"

namespace engine {
class Scene;
}

namespace framework {

class VoiceChannel {
public:
    enum class Kind { Voice, Chatter };
    static constexpr const char* kVoiceComment = "sls:voice";
    // Voices waiting at once; when one more comes, the one that has waited longest is dropped (logged).
    static constexpr size_t kMaxWaiting = 3;

    static VoiceChannel& instance();

    // Whether `file` is a voice (its tag says so); effects and unreadable files are not.
    static bool isVoice(const std::string& file);
    // Whether an ID3v1 comment is a voice's: "sls:voice" alone or followed by a space and whose.
    static bool isVoiceComment(const std::string& comment);

    // Plays `file` under the rules above through the installed audio engine. The answer is the
    // effect identifier when it started now, 0 when it waits or was skipped.
    engine::EffectId play(const std::string& file, Kind kind);
    // The audio engine stopped one effect, or all of them: the channel forgets them.
    void effectStopped(engine::EffectId id);
    void allStopped();

    // The voice speaking now, if any, and until when (game seconds).
    struct Speaking {
        engine::EffectId id = 0;
        std::string file;
        double until = 0.0;
        bool chatter = false;
    };
    const std::optional<Speaking>& speaking();
    size_t waitingCount() const { return m_waiting.size(); }

    // Forgets everything; done by itself when another audio engine is installed or the director's
    // clock starts again (a restart, the next test).
    void reset();

private:
    struct Waiting {
        std::string file;
        const engine::Scene* scene = nullptr;
    };
    VoiceChannel() = default;
    double now();
    engine::EffectId start(const std::string& file, bool chatter);
    void startWaiting();
    void scheduleWaiting();

    std::optional<Speaking> m_speaking;
    std::deque<Waiting> m_waiting;
    double m_lastNow = 0.0;
    uint64_t m_audioSerial = 0;
};

}  // namespace framework
