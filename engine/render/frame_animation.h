// Frame animations of sprites: Animate frames that show sprite frames. Each step holds its frame, so
// a running animation keeps its frames alive (and counted as used by the frame cache).
// Depends on: engine/actions/animate.h, engine/render (Sprite, SpriteFrameCache).
#pragma once

#include <string>
#include <vector>

#include "engine/actions/animate.h"
#include "engine/render/sprite_frame.h"

namespace engine {

// One step that shows `frame` on a sprite target (other targets are left alone).
AnimationFrame spriteFrameStep(SpriteFrame* frame, float delay);

// The named frames from the frame cache, each shown for `delayPerFrame`. Unknown names are skipped
// with a log line; null when none is known.
RefPtr<Animate> createFrameAnimation(const std::vector<std::string>& frameNames, float delayPerFrame);

}  // namespace engine
