// Voice spans from a trace and the clips' lengths.
#include "e2e/support/voice_spans.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/services/audio/clip_info.h"
#include "framework/voice_channel.h"

namespace e2e {
namespace {

// Each file is read once and then kept. Entries are never erased and map nodes do not move, so the
// returned reference stays good.
const engine::ClipInfo& clip(const std::string& file) {
    static std::map<std::string, engine::ClipInfo> known;
    auto it = known.find(file);
    if (it == known.end())
        it = known.emplace(file, engine::ClipInfo::fromFile(std::string(SLS_SOURCE_DIR) + "/assets/sounds/" + file)).first;
    return it->second;
}

}  // namespace

double clipSeconds(const std::string& file) { return clip(file).seconds; }
bool isVoiceClip(const std::string& file) { return framework::VoiceChannel::isVoiceComment(clip(file).comment); }
// The game's clock is frame / 30: a clip has ended in the first frame whose time reaches its end.
int clipFrames(const std::string& file) { return int(std::ceil(clipSeconds(file) * 30.0 - 1e-4)); }

std::vector<VoiceSpan> voiceSpans(const ProgramRun& run) {
    std::vector<VoiceSpan> spans;
    // Holds indexes, not pointers, because the vector may move its elements as it grows.
    std::map<long, size_t> byId;
    for (const Event& e : run.trace()) {
        const std::string ev = e.value("ev", "");
        const int f = e.value("f", 0);
        if (ev == "effect" && !e.value("loop", false) && isVoiceClip(e.value("file", ""))) {
            // Must come before the push, while the size is still the new span's index. A reused id
            // then refers to its latest span.
            byId[e.value("id", 0L)] = spans.size();
            spans.push_back({e["file"], f, f + clipFrames(e["file"])});
        } else if (ev == "effect_stop") {
            if (e.value("all", false)) {
                // A stop can only shorten a span, and never to before its start: 100 to 160
                // stopped at 130 ends at 130, but stopped at 200 it still ends at 160.
                for (VoiceSpan& s : spans) s.to = std::min(s.to, std::max(s.from, f));
            } else if (auto it = byId.find(e.value("id", 0L)); it != byId.end()) {
                VoiceSpan& s = spans[it->second];
                s.to = std::min(s.to, std::max(s.from, f));
            }
        }
    }
    return spans;
}

const VoiceSpan* spanAt(const std::vector<VoiceSpan>& spans, const std::string& file, int from) {
    for (const VoiceSpan& s : spans)
        if (s.file == file && s.from == from) return &s;
    return nullptr;
}

// Repeats until no span moves the frame, since one voice's end may fall inside another: from 40,
// spans 10 to 50 and 45 to 70 give 50, then 70. self is matched by address, so it must point into
// spans.
int voiceFreeAt(const std::vector<VoiceSpan>& spans, int frame, const VoiceSpan* self) {
    for (bool moved = true; moved;) {
        moved = false;
        for (const VoiceSpan& s : spans)
            if (&s != self && s.from < frame && s.to > frame) {
                frame = s.to;
                moved = true;
            }
    }
    return frame;
}

}  // namespace e2e
