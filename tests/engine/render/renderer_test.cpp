// The reference scene, drawn headless and probed at chosen pixels: placement, orientation, drawing
// order, opacity and colour, stretching, the fade overlay.
#include "engine/render/sprite.h"
#include "render_fixture.h"

namespace engine::testing {
namespace {

class RendererTest : public RenderFixture {
protected:
    RefPtr<Sprite> solid(const std::string& name, int w, int h, Color4B color, Node* parent = nullptr, int z = 0) {
        if (!FileUtils::getInstance().isFileExist(name)) writeSolidPng(name, w, h, color);
        RefPtr<Sprite> s = Sprite::create(name);
        s->setAnchorPoint({0.0f, 0.0f});
        (parent ? parent : m_scene.get())->addChild(s, z);
        return s;
    }
};

TEST_F(RendererTest, AnchorPositionAndYUp) {
    auto s = solid("red.png", 100, 50, kRed);
    s->setAnchorPoint({0.5f, 0.5f});
    s->setPosition(200.0f, 300.0f);  // covers x 150–250, y 275–325
    auto corner = solid("green.png", 10, 10, kGreen);
    corner->setPosition(0.0f, 0.0f);  // anchor (0, 0) by default: the bottom-left corner of the screen
    render();
    EXPECT_TRUE(near(at(155, 280), kRed));
    EXPECT_TRUE(near(at(245, 320), kRed));
    for (auto [x, y] : {std::pair{145.0f, 300.0f}, {255.0f, 300.0f}, {200.0f, 270.0f}, {200.0f, 330.0f}})
        EXPECT_TRUE(near(at(x, y), kBlack)) << x << "," << y;
    EXPECT_TRUE(near(m_renderer->readPixel(5, 634), kGreen));  // bottom rows of the frame
    EXPECT_TRUE(near(m_renderer->readPixel(5, 5), kBlack));
}

TEST_F(RendererTest, PositiveRotationTurnsClockwise) {
    auto bar = solid("bar.png", 200, 20, kRed);
    bar->setAnchorPoint({0.0f, 0.5f});
    bar->setPosition(480.0f, 320.0f);
    bar->setRotation(90.0f);  // pointing right, turned clockwise: pointing down
    writePng("lr.png", 40, 20, {{0, 0, 20, 20, kGreen}, {20, 0, 20, 20, kBlue}});
    auto image = Sprite::create("lr.png");
    image->setPosition(700.0f, 320.0f);
    image->setRotation(90.0f);  // its left half ends on top
    m_scene->addChild(image);
    render();
    EXPECT_TRUE(near(at(700, 330), kGreen));
    EXPECT_TRUE(near(at(700, 310), kBlue));
    EXPECT_TRUE(near(at(480, 200), kRed));
    EXPECT_TRUE(near(at(480, 440), kBlack));
    EXPECT_TRUE(near(at(600, 320), kBlack));
}

TEST_F(RendererTest, DrawingOrderIsGlobalThenLocalThenArrival) {
    // Region 1: higher local z wins over arrival; equal z, later arrival wins.
    auto a = solid("r.png", 50, 50, kRed, nullptr, 1);
    auto b = solid("g.png", 50, 50, kGreen, nullptr, 0);
    a->setPosition(100, 100);
    b->setPosition(100, 100);
    auto c = solid("b.png", 50, 50, kBlue, nullptr, 1);
    c->setPosition(100, 125);  // covers the top half of a
    // Region 2: a negative local z draws before the parent, zero after it.
    auto parent = solid("r.png", 50, 50, kRed);
    parent->setPosition(300, 100);
    auto behind = solid("g.png", 50, 50, kGreen, parent, -1);
    auto front = solid("b.png", 50, 25, kBlue, parent, 0);  // same file: 50 × 50 image
    front->setScaleY(0.5f);
    // Region 3: a global z-order beats any tree order, even deep and with a negative local z.
    auto low = solid("g.png", 50, 50, kGreen, nullptr, 5);
    low->setPosition(500, 100);
    auto holder = Node::create();
    m_scene->addChild(holder, -10);
    auto high = solid("b.png", 50, 50, kBlue, holder, -3);
    high->setPosition(500, 100);
    high->setGlobalZOrder(1.0f);
    render();
    EXPECT_TRUE(near(at(110, 110), kRed));
    EXPECT_TRUE(near(at(110, 140), kBlue));
    EXPECT_TRUE(near(at(310, 140), kRed));
    EXPECT_TRUE(near(at(310, 110), kBlue));
    EXPECT_TRUE(near(at(510, 110), kBlue));
}

// Opacity and tint through each drawing path: a plain copy, a turned copy, and textured triangles
// (turned with uneven scales: a skew).
struct Turn {
    float rotation;
    float scaleX;
};
class RendererTintTest : public RendererTest, public ::testing::WithParamInterface<Turn> {};

TEST_P(RendererTintTest, OpacityAndColourTintTheImage) {
    auto faded = solid("w.png", 40, 40, kWhite);
    faded->setAnchorPoint({0.5f, 0.5f});
    faded->setPosition(100, 100);
    faded->setRotation(GetParam().rotation);
    faded->setScaleX(GetParam().scaleX);
    faded->setOpacity(128);
    auto tinted = solid("w.png", 40, 40, kWhite);
    tinted->setAnchorPoint({0.5f, 0.5f});
    tinted->setPosition(200, 100);
    tinted->setRotation(GetParam().rotation);
    tinted->setScaleX(GetParam().scaleX);
    tinted->setColor({255, 128, 0});
    auto parent = Node::create();
    parent->setCascadeOpacityEnabled(true);
    parent->setOpacity(128);
    m_scene->addChild(parent);
    auto child = solid("w.png", 40, 40, kWhite, parent);
    child->setAnchorPoint({0.5f, 0.5f});
    child->setPosition(300, 100);
    child->setRotation(GetParam().rotation);
    child->setScaleX(GetParam().scaleX);
    render();
    EXPECT_TRUE(near(at(100, 100), {128, 128, 128, 255}));
    EXPECT_TRUE(near(at(200, 100), {255, 128, 0, 255}));
    EXPECT_TRUE(near(at(300, 100), {128, 128, 128, 255}));
}

INSTANTIATE_TEST_SUITE_P(Paths, RendererTintTest, ::testing::Values(Turn{0.0f, 1.0f}, Turn{180.0f, 1.0f}, Turn{30.0f, 1.5f}),
                         [](const auto& info) {
                             return "Turned" + std::to_string(int(info.param.rotation)) +
                                    (info.param.scaleX != 1.0f ? "Stretched" : "");
                         });

TEST_F(RendererTest, AbsurdScalesAreNotDrawnAndDoNotStopTheFrame) {
    for (float rotation : {0.0f, 45.0f}) {
        auto huge = solid("g.png", 10, 10, kGreen);
        huge->setScale(1.0e20f, 3.0e19f);
        huge->setRotation(rotation);
    }
    auto s = solid("r.png", 50, 50, kRed);
    s->setPosition(100, 100);
    render();
    EXPECT_TRUE(near(at(110, 110), kRed));
}

TEST_F(RendererTest, InvisibleNodesAndTheirChildrenAreSkipped) {
    auto s = solid("r.png", 50, 50, kRed);
    s->setPosition(100, 100);
    auto child = solid("g.png", 20, 20, kGreen, s);
    s->setVisible(false);
    render();
    EXPECT_TRUE(near(at(110, 110), kBlack));
}

class RendererStretchTest : public RenderFixture {
protected:
    void SetUp() override { setUpFrame(1280, 640); }
};

TEST_F(RendererStretchTest, ExactFitStretchesTheDesignAreaToTheFrame) {
    writeSolidPng("r.png", 100, 100, kRed);
    auto s = Sprite::create("r.png");
    s->setAnchorPoint({0.0f, 0.0f});
    s->setPosition(480, 320);  // design 480–580 × 320–420: frame x 640–773, rows 220–319
    m_scene->addChild(s);
    render();
    EXPECT_EQ(m_renderer->getFrameWidth(), 1280);
    EXPECT_TRUE(near(m_renderer->readPixel(645, 315), kRed));
    EXPECT_TRUE(near(m_renderer->readPixel(770, 225), kRed));
    EXPECT_TRUE(near(m_renderer->readPixel(777, 260), kBlack));
    EXPECT_TRUE(near(m_renderer->readPixel(636, 260), kBlack));
}

TEST_F(RendererTest, FadeOverlayDarkensTheSceneOnScreen) {
    auto s = solid("w.png", 960, 640, kWhite);
    auto next = Scene::create();
    Director& director = Director::getInstance();
    director.replaceScene(next, 1.0f);
    director.mainLoop(1.0f / 60.0f);   // the change applies: the fade starts
    director.mainLoop(0.25f);          // a quarter through: the old scene, half covered
    render();
    EXPECT_EQ(director.getSceneOnScreen(), m_scene.get());
    EXPECT_TRUE(near(at(480, 320), {128, 128, 128, 255}, 6));
}

}  // namespace
}  // namespace engine::testing

namespace engine::testing {
namespace {

// The window back end (on SDL's dummy video driver in the suite) draws the same pixels as the headless one.
TEST_F(RendererTest, WindowAndHeadlessBackEndsDrawTheSamePixels) {
    std::unique_ptr<Renderer> window = Renderer::createWindow("test", 960, 640);
    if (!window) GTEST_SKIP() << "no window back end here";
    writePng("lr.png", 40, 20, {{0, 0, 20, 20, kGreen}, {20, 0, 20, 20, {0, 0, 255, 128}}});
    for (int i = 0; i < 12; ++i) {
        auto s = Sprite::create("lr.png");
        s->setPosition(80.0f * float(i) + 40.0f, 300.0f);
        s->setRotation(30.0f * float(i));
        s->setScale(1.0f + 0.25f * float(i % 3), 1.0f);
        s->setOpacity(uint8_t(255 - 15 * i));
        s->setColor({255, uint8_t(255 - 20 * i), 255});
        m_scene->addChild(s);
    }
    m_renderer->renderFrame();
    window->renderFrame();
    // Edges may be rasterised a pixel apart (a GPU renderer under a real display): compare the pixels
    // whose neighbours all have their colour.
    auto interior = [&](int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (!near(m_renderer->readPixel(x + dx, y + dy), m_renderer->readPixel(x, y), 4)) return false;
        return true;
    };
    int compared = 0;
    for (int y = 300; y < 340; y += 3)
        for (int x = 1; x < 960; x += 3) {
            if (!interior(x, y)) continue;
            EXPECT_TRUE(near(m_renderer->readPixel(x, y), window->readPixel(x, y), 4)) << x << "," << y;
            ++compared;
        }
    EXPECT_GT(compared, 3000);
}

}  // namespace
}  // namespace engine::testing
