#include "framework/indication.h"

#include "engine/actions/actions.h"
#include "engine/render/sprite.h"

namespace {
// Fades the node out and then stops everything it runs, the fade included.
void fadeAwayAndStop(engine::Sprite* node, float fadeTime) {
    if (fadeTime <= 0.0f) {
        // A zero fade ends in the step it starts, but an action added now first steps next frame;
        // the hand must vanish in this frame, so the end state is applied at once as well.
        node->setOpacity(0);
    }
    node->runAction(engine::Sequence::create(engine::FadeOut::create(fadeTime),
                                             engine::CallFuncN::create([](engine::Node* n) { n->stopAllActions(); })));
}
}  // namespace

Indication::Indication(engine::Node* parent, int zOrder) {
    if (!parent) return;  // nobody would own the sprites: the indicator stays inert
    engine::RefPtr<engine::Sprite> hand = engine::Sprite::create(kHandImage);
    engine::RefPtr<engine::Sprite> circle = engine::Sprite::create(kCircleImage);
    for (engine::Sprite* sprite : {hand.get(), circle.get()}) {
        sprite->setPosition(0.0f, 0.0f);
        sprite->setOpacity(0);
        parent->addChild(sprite, zOrder);
    }
    hand->setScale(kHandScale);
    m_hand = hand.get();
    m_circle = circle.get();
}

void Indication::showIndication(engine::Vec2 position, int dx, int dy, float halfPeriod) {
    if (!m_hand) return;
    m_hand->setPosition(position);
    m_hand->runAction(engine::FadeIn::create(kFadeInTime));
    const engine::Vec2 swing{float(dx), float(dy)};
    m_hand->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::MoveBy::create(halfPeriod, swing), engine::MoveBy::create(halfPeriod, engine::Vec2{-swing.x, -swing.y}))));
}

void Indication::hideIndication(float fadeTime) {
    if (!m_hand) return;
    fadeAwayAndStop(m_hand, fadeTime);
    fadeAwayAndStop(m_circle, fadeTime);
}
