// VoiceChannel: the voice rule over the audio engine (see the header).
#include "framework/voice_channel.h"

#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/director/scheduler.h"
#include "engine/services/services.h"

namespace framework {
namespace {
constexpr const char* kTag = "Voices";
constexpr const char* kVoiceScheduleKey = "framework.voices";
// Game time is a whole number of frames; a voice that ends within this of a frame's time has ended.
constexpr double kVoiceTimeEpsilon = 1e-6;
}  // namespace

VoiceChannel& VoiceChannel::instance() {
    static VoiceChannel channel;
    return channel;
}

bool VoiceChannel::isVoice(const std::string& file) {
    if (!engine::Services::hasAudio()) return false;
    return isVoiceComment(engine::Services::audio().clipInfo(file).comment);
}

bool VoiceChannel::isVoiceComment(const std::string& comment) {
    const std::string kind = kVoiceComment;
    // The tag has 9 characters, so "sls:voices" is refused for the 's' at index 9. A shorter
    // comment already fails the compare, which keeps that index in range.
    return comment.compare(0, kind.size(), kind) == 0 && (comment.size() == kind.size() || comment[kind.size()] == ' ');
}

double VoiceChannel::now() {
    const double t = engine::Director::getInstance().getTotalTime();
    // The director started again, or another audio engine plays (a restart, a test): nothing of the
    // last run speaks any more.
    const uint64_t audio = engine::Services::hasAudio() ? engine::Services::audio().serial() : 0;
    // Compared before m_lastNow is overwritten: a clock going from 12.0 back to 0.03 counts as a
    // new run.
    if (t + kVoiceTimeEpsilon < m_lastNow || audio != m_audioSerial) reset();
    m_lastNow = t;
    m_audioSerial = audio;
    return t;
}

const std::optional<VoiceChannel::Speaking>& VoiceChannel::speaking() {
    const double t = now();
    // Expiry is found only when asked: a 2.5 second voice started at 10.0 is forgotten by the
    // first call from about 12.5 on.
    if (m_speaking && t + kVoiceTimeEpsilon >= m_speaking->until) m_speaking.reset();
    return m_speaking;
}

engine::EffectId VoiceChannel::play(const std::string& file, Kind kind) {
    if (!engine::Services::hasAudio()) return 0;
    const bool busy = speaking().has_value();  // also forgets a voice of an earlier run
    if (kind == Kind::Chatter) {
        if (busy || !m_waiting.empty()) return 0;
        return start(file, true);
    }
    // Clearing m_speaking after the stop lets the test below start the new voice in this same
    // call.
    if (busy && m_speaking->chatter) {
        engine::Services::audio().stopEffect(m_speaking->id);
        m_speaking.reset();
    }
    // The queue must be empty too, or a newcomer arriving just after a voice ends would overtake
    // those already waiting.
    if (!m_speaking && m_waiting.empty()) return start(file, false);
    if (m_waiting.size() == kMaxWaiting) {
        engine::Log::info(kTag, "%s is dropped: %zu voices wait", m_waiting.front().file.c_str(), m_waiting.size());
        m_waiting.pop_front();
    }
    // The scene pointer is only compared later, never dereferenced, so it does not keep the scene
    // alive.
    m_waiting.push_back({file, engine::Director::getInstance().getRunningScene()});
    scheduleWaiting();
    return 0;
}

engine::EffectId VoiceChannel::start(const std::string& file, bool chatter) {
    engine::AudioEngine& audio = engine::Services::audio();
    const double seconds = audio.clipInfo(file).seconds;
    const engine::EffectId id = audio.playEffect(file, false, 1.0f, 0.0f, 1.0f);
    // A clip whose length is not positive is played but not recorded, so it holds no other voice
    // back.
    if (seconds > 0.0) m_speaking = Speaking{id, file, now() + seconds, chatter};
    return id;
}

void VoiceChannel::scheduleWaiting() {
    engine::Director::getInstance().getScheduler().scheduleGlobal([this](float) { startWaiting(); }, kVoiceScheduleKey,
                                                                 0.0f);
}

void VoiceChannel::startWaiting() {
    const engine::Scene* running = engine::Director::getInstance().getRunningScene();
    while (!m_waiting.empty() && m_waiting.front().scene != running) m_waiting.pop_front();
    if (!m_waiting.empty() && !speaking() && engine::Services::hasAudio()) {
        // Copied because pop_front destroys the entry that owns the string.
        const std::string file = m_waiting.front().file;
        m_waiting.pop_front();
        start(file, false);
    }
    // At most one voice starts per run, so the schedule stays while others wait. This also ends a
    // schedule left over after reset emptied the queue.
    if (m_waiting.empty()) engine::Director::getInstance().getScheduler().unscheduleGlobal(kVoiceScheduleKey);
}

void VoiceChannel::effectStopped(engine::EffectId id) {
    // The id must match, so stopping an ordinary effect leaves the current voice recorded. Waiting
    // voices are kept.
    if (m_speaking && m_speaking->id == id) m_speaking.reset();
}

void VoiceChannel::allStopped() {
    m_speaking.reset();
    if (!m_waiting.empty()) engine::Director::getInstance().getScheduler().unscheduleGlobal(kVoiceScheduleKey);
    m_waiting.clear();
}

// Only the bookkeeping is cleared: no sound is stopped here, and the schedule is left for
// startWaiting to remove.
void VoiceChannel::reset() {
    m_speaking.reset();
    m_waiting.clear();
    m_lastNow = 0.0;
}

}  // namespace framework
