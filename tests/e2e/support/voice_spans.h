// Voice spans: when each voice of a run was heard, from the run's trace and the clips' own lengths
// (read from the asset files as the game reads them): a voice is heard from its `effect` event for
// its clip's length, or until an `effect_stop` of its id or of all effects. The game lets one voice
// speak at a time, so the spans of a run never overlap; a voice asked for while another speaks
// starts at that one's end.
// Depends on: e2e/support/program_run.h, engine/services/audio (ClipInfo), the assets.
#pragma once

#include <string>
#include <vector>

#include "e2e/support/program_run.h"

namespace e2e {

struct VoiceSpan {
    std::string file;
    int from = 0;  // the frame it started in
    int to = 0;    // the first frame in which it is no longer heard
};

// The length in seconds of a game sound, as the game measures it (0 when unreadable).
double clipSeconds(const std::string& file);
// Whether the game counts the sound as a voice (its tag).
bool isVoiceClip(const std::string& file);
// Frames a clip of that length speaks for, from the frame it starts in.
int clipFrames(const std::string& file);

// Every voice of the run, in the order they started.
std::vector<VoiceSpan> voiceSpans(const ProgramRun& run);
// The first frame at or after `frame` in which no voice that began before `frame` still speaks:
// where a voice asked for at `frame` starts. `self`, the span of the voice asked for, is left out.
int voiceFreeAt(const std::vector<VoiceSpan>& spans, int frame, const VoiceSpan* self = nullptr);
// The span of `file` that started in `from`, or null.
const VoiceSpan* spanAt(const std::vector<VoiceSpan>& spans, const std::string& file, int from);

}  // namespace e2e
