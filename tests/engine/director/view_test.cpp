// View: the letterbox a window shows the design area in (the largest area of its proportions,
// centred, whole pixels), and frame points back to design points.
#include "engine/director/view.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct Box {
    Size outer;
    Rect expected;
};

class Letterbox : public ::testing::TestWithParam<Box> {};

TEST_P(Letterbox, IsTheLargestAreaOfTheShapeCentred) {
    const Rect r = View::letterbox(GetParam().outer, {960.0f, 640.0f});
    EXPECT_EQ(r.origin.x, GetParam().expected.origin.x);
    EXPECT_EQ(r.origin.y, GetParam().expected.origin.y);
    EXPECT_EQ(r.size.width, GetParam().expected.size.width);
    EXPECT_EQ(r.size.height, GetParam().expected.size.height);
}

INSTANTIATE_TEST_SUITE_P(
    View, Letterbox,
    ::testing::Values(Box{{960, 640}, {0, 0, 960, 640}},        // the design size: no bars
                      Box{{1200, 600}, {150, 0, 900, 600}},     // wide: bars left and right
                      Box{{500, 700}, {0, 183, 500, 333}},      // tall: bars above and below
                      Box{{1921, 1080}, {150, 0, 1620, 1080}},  // an odd bar width: the left one is the smaller
                      Box{{481, 321}, {0, 0, 481, 321}},        // 1.498: rounds to the whole window
                      Box{{0, 0}, {0, 0, 0, 0}}));              // minimised

TEST(View, FrameToDesignInsideALetterboxedFrame) {
    // The frame a 1200 x 600 window shows is 900 x 600; the view maps that frame, bars aside.
    View view;
    view.setDesignResolutionSize(960, 640, ResolutionPolicy::ExactFit);
    view.setFrameSize(900, 600);
    EXPECT_FLOAT_EQ(view.getScaleX(), view.getScaleY());
    const Vec2 centre = view.frameToDesign({450, 300});
    EXPECT_FLOAT_EQ(centre.x, 480.0f);
    EXPECT_FLOAT_EQ(centre.y, 320.0f);
    const Vec2 corner = view.frameToDesign({0, 600});  // bottom-left of the frame
    EXPECT_FLOAT_EQ(corner.x, 0.0f);
    EXPECT_FLOAT_EQ(corner.y, 0.0f);
}

}  // namespace
}  // namespace engine
