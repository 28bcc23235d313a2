// The bar's percentage: clamped, refused when not finite, driven by ProgressTo, and shown as the
// left part of the image.
#include "engine/widgets/progress_bar.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/actions/progress_to.h"
#include "tests/engine/widgets/widget_fixture.h"

namespace engine {
namespace {

class ProgressBarTest : public test::WidgetFixture {};

TEST_F(ProgressBarTest, PercentageIsClampedAndShownAsTheLeftPartOfTheImage) {
    auto bar = ProgressBar::create(image(200.0f, 20.0f), 25.0f);
    EXPECT_EQ(bar->getContentSize(), (Size{200.0f, 20.0f}));
    EXPECT_EQ(bar->getVisibleRect(), (Rect{0.0f, 0.0f, 50.0f, 20.0f}));
    bar->setPercentage(150.0f);
    EXPECT_EQ(bar->getPercentage(), 100.0f);
    bar->setPercentage(NAN);
    EXPECT_EQ(bar->getPercentage(), 100.0f);
    bar->setPercentage(-3.0f);
    EXPECT_EQ(bar->getVisibleRect().size.width, 0.0f);
}

TEST_F(ProgressBarTest, ProgressToDrivesTheBar) {
    auto bar = ProgressBar::create(image(200.0f, 20.0f), 0.0f);
    m_scene->addChild(bar);
    bar->runAction(ProgressTo::create(1.0f, 100.0f));
    frames(15);
    EXPECT_NEAR(bar->getPercentage(), 50.0f, 0.01f);
    frames(15);
    EXPECT_EQ(bar->getPercentage(), 100.0f);
}

}  // namespace
}  // namespace engine
