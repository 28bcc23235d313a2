// Indication: the tutorial hand that shows a child what to drag where. A plain object, not a node:
// it puts two sprites into the screen it is given (the hand, scale 0.6, and a circle that no screen
// shows) and drives them with actions. The screen's child tree owns the sprites; the screen owns
// this object and destroys it with itself. Both sprites start at (0, 0), fully transparent.
// Depends on: engine/render (Sprite), engine/actions.
#pragma once

#include "engine/math/vec2.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

class Indication {
public:
    static constexpr const char* kHandImage = "indication/hand-XS.png";
    static constexpr const char* kCircleImage = "indication/circle.png";
    static constexpr float kHandScale = 0.6f;
    static constexpr float kFadeInTime = 0.3f;

    Indication(engine::Node* parent, int zOrder);
    Indication(const Indication&) = delete;
    Indication& operator=(const Indication&) = delete;

    // Places the hand at `position`, fades it in and swings it by (dx, dy) and back, each way over
    // `halfPeriod`, forever. Earlier actions of the hand are kept: callers hide it before showing
    // it elsewhere.
    void showIndication(engine::Vec2 position, int dx, int dy, float halfPeriod);
    // Fades the hand and the circle out over `fadeTime`, then ends their actions. With 0 the hand
    // is invisible in the same frame; it keeps the position the swing left it at.
    void hideIndication(float fadeTime);

    engine::Sprite* getHand() const { return m_hand; }
    engine::Sprite* getCircle() const { return m_circle; }

private:
    engine::Sprite* m_hand = nullptr;    // owned by the parent's child tree
    engine::Sprite* m_circle = nullptr;  // owned by the parent's child tree
};
