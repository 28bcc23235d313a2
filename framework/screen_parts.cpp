/*
 * Builds shared pieces of a screen on nodes the caller supplies. The band and the full-screen set
 * become children of the screen, which must not be null. The set can then go to startButterflies,
 * which finds butterflies by name, gives each a timeline and schedules its animation; a null set
 * yields only null timelines.
 */
#include "framework/screen_parts.h"

#include "engine/actions/call_func.h"
#include "engine/actions/delay_time.h"
#include "engine/actions/sequence.h"
#include "engine/layout/layout_reader.h"
#include "engine/layout/timeline.h"
#include "engine/render/sprite.h"

namespace framework {
namespace {
constexpr double kButterflyFirstDelay = 0.1;
constexpr double kButterflyStagger = 0.2;
}  // namespace

void addBlackBand(engine::Node* screen) {
    engine::RefPtr<engine::Sprite> band = engine::Sprite::create(kBandImage);
    band->setAnchorPoint({0.0f, 0.0f});
    band->setScale(kBandScale.x, kBandScale.y);
    band->setPosition(kBandPosition);
    screen->addChild(band, kBandZ);
}

engine::Node* addFullScreenSet(engine::Node* screen, const std::string& file, int z) {
    engine::RefPtr<engine::Node> set = engine::LayoutReader::createNode(file);
    set->setPosition(0.0f, 0.0f);
    set->setAnchorPoint({0.0f, 0.0f});
    screen->addChild(set, z);
    // The raw pointer outlives the local reference because the screen holds the child.
    return set.get();
}

std::array<engine::RefPtr<engine::Timeline>, kButterflyCount> startButterflies(engine::Node* set,
                                                                                const ButterflyStarts& how) {
    std::array<engine::RefPtr<engine::Timeline>, kButterflyCount> timelines;
    double sum = kButterflyFirstDelay;
    for (int i = 0; i < kButterflyCount; ++i) {
        const float delay = static_cast<float>(sum);
        // Advances before the lookup, so a missing butterfly still uses up its slot: number 0
        // starts at 0.1 s, 1 at 0.3 s and 11 at 2.3 s.
        sum = (how.roundEveryStep ? static_cast<double>(delay) : sum) + kButterflyStagger;
        engine::Node* butterfly = set ? set->getChildByName("butterfly" + std::to_string(i)) : nullptr;
        if (!butterfly) continue;
        engine::RefPtr<engine::Timeline> timeline = engine::LayoutReader::createTimeline(kButterflyFile);
        butterfly->runAction(timeline);
        // With flying at 5, numbers 0 to 4 fly and 5 to 11 idle.
        const char* animation = i < how.flying ? "fly" : "idle";
        engine::Node* runner = how.delayRunner ? how.delayRunner : butterfly;
        // The captured reference keeps the timeline alive until the delay ends.
        runner->runAction(engine::Sequence::create(engine::DelayTime::create(delay), engine::CallFunc::create([timeline, animation] {
                                                       timeline->play(animation, true);
                                                   })));
        timelines[size_t(i)] = timeline;
    }
    return timelines;
}

}  // namespace framework
