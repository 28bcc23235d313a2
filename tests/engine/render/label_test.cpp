// TTF labels: size from the text, re-rendered on change, coloured, aligned inside fixed dimensions.
#include "engine/render/label.h"

#include <filesystem>

#include "render_fixture.h"

namespace engine::testing {
namespace {

// Checks TTF labels by their reported size and by counting red pixels in rectangles of the
// rendered scene. SetUp copies a system font into the test directory, so labels load it by a
// relative path. Text is tinted pure red so that redPixels can tell glyphs from background, and
// the alignment suite applies the same counter to three adjoining strips.
constexpr const char* kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

class LabelTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // The skip returns from SetUp here, so the copy below is not tried and the test body does
        // not run.
        if (!std::filesystem::exists(kSystemFont)) GTEST_SKIP() << "no test font (fonts-dejavu-core)";
        std::filesystem::create_directories(m_dir + "fonts");
        std::filesystem::copy_file(kSystemFont, m_dir + "fonts/test.ttf");
    }
    // How many pixels of the design rectangle are mostly red.
    int redPixels(float x0, float y0, float x1, float y1) {
        int n = 0;
        // Upper bounds are excluded, so strips sharing an edge, such as 100 to 200 and 200 to 300,
        // never count a sample twice.
        for (float y = y0; y < y1; y += 1.0f)
            for (float x = x0; x < x1; x += 1.0f) {
                Color4B c = at(x, y);
                if (c.r > 128 && c.g < 64 && c.b < 64) ++n;
            }
        return n;
    }
};

TEST_F(LabelTest, SizeFollowsTheTextAndTheColourTintsIt) {
    auto label = Label::createWithTTF("20", "fonts/test.ttf", 18.0f);
    const Size two = label->getContentSize();
    EXPECT_GT(two.width, 10.0f);
    EXPECT_GT(two.height, 15.0f);
    label->setString("2000");
    // Twice the digits must give clearly more width: if "20" measures 20, "2000" must exceed 32.
    EXPECT_GT(label->getContentSize().width, two.width * 1.6f);
    EXPECT_EQ(label->getContentSize().height, two.height);
    label->setTextColor({255, 0, 0, 255});
    label->setPosition(480, 320);
    m_scene->addChild(label);
    render();
    const Size s = label->getContentSize();
    EXPECT_GT(redPixels(480 - s.width / 2, 320 - s.height / 2, 480 + s.width / 2, 320 + s.height / 2), 40);
    EXPECT_EQ(redPixels(300, 300, 400, 340), 0);
}

class LabelAlignmentTest : public LabelTest, public ::testing::WithParamInterface<TextHAlignment> {};

TEST_P(LabelAlignmentTest, TextSitsOnItsSideOfFixedDimensions) {
    auto label = Label::createWithTTF("II", "fonts/test.ttf", 30.0f, Size(300, 40), GetParam());
    label->setTextColor({255, 0, 0, 255});
    // With the corner as anchor, the 300 x 40 box covers x 100 to 400 and y 100 to 140, which the
    // three strips divide exactly.
    label->setAnchorPoint({0.0f, 0.0f});
    label->setPosition(100, 100);
    m_scene->addChild(label);
    render();
    const int left = redPixels(100, 100, 200, 140), middle = redPixels(200, 100, 300, 140),
              right = redPixels(300, 100, 400, 140);
    const int expectedSide = GetParam() == TextHAlignment::Left ? 0 : GetParam() == TextHAlignment::Center ? 1 : 2;
    const int counts[3] = {left, middle, right};
    for (int side = 0; side < 3; ++side) {
        if (side == expectedSide) {
            EXPECT_GT(counts[side], 20) << side;
        } else {
            EXPECT_EQ(counts[side], 0) << side;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sides, LabelAlignmentTest,
                         ::testing::Values(TextHAlignment::Left, TextHAlignment::Center, TextHAlignment::Right),
                         [](const auto& info) -> std::string {
                             switch (info.param) {
                                 case TextHAlignment::Left: return "Left";
                                 case TextHAlignment::Center: return "Center";
                                 case TextHAlignment::Right: return "Right";
                             }
                             // Reached only by a value outside the three enumerators; without it
                             // the lambda could end with no return value.
                             return "Unknown";
                         });

}  // namespace
}  // namespace engine::testing
