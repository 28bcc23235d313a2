/*
 * Turns a list of sprite frame names into an animation. Each name is looked up in the frame cache
 * and wrapped as a timed step, and the steps go to Animate in list order.
 */
#include "engine/render/frame_animation.h"

#include "engine/base/log.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"

namespace engine {

AnimationFrame spriteFrameStep(SpriteFrame* frame, float delay) {
    // The lambda copies this counted reference; a captured raw pointer could dangle by the time
    // the step runs.
    RefPtr<SpriteFrame> held(frame);
    return AnimationFrame{[held](Node* target) {
                              if (auto* sprite = dynamic_cast<Sprite*>(target)) sprite->setSpriteFrame(held.get());
                          },
                          delay};
}

RefPtr<Animate> createFrameAnimation(const std::vector<std::string>& frameNames, float delayPerFrame) {
    std::vector<AnimationFrame> steps;
    for (const std::string& name : frameNames) {
        SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(name);
        if (!frame) {
            Log::warning("engine", "frame animation: sprite frame \"%s\" not found; skipped", name.c_str());
            // A skipped name leaves no gap: three names at 0.1 with one unknown give two steps of
            // 0.1.
            continue;
        }
        steps.push_back(spriteFrameStep(frame, delayPerFrame));
    }
    if (steps.empty()) return nullptr;
    return Animate::create(std::move(steps));
}

}  // namespace engine
