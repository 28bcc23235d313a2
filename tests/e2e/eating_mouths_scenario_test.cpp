// Food goes to the mouth: in the real eating layout the girls stand so that the points the items
// fly to are their mouths, and a fed item arrives over the mouth of the girl who eats it.
#include <gtest/gtest.h>

#include <cmath>

#include "e2e/support/program_run.h"

namespace e2e {
namespace {

struct Point {
    double x, y;
};

Point centreOf(const Event* node) {
    const Event& box = (*node)["box"];
    return {box[0].get<double>() + box[2].get<double>() / 2, box[1].get<double>() + box[3].get<double>() / 2};
}

// The mouth sprite's middle; the open mouth is drawn a few pixels under it.
constexpr double kNear = 8.0;

TEST(EatingMouthsScenario, FoodArrivesAtTheMouthOfTheGirlWhoEatsIt) {
    ProgramRun run({"eating_mouths.txt", {"--start", "eating"}});
    ASSERT_EQ(run.status(), 0) << run.folder();
    const Event set = run.dump("eating_set.json");
    ASSERT_FALSE(set.is_null());
    const Event* mouth1 = findNode(set, "girl1/body/mouth");
    const Event* mouth2 = findNode(set, "girl2/body/mouth");
    ASSERT_TRUE(mouth1 && mouth2);
    const Point m1 = centreOf(mouth1), m2 = centreOf(mouth2);
    EXPECT_NEAR(m1.x, 890.0, kNear);
    EXPECT_NEAR(m1.y, 335.0 + 4.0, kNear);
    EXPECT_NEAR(m2.x, 65.0, kNear);
    EXPECT_NEAR(m2.y, 340.0 + 4.0, kNear);

    // The items themselves, where they have flown (their centres are the targets).
    const Event burger = run.dump("burger_fed.json"), pizza = run.dump("pizza_fed.json");
    const Event* item0 = findNode(burger, "eating/btn0");
    const Event* item1 = findNode(pizza, "eating/btn1");
    ASSERT_TRUE(item0 && item1);
    EXPECT_NEAR(std::hypot(centreOf(item0).x - m1.x, centreOf(item0).y - m1.y), 0.0, 2 * kNear);
    EXPECT_NEAR(std::hypot(centreOf(item1).x - m2.x, centreOf(item1).y - m2.y), 0.0, 2 * kNear);
}

}  // namespace
}  // namespace e2e
