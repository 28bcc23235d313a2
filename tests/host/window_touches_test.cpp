// The window's pointers as touches: each finger of each device its own id while down, the mouse
// its own, SDL's copies of one as the other dropped, bars around the frame begin nothing.
#include "host/window_touches.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace host {
namespace {

using Phase = engine::EventTouch::Phase;

// A 100 x 100 window whose left tenth is a bar; design points are window points.
class WindowTouchesTest : public ::testing::Test {
protected:
    WindowTouches touches{[](engine::Vec2 window, engine::Vec2& design) {
        design = window;
        return window.x >= 10.0f;
    }};
    std::vector<std::string> seen;

    void send(const SDL_Event& e) {
        if (auto t = touches.translate(e, {100.0f, 100.0f})) {
            static const char* names[] = {"down", "move", "up", "cancel"};
            seen.push_back(std::string(names[int(t->phase)]) + " " + std::to_string(t->id) + " " +
                           std::to_string(int(t->point.x)) + "," + std::to_string(int(t->point.y)));
        }
    }
    void finger(Uint32 type, SDL_TouchID device, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.type = type;
        e.tfinger.touchId = device;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        send(e);
    }
    void button(Uint32 type, int x, int y, Uint32 which = 0, Uint8 which_button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        e.button.type = type;
        e.button.which = which;
        e.button.button = which_button;
        e.button.x = x;
        e.button.y = y;
        send(e);
    }
    void motion(int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
        send(e);
    }
};

TEST_F(WindowTouchesTest, FingersOfEveryDeviceAreTouchesOfTheirOwnBesideTheMouse) {
    button(SDL_MOUSEBUTTONDOWN, 50, 50);
    finger(SDL_FINGERDOWN, 7, 100, 0.2f, 0.3f);
    finger(SDL_FINGERDOWN, 8, 100, 0.4f, 0.5f);  // another device, the same finger number
    finger(SDL_FINGERMOTION, 7, 100, 0.25f, 0.3f);
    motion(60, 50);
    finger(SDL_FINGERUP, 7, 100, 0.25f, 0.3f);    // lifted first: its number is free again
    finger(SDL_FINGERDOWN, 7, 101, 0.9f, 0.9f);
    finger(SDL_FINGERUP, 8, 100, 0.4f, 0.5f);
    button(SDL_MOUSEBUTTONUP, 60, 50);
    finger(SDL_FINGERMOTION, 8, 100, 0.4f, 0.5f);  // no longer down: nothing
    EXPECT_EQ(seen, (std::vector<std::string>{"down 0 50,50", "down 1 20,30", "down 2 40,50", "move 1 25,30",
                                              "move 0 60,50", "up 1 25,30", "down 1 90,90", "up 2 40,50",
                                              "up 0 60,50"}));
    EXPECT_EQ(touches.downCount(), 1u);
}

TEST_F(WindowTouchesTest, SdlsCopiesOfOnePointerAsTheOtherAreDropped) {
    finger(SDL_FINGERDOWN, 3, 1, 0.5f, 0.5f);
    button(SDL_MOUSEBUTTONDOWN, 50, 50, SDL_TOUCH_MOUSEID);  // the finger as a mouse
    motion(55, 50, SDL_TOUCH_MOUSEID);
    button(SDL_MOUSEBUTTONUP, 55, 50, SDL_TOUCH_MOUSEID);
    finger(SDL_FINGERUP, 3, 1, 0.55f, 0.5f);
    button(SDL_MOUSEBUTTONDOWN, 30, 30);
    finger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0, 0.3f, 0.3f);  // the mouse as a finger
    finger(SDL_FINGERUP, SDL_MOUSE_TOUCHID, 0, 0.3f, 0.3f);
    button(SDL_MOUSEBUTTONUP, 30, 30);
    button(SDL_MOUSEBUTTONDOWN, 30, 30, 0, SDL_BUTTON_RIGHT);
    EXPECT_EQ(seen, (std::vector<std::string>{"down 1 50,50", "up 1 55,50", "down 0 30,30", "up 0 30,30"}));
}

TEST_F(WindowTouchesTest, APointerThatLandsOnTheBarsBeginsNothing) {
    finger(SDL_FINGERDOWN, 1, 1, 0.05f, 0.5f);
    finger(SDL_FINGERMOTION, 1, 1, 0.5f, 0.5f);
    finger(SDL_FINGERUP, 1, 1, 0.5f, 0.5f);
    button(SDL_MOUSEBUTTONDOWN, 5, 50);
    motion(50, 50);
    button(SDL_MOUSEBUTTONUP, 50, 50);
    // One that slides onto the bars goes on (the mapping clamps it to the frame's edge).
    finger(SDL_FINGERDOWN, 1, 2, 0.5f, 0.5f);
    finger(SDL_FINGERMOTION, 1, 2, 0.05f, 0.5f);
    finger(SDL_FINGERUP, 1, 2, 0.05f, 0.5f);
    EXPECT_EQ(seen, (std::vector<std::string>{"down 1 50,50", "move 1 5,50", "up 1 5,50"}));
}

TEST_F(WindowTouchesTest, AForgottenTouchEndsNothingLater) {
    finger(SDL_FINGERDOWN, 1, 4, 0.5f, 0.5f);
    touches.forget(1);  // the click that closed the advert
    finger(SDL_FINGERMOTION, 1, 4, 0.6f, 0.5f);
    finger(SDL_FINGERUP, 1, 4, 0.6f, 0.5f);
    button(SDL_MOUSEBUTTONDOWN, 50, 50);
    touches.forget(WindowTouches::kMouseTouch);
    button(SDL_MOUSEBUTTONUP, 50, 50);
    EXPECT_EQ(seen, (std::vector<std::string>{"down 1 50,50", "down 0 50,50"}));
    EXPECT_EQ(touches.downCount(), 0u);
}

}  // namespace
}  // namespace host
