// Parts every screen is built from, written once: the design area and the z-orders the screens
// share, the black band above the design area, a full-screen set loaded from a layout file, and
// the twelve butterflies of a set. The parts that need the base chain (the finger feedback and
// leaving for another screen) are members of Animations; the exit dialog attaches itself
// (exitMenu::addExitMenu, promotion/).
// Depends on: engine (node, layout timelines, render, actions).
#pragma once

#include <array>
#include <string>

#include "engine/base/ref_ptr.h"
#include "engine/math/vec2.h"

namespace engine {
class Node;
class Timeline;
}  // namespace engine

namespace framework {

// ---- the design area: every position of the game is in its pixels, origin bottom-left
inline constexpr float kDesignWidth = 960.0f;
inline constexpr float kDesignHeight = 640.0f;
inline constexpr engine::Vec2 kDesignCentre{kDesignWidth / 2.0f, kDesignHeight / 2.0f};

// ---- z-orders in a screen layer, shared by the screens that carry the part
inline constexpr int kSetZ = 1;          // the full-screen set (activities take theirs from their table)
inline constexpr int kMenuZ = 3;         // the button menu of the flow screens and most activities
inline constexpr int kCoinsZ = 12;       // the coin overlay
inline constexpr int kLevelUpZ = 12;     // the level-up popup
inline constexpr int kBurstZ = 13;       // the two particle bursts
inline constexpr int kBandZ = 20;        // the black band
inline constexpr int kDialogZ = 30;      // the exit dialog, and the main menu's promotion panel

// ---- the black band: covers what a banner squeeze uncovers above the design area's top edge;
// nothing moves or changes it afterwards
inline constexpr const char* kBandImage = "black.png";
inline constexpr engine::Vec2 kBandScale{9.8f, 10.0f};
inline constexpr engine::Vec2 kBandPosition{0.0f, kDesignHeight};
void addBlackBand(engine::Node* screen);

// ---- the full-screen set: the layout file's root at the origin with anchor (0, 0), added to the
// screen at `z`; returns it (owned by the screen's child tree)
engine::Node* addFullScreenSet(engine::Node* screen, const std::string& file, int z);

// ---- butterflies: the set's children "butterfly0" to "butterfly11", each running its own
// timeline of "butterfly.csb"; butterfly i starts its animation, looping, 0.1 + 0.2 × i seconds on
inline constexpr int kButterflyCount = 12;
inline constexpr const char* kButterflyFile = "butterfly.csb";

struct ButterflyStarts {
    // Who runs the delays: null means each butterfly its own (its start ends with its actions);
    // a screen that must cancel the starts still waiting gives itself.
    engine::Node* delayRunner = nullptr;
    // The first `flying` butterflies play "fly", the others "idle".
    int flying = 0;
    // How the delays are summed from 0.1 in steps of 0.2: in double precision and rounded at use
    // (the activities), or rounded back to 32 bits after every step (the main menu).
    bool roundEveryStep = false;
};

// The butterflies' timelines, by number; null where the set has no such butterfly.
std::array<engine::RefPtr<engine::Timeline>, kButterflyCount> startButterflies(engine::Node* set,
                                                                                const ButterflyStarts& how);

}  // namespace framework
