// The cleaning activity played as a child plays it, headless, over the real cleaning set: the
// brush's three spots in their order, the dustbin, the two rubbings (a lift keeps what was rubbed),
// the rubbish in any order with releases outside the bin, the completion once; and the camera,
// whose picture leads to the photo scene or, when the picture or the photo scene fails, gives the
// child the scene back as it was.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "activities/game_play_scene_cleaning.h"
#include "app/screen_table.h"
#include "engine/director/director.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/services/services.h"
#include "engine/widgets/menu.h"
#include "engine/widgets/menu_item_image.h"
#include "framework/screen_routes.h"
#include "test_support/activity_fixture.h"

namespace {

using testing_support::ActivityFixture;
using testing_support::PlaySession;
using C = GamePlaySceneCleaning;

// Fixture for playing the cleaning scene through its public getters and simulated touches. The
// small helpers read positions, opacities and sounds; the step helpers build on each other
// (scrubSpots, then bringBin, then the two rubbings in cleanUpToRubbish), so a test can start at
// the stage it is about. They have to be called in that order, because a tool answers only when
// its step has come.
class CleaningTest : public ActivityFixture<C> {
protected:
    CleaningTest() : ActivityFixture({.folder = "cleaning", .settle = 0.2f}) {}
    C& c() { return screen(); }
    engine::Node* tool(int i) const { return m_screen->getTool(i); }
    engine::Node* object(int i) const { return m_screen->getObject(i); }
    // 255 is fully visible and 0 is gone; each rubbing movement that counts takes 1 away.
    int opacity(int objectIndex) const { return object(objectIndex)->getOpacity(); }
    engine::Vec2 onTool(int i) const { return tool(i)->getPosition(); }
    // A point in the set over an object, wherever its parent is.
    engine::Vec2 over(int objectIndex) const {
        return onScreen(object(objectIndex));
    }
    bool bobs(engine::Node* node) {
        // Runs 20 frames, so every call moves the game on. It measures the vertical distance from
        // the first position, and a node still travelling would pass as well; callers therefore
        // let the way home finish first.
        const float y0 = node->getPositionY();
        float most = 0.0f;
        for (int f = 0; f < 20; ++f) {
            s().step();
            most = std::max(most, std::abs(node->getPositionY() - y0));
        }
        return most > 3.0f;
    }
    // What was heard since the frame, without the girls' idle voices (they come at random).
    std::vector<std::string> heardSince(uint64_t frame) const {
        std::vector<std::string> heard = m_session->effectsSince(frame);
        // rfind with position 0 can match at the very start alone, which makes it a prefix test.
        std::erase_if(heard, [](const std::string& f) { return f.rfind("expression/", 0) == 0; });
        return heard;
    }
    // `count` finger movements over `at`, one a frame.
    void rub(engine::Vec2 at, int count) {
        // The point alternates between x and x + 4, so that consecutive events differ and each one
        // is a real movement that stays over the stain.
        for (int i = 0; i < count; ++i) s().move({at.x + float(i % 2) * 4.0f, at.y});
    }

    // ---- the steps, played the plain way
    void scrubSpots() {
        for (int spot = 0; spot < C::kSpotCount; ++spot) {
            // Reads the brush's present position each time rather than its home, so the tap hits
            // it wherever the last spot left it.
            s().tap(onTool(C::kBrush));
            // 0.7 + 2.4 + 0.6 = 3.7 s for one spot, plus 0.1 s to spare. Touch is closed while the
            // brush works, so a shorter wait would lose the next tap.
            s().advance(0.7f + 2.4f + 0.6f + 0.1f);
        }
    }
    void bringBin() {
        s().tap(onTool(C::kBinCaller));
        // Slightly longer than the 0.55 s after which the dustbin is known to stand in its place
        // with touch open again.
        s().advance(0.6f);
    }
    void rubWith(int toolIndex, int stain, int moves) {
        // Leaves the finger down. A test that needs the lift has to send the up itself.
        s().down(onTool(toolIndex));
        rub(over(stain), moves);
    }
    void cleanUpToRubbish() {
        scrubSpots();
        bringBin();
        // 236 is the smallest count that finishes a full stain: 255 - 235 = 20 still counts as
        // rubbed, and one more movement falls below the limit and clears it.
        rubWith(C::kSponge, C::kBinStainA, 236);
        s().advance(0.6f);
        rubWith(C::kCloth, C::kSetStain, 236);
        s().advance(0.6f);
    }
    // Drags a piece of rubbish onto the dustbin and lets its two movements finish.
    void binPiece(int piece) {
        s().down(onTool(piece));
        s().move(over(C::kDustbin));
        s().up(over(C::kDustbin));
        s().advance(0.9f);
    }
};

TEST_F(CleaningTest, TheBrushScrubsTheThreeSpotsInTheirOrderThenTheDustbinComesIn) {
    start();
    EXPECT_EQ(s().effects().front().what, "cleaning/s-start.mp3");
    EXPECT_GT(object(C::kDustbin)->getPositionX(), 960.0f) << "the dustbin waits past the right edge";
    EXPECT_TRUE(bobs(tool(C::kBrush)));
    // The object that fades at each tap, in order: 2 first, then 3, then 1. The order of the spots
    // is not the order of the object indexes.
    const std::array<int, 3> spotObjects = {2, 3, 1};
    for (int spot = 0; spot < C::kSpotCount; ++spot) {
        SCOPED_TRACE("spot " + std::to_string(spot));
        // Taken before the tap, so that the sounds of the tap itself fall inside the window.
        const uint64_t tapped = PlaySession::frame();
        s().tap(onTool(C::kBrush));
        EXPECT_FALSE(c().isTouchEnabled());
        // Past the 0.7 s the brush takes to reach the spot, so its place and its working scale are
        // final while the scrubbing has just begun.
        s().advance(0.75f);
        EXPECT_EQ(tool(C::kBrush)->getPosition(), C::kSpots[spot].brushAt);
        EXPECT_FLOAT_EQ(tool(C::kBrush)->getScale(), 0.5f);
        EXPECT_EQ(heardSince(tapped), (std::vector<std::string>{"selection.mp3", "cleaning/floor-brush.mp3"}));
        EXPECT_TRUE(s().effects().back().loop);
        // Taps while it scrubs are not heard.
        s().tap(onTool(C::kBrush));
        // The count runs over the whole test, so after the tap that was ignored it must still be
        // one per spot.
        EXPECT_EQ(s().framesOf("selection.mp3").size(), size_t(spot + 1));
        // Together with the 0.75 s above this makes 3.75 s, just over the 3.7 s a spot takes.
        s().advance(3.0f);
        EXPECT_EQ(opacity(spotObjects[spot]), 0) << "the spot under the brush is gone";
        for (int later = spot + 1; later < C::kSpotCount; ++later)
            EXPECT_EQ(opacity(spotObjects[later]), 255) << "object " << spotObjects[later] << " waits its turn";
        EXPECT_TRUE(c().isTouchEnabled());
        EXPECT_FLOAT_EQ(tool(C::kBrush)->getRotation(), 0.0f);
    }
    EXPECT_EQ(c().getStep(), C::kBinCaller);
    // The counter goes 1, 2 and back to 0: the third spot ends the round and moves the step on
    // instead of leaving a 3.
    EXPECT_EQ(c().getSpotCount(), 0);
    // After the last spot the brush goes home and shrinks from 0.5 to 0.25.
    s().advance(0.5f);
    EXPECT_EQ(tool(C::kBrush)->getPosition(), c().getToolHome(C::kBrush));
    EXPECT_FLOAT_EQ(tool(C::kBrush)->getScale(), 0.25f);
    EXPECT_TRUE(bobs(tool(C::kBinCaller)));

    s().tap(onTool(C::kBinCaller));
    EXPECT_FALSE(c().isTouchEnabled());
    // The step changes with the tap itself, while touch stays closed until the dustbin has
    // arrived. The two are checked apart because they do not change together.
    EXPECT_EQ(c().getStep(), C::kSponge);
    s().advance(0.55f);
    EXPECT_EQ(object(C::kDustbin)->getPosition(), c().getObjectHome(C::kDustbin));
    EXPECT_TRUE(c().isTouchEnabled());
    EXPECT_EQ(s().framesOf("cleaning/s-sponge.mp3").size(), 1u);
    EXPECT_TRUE(bobs(tool(C::kSponge)));
}

// The movements add up across the lift: 5 + 95 + 135 + 1 = 236. The opacity goes 255, 250, 155, 20
// and then 0, which shows that the second pick-up continues from 155 and does not start afresh.
TEST_F(CleaningTest, TheSpongeRubsBothStainsOnTheBinAndALiftKeepsWhatWasRubbed) {
    start();
    scrubSpots();
    bringBin();
    const uint64_t picked = PlaySession::frame();
    s().down(onTool(C::kSponge));
    EXPECT_TRUE(c().isDragging(C::kSponge));
    EXPECT_EQ(heardSince(picked), (std::vector<std::string>{"selection.mp3", "cleaning/rubbing.mp3"}));
    // Time for the sponge to grow to its working size and for the pointing hand to appear.
    s().advance(0.25f);
    EXPECT_FLOAT_EQ(tool(C::kSponge)->getScale(), 0.5f);
    engine::Sprite* hand = c().getIndication()->getHand();
    EXPECT_FLOAT_EQ(hand->getRotation(), -90.0f);
    EXPECT_GT(hand->getOpacity(), 0);

    // Over the second stain only: both fade, and the hand goes.
    const engine::Vec2 onlyB = over(C::kBinStainB) + engine::Vec2{40.0f, 40.0f};
    // Five movements over the second stain have to lower both opacities, because the two stains on
    // the bin share one rubbing.
    rub(onlyB, 5);
    EXPECT_EQ(opacity(C::kBinStainA), 250);
    EXPECT_EQ(opacity(C::kBinStainB), 250);
    EXPECT_EQ(hand->getOpacity(), 0);
    rub(over(C::kBinStainA), 95);
    EXPECT_EQ(opacity(C::kBinStainA), 155);
    s().up(over(C::kBinStainA));
    s().advance(0.6f);
    EXPECT_EQ(opacity(C::kBinStainA), 155) << "the lift keeps the opacity";
    EXPECT_FLOAT_EQ(tool(C::kSponge)->getScale(), 0.3f);
    // Compares x alone: the sponge is bobbing by now, so its y changes from frame to frame.
    EXPECT_NEAR(tool(C::kSponge)->getPositionX(), c().getToolHome(C::kSponge).x, 0.01f);
    EXPECT_TRUE(bobs(tool(C::kSponge))) << "home, bobbing";
    EXPECT_EQ(c().getStep(), C::kSponge);

    // The 236th movement over a stain brings it to 19: both vanish together.
    s().down(onTool(C::kSponge));
    rub(over(C::kBinStainA), 135);
    EXPECT_EQ(opacity(C::kBinStainA), 20);
    EXPECT_EQ(c().getStep(), C::kSponge);
    // The window opens with the next frame, the one of the finishing movement, so earlier sounds
    // stay out and the voice line must be the one thing heard.
    const uint64_t done = PlaySession::frame() + 1;
    rub(over(C::kBinStainA), 1);
    EXPECT_EQ(opacity(C::kBinStainA), 0);
    EXPECT_EQ(opacity(C::kBinStainB), 0);
    EXPECT_EQ(c().getStep(), C::kCloth);
    // The tool is let go by the finishing movement, not by the lift; the finger is still down at
    // this point.
    EXPECT_FALSE(c().isDragging(C::kSponge));
    EXPECT_EQ(heardSince(done), std::vector<std::string>{"cleaning/s-sponge.mp3"});
    rub(over(C::kBinStainA), 3);  // the finger goes on moving: the sponge is on its way home
    s().up(over(C::kBinStainA));
    s().advance(0.6f);
    // The full position can be compared this time, since a sponge that has done its work rests at
    // home without bobbing.
    EXPECT_EQ(tool(C::kSponge)->getPosition(), c().getToolHome(C::kSponge));
    EXPECT_FLOAT_EQ(tool(C::kSponge)->getScale(), 0.3f);
    EXPECT_TRUE(bobs(tool(C::kCloth)));
}

TEST_F(CleaningTest, TheClothRubsTheSetStainThenTheCartAndItsToolsMakeRoom) {
    start();
    scrubSpots();
    bringBin();
    rubWith(C::kSponge, C::kBinStainA, 236);
    s().up(over(C::kBinStainA));
    s().advance(0.6f);

    // 50 movements leave 255 - 50 = 205. The 186 after the second pick-up complete the 236, so
    // this stain too keeps its progress across a lift.
    rubWith(C::kCloth, C::kSetStain, 50);
    EXPECT_FLOAT_EQ(c().getIndication()->getHand()->getRotation(), 0.0f);
    s().up(over(C::kSetStain));
    s().advance(0.6f);
    EXPECT_EQ(opacity(C::kSetStain), 205);
    EXPECT_EQ(tool(C::kCloth)->getPosition(), c().getToolHome(C::kCloth));
    EXPECT_FALSE(bobs(tool(C::kCloth))) << "the cloth goes home without bobbing";

    // Taken before the second rubbing, so the later check proves that the voice line came from
    // finishing the stain and not from the first attempt.
    const uint64_t finished = PlaySession::frame();
    rubWith(C::kCloth, C::kSetStain, 186);
    EXPECT_EQ(opacity(C::kSetStain), 0);
    EXPECT_EQ(c().getStep(), C::kFirstRubbish);
    EXPECT_EQ(s().framesOf("cleaning/s-put-in-dustbin.mp3").size(), 1u);
    EXPECT_GE(s().framesOf("cleaning/s-put-in-dustbin.mp3")[0], finished);
    s().up(over(C::kSetStain));
    s().advance(0.6f);
    // Takes the position as the stand's middle: position plus half the width is the right edge,
    // and below 0 the stand has left the screen entirely.
    EXPECT_LT(c().getStand()->getPositionX() + c().getStand()->getContentSize().width / 2.0f, 0.0f);
    for (int i = C::kBrush; i <= C::kCloth; ++i) EXPECT_LT(tool(i)->getBoundingBox().maxX(), 0.0f) << "tool " << i;
    // Only x is compared, because the first piece of rubbish is bobbing and its y is not fixed.
    for (int i = C::kFirstRubbish; i < C::kToolCount; ++i) EXPECT_EQ(tool(i)->getPosition().x, c().getToolHome(i).x);
    EXPECT_TRUE(bobs(tool(C::kFirstRubbish)));
}

class RubbishOrderTest : public CleaningTest, public ::testing::WithParamInterface<std::array<int, 5>> {};

// The parameter lists the tool indexes 4 to 8 in the order they are binned. A piece is finished by
// touching the bin during the move, not by being dropped there, so the state is checked before the
// lift is sent.
TEST_P(RubbishOrderTest, ThePiecesGoInTheBinInAnyOrderAndTheFifthCompletesOnce) {
    start();
    cleanUpToRubbish();
    const std::array<int, 5> order = GetParam();
    // Let go outside the bin: home without bobbing, and the first piece not done bobs.
    s().down(onTool(order[1]));
    // Picking a piece up makes it the current step, whichever piece it is. Letting go outside the
    // bin returns the step to the first piece not yet done.
    EXPECT_EQ(c().getStep(), order[1]);
    s().move({480.0f, 420.0f});
    s().up({480.0f, 420.0f});
    s().advance(0.6f);
    EXPECT_EQ(tool(order[1])->getPosition(), c().getToolHome(order[1]));
    EXPECT_EQ(c().getStep(), C::kFirstRubbish);

    for (size_t k = 0; k < order.size(); ++k) {
        const int piece = order[k];
        SCOPED_TRACE("piece " + std::to_string(piece));
        s().down(onTool(piece));
        ASSERT_TRUE(c().isDragging(piece));
        s().move(over(C::kDustbin));
        // The frame of the contact, from which the delay of the closing sound is measured.
        const uint64_t touched = PlaySession::frame();
        EXPECT_TRUE(c().isToolDone(piece));
        EXPECT_FALSE(c().isTouchEnabled());
        s().up(over(C::kDustbin));
        // The 0.9 s are split in two: by the first half the bin's sound has played once per piece
        // so far, and by the end the piece has shrunk to nothing.
        s().advance(0.45f);
        EXPECT_EQ(s().framesOf("cleaning/dustbin.mp3").size(), k + 1);
        s().advance(0.45f);
        EXPECT_FLOAT_EQ(tool(piece)->getScale(), 0.0f);
        if (k + 1 < order.size()) {
            EXPECT_TRUE(c().isTouchEnabled());
            int firstLeft = -1;
            // Finds the lowest index not yet done, which is what the scene should point to next.
            // For the order 6, 5, 8, 4, 7 that is 4 after each of the first three pieces and 7
            // once 4 is in.
            for (int i = C::kFirstRubbish; i < C::kToolCount && firstLeft < 0; ++i)
                if (!c().isToolDone(i)) firstLeft = i;
            EXPECT_EQ(c().getStep(), firstLeft);
            EXPECT_TRUE(s().framesOf("congrats.mp3").empty());
        } else {
            // Fatal, because the next line reads the first entry. The sound is expected 0.4 s
            // after the last contact, give or take a frame.
            ASSERT_EQ(s().framesOf("congrats.mp3").size(), 1u);
            EXPECT_NEAR(double(s().framesOf("congrats.mp3")[0] - touched), PlaySession::frames(0.4f), 1.0);
            EXPECT_FALSE(c().isTouchEnabled());
        }
    }
    s().advance(3.0f);
    // Three more seconds must not bring the sound again: completion happens once.
    EXPECT_EQ(s().framesOf("congrats.mp3").size(), 1u);
    // Read with a default of 0, so 30 can only be a stored value and not a fallback.
    EXPECT_EQ(engine::Services::settings().getInt("totalCoins", 0), 30);
    EXPECT_FLOAT_EQ(c().getNextButton()->getPositionY(), 580.0f);
    EXPECT_GT(c().getNextButton()->getPositionX(), 1100.0f) << "next stays beyond the right edge";
    // The way on is the camera: it wiggles as the next button does elsewhere, and a child who
    // waits is shown it.
    engine::Node* camera = c().getCameraButton();
    const float x = camera->getPositionX();
    s().advance(0.25f);
    EXPECT_NE(camera->getPositionX(), x);
    // The wiggle runs sideways around x 880 by about 10 px, while y stays fixed.
    EXPECT_NEAR(camera->getPositionX(), 880.0f, 10.5f);
    EXPECT_FLOAT_EQ(camera->getPositionY(), 560.0f);
    // A long wait without touches, after which the hand has to be visible and pointing from below
    // the camera.
    s().advance(8.5f);
    const engine::Sprite* hand = c().getIndication()->getHand();
    EXPECT_GT(hand->getOpacity(), 200);
    EXPECT_NEAR(hand->getPositionX(), 880.0f, 12.0f) << "under the camera";
    EXPECT_LT(hand->getPositionY(), 560.0f);
}

INSTANTIATE_TEST_SUITE_P(Orders, RubbishOrderTest,
                         ::testing::Values(std::array<int, 5>{8, 7, 6, 5, 4}, std::array<int, 5>{6, 5, 8, 4, 7}),
                         [](const auto& info) {
                             // Joins the indexes into the case name, for example Order87654.
                             // GoogleTest needs names that are unique and free of punctuation.
                             std::string name = "Order";
                             for (int piece : info.param) name += std::to_string(piece);
                             return name;
                         });

// ---- two hands

// The piece (or the sponge) is the finger's that took it: a second finger on another piece, or
// anywhere, neither takes, moves, rubs nor drops it.
TEST_F(CleaningTest, ASecondFingerNeitherTakesMovesRubsNorDropsTheHeldTool) {
    start();
    scrubSpots();
    bringBin();
    // Rubbing: the second finger's movements over the stain count for nothing.
    s().down(onTool(C::kSponge), 1);
    s().down(over(C::kBinStainA) + engine::Vec2{0.0f, 30.0f}, 2);
    // Both fingers move over the stain in every round. Had the second one counted too, 100
    // movements would have left 155 instead of 205.
    for (int i = 0; i < 50; ++i) {
        s().move(over(C::kBinStainA) + engine::Vec2{float(i % 2) * 4.0f, 30.0f}, 2);
        s().move(over(C::kBinStainA) + engine::Vec2{float(i % 2) * 4.0f, 0.0f}, 1);
    }
    EXPECT_EQ(opacity(C::kBinStainA), 205) << "50 movements of the rubbing finger";
    s().up(over(C::kBinStainA), 2);
    EXPECT_TRUE(c().isDragging(C::kSponge)) << "the other finger's lift keeps it held";
    // 50 + 186 = 236, so the first finger's earlier movements still count after the second has
    // come and gone.
    rub(over(C::kBinStainA), 186);
    EXPECT_EQ(c().getStep(), C::kCloth);
    s().up(over(C::kBinStainA), 1);
    s().advance(0.6f);
    rubWith(C::kCloth, C::kSetStain, 236);
    s().up(over(C::kSetStain));
    s().advance(0.6f);
    ASSERT_EQ(c().getStep(), C::kFirstRubbish);

    // Rubbish: the first finger takes piece 5, the second lands on piece 6 and drags it to the bin.
    const uint64_t picked = PlaySession::frame();
    s().down(onTool(5), 1);
    s().down(onTool(6), 2);
    // A single pick-up sound for two touches: the second finger on piece 6 took nothing.
    EXPECT_EQ(heardSince(picked), (std::vector<std::string>{"selection.mp3"}));
    s().move(over(C::kDustbin), 2);
    s().up(over(C::kDustbin), 2);
    EXPECT_EQ(tool(6)->getPosition(), c().getToolHome(6));
    EXPECT_FALSE(c().isToolDone(6));
    EXPECT_TRUE(c().isDragging(5));
    // The holding finger can still finish its own drag after the other one has been to the bin and
    // lifted there.
    s().move(over(C::kDustbin), 1);
    EXPECT_TRUE(c().isToolDone(5));
    s().up(over(C::kDustbin), 1);
    s().advance(0.9f);
    EXPECT_FLOAT_EQ(tool(5)->getScale(), 0.0f);
    EXPECT_EQ(tool(6)->getPosition(), c().getToolHome(6));
}

// ---- the camera

engine::RefPtr<engine::Scene> stubPhotoScene() {
    engine::RefPtr<engine::Scene> scene = engine::Scene::create();
    // The name is how the test recognises this scene as the running one.
    scene->setName("GamePlaySceneSnapShot");
    return scene;
}

// A photo scene that fails to initialise.
engine::RefPtr<engine::Scene> failingPhotoScene() { return nullptr; }

// Three outcomes of pressing the camera: the capture itself fails, the capture works but the photo
// scene cannot be made, or both work. The first two must end in the same restored scene.
enum class PhotoCase { NoRenderer, NoPhotoScene, PhotoScene };

class CameraTest : public CleaningTest, public ::testing::WithParamInterface<PhotoCase> {
protected:
    // The session comes first, then the renderer where the case needs one, then the routes.
    // NoRenderer gets the failing factory as well, so no case but PhotoScene can leave the
    // cleaning scene.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(CleaningTest::SetUp());
        if (GetParam() != PhotoCase::NoRenderer) {
            ASSERT_NO_FATAL_FAILURE(attachRenderer());
        }
        // The photo scene as a route of its own, made or failing as the case wants.
        m_rows = app::screenTable();
        for (framework::ScreenRow& row : m_rows)
            if (row.screen == framework::Screen::Photo)
                row.factory = GetParam() == PhotoCase::PhotoScene ? &stubPhotoScene : &failingPhotoScene;
        framework::ScreenRoutes::install(m_rows);
    }
    void TearDown() override {
        CleaningTest::TearDown();
        app::installScreenTable();
    }
    // A member rather than a local, so the changed rows live as long as the test that uses them.
    std::vector<framework::ScreenRow> m_rows;
};

TEST_P(CameraTest, ThePictureLeadsToThePhotoSceneOrTheSceneComesBackAsItWas) {
    start();
    s().advance(6.5f);  // the loading screen gives the menu back
    s().tap(onTool(C::kBrush));
    // One second into a 3.7 s scrub, so the brush is in the middle of a running action when the
    // camera is pressed. That is what makes the later comparison of its position a test of pausing
    // and resuming.
    s().advance(1.0f);  // scrubbing the first spot
    // Taken before the press, as the number that has to be back after a failure.
    const size_t listeners = engine::Director::getInstance().getEventDispatcher().getListenerCount();
    const engine::Vec2 brushAt = tool(C::kBrush)->getPosition();
    const uint64_t pressed = PlaySession::frame();
    s().tap(*c().values().buttons.camera);
    // The order matters here: the button's own sound, the scene's closing line, the shutter and
    // then the completion sound.
    EXPECT_EQ(heardSince(pressed), (std::vector<std::string>{"selection.mp3", "s-end.mp3", "sounds/camera.mp3", "sounds/completion.mp3"}));
    if (GetParam() != PhotoCase::NoRenderer) {
        // The picture is being taken: what it must not show is hidden, and nothing listens.
        EXPECT_TRUE(c().isTakingPhoto());
        EXPECT_FALSE(c().getMenu()->isVisible());
        EXPECT_FALSE(c().getStand()->isVisible());
        for (int i = C::kBrush; i <= C::kCloth; ++i) EXPECT_FALSE(tool(i)->isVisible());
        EXPECT_FALSE(c().getBlink(0)->isVisible());
        EXPECT_EQ(engine::Director::getInstance().getEventDispatcher().getListenerCount(), 0u);
        s().step(engine::Renderer::kCaptureReportFrames);  // the report
    }
    // Without a renderer the failure has already been dealt with by the end of the tap, so no
    // extra frames are run in that case.
    EXPECT_FALSE(c().isTakingPhoto());
    if (GetParam() == PhotoCase::PhotoScene) {
        // The hidden parts are shown again on success too, before the scene is left.
        EXPECT_TRUE(c().getMenu()->isVisible());
        EXPECT_EQ(s().runningSceneName(), "GamePlaySceneSnapShot");
        // Samples both sides of the fade's end: 0.7 s is still inside it and 0.9 s is past it.
        s().advance(0.7f);
        EXPECT_TRUE(engine::Director::getInstance().isInTransition()) << "a 0.8 s fade";
        s().advance(0.2f);
        EXPECT_FALSE(engine::Director::getInstance().isInTransition());
        EXPECT_TRUE(s().framesOf("cleaning/floor-brush.mp3").size() == 1u);
        return;
    }
    // Back as it was: the log says why, everything shows, the listeners are back, play goes on.
    const std::vector<std::string> lines = s().harness().debugLines("game");
    // Both ways of failing are expected to leave the same log line, so it is searched for without
    // asking which one occurred.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("cleaning: no photo scene") != std::string::npos;
    }));
    EXPECT_EQ(engine::Director::getInstance().getEventDispatcher().getListenerCount(), listeners);
    EXPECT_TRUE(c().getMenu()->isVisible());
    EXPECT_TRUE(c().getStand()->isVisible());
    for (int i = C::kBrush; i <= C::kCloth; ++i) EXPECT_TRUE(tool(i)->isVisible());
    EXPECT_TRUE(c().getCameraButton()->isEnabled());
    EXPECT_EQ(tool(C::kBrush)->getPosition(), brushAt) << "nothing moved while the picture was taken";
    // The second already spent plus these three exceed the 3.7 s of a spot, so the interrupted
    // scrub must have finished and been counted.
    s().advance(3.0f);
    EXPECT_EQ(c().getSpotCount(), 1) << "the scrubbing went on";
    // A further spot from tap to end shows that touch works again, and not merely that the old
    // action ran out.
    s().tap(onTool(C::kBrush));
    s().advance(4.0f);
    EXPECT_EQ(c().getSpotCount(), 2);
    EXPECT_GT(c().getIdleInterval(), 0);
    // Voices may have been heard before the photo, so the count is taken here and must grow during
    // the next 4.5 s.
    const size_t clips = s().framesOf("expression/e", true).size();
    s().advance(4.5f);
    EXPECT_GT(s().framesOf("expression/e", true).size(), clips) << "the idle voices are back";
}

INSTANTIATE_TEST_SUITE_P(Cases, CameraTest,
                         ::testing::Values(PhotoCase::NoRenderer, PhotoCase::NoPhotoScene, PhotoCase::PhotoScene),
                         [](const auto& info) -> std::string {
                             switch (info.param) {
                                 case PhotoCase::NoRenderer: return "NoRenderer";
                                 case PhotoCase::NoPhotoScene: return "NoPhotoScene";
                                 case PhotoCase::PhotoScene: return "PhotoScene";
                             }
                             return "Unknown";
                         });

}  // namespace
