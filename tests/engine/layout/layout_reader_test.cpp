// LayoutReader: members load as written (defaults by type, nested references in place), every call
// gives a fresh tree, and broken or hostile files give one log line and an empty node.
#include "engine/layout/layout_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/layout/stand_in_node.h"
#include "engine/render/sprite.h"
#include "layout_fixture.h"

namespace engine {
namespace {

using LayoutReaderTest = LayoutFixture;

const StandInNode* standIn(const Node* node) { return dynamic_cast<const StandInNode*>(node); }

TEST_F(LayoutReaderTest, LoadsMembersDefaultsAndReferencesAsWritten) {
    RefPtr<Node> root = LayoutReader::createNode("props.csb");
    EXPECT_TRUE(m_lines.empty());
    EXPECT_EQ(root->getName(), "root");
    EXPECT_EQ(root->getContentSize(), Size(960, 640));
    EXPECT_EQ(root->getAnchorPoint(), Vec2(0, 0));  // plain nodes default to the corner
    ASSERT_EQ(root->getChildrenCount(), 8u);

    Node* plate = root->getChildByName("plate");
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(plate->getTag(), 7);
    EXPECT_EQ(plate->getActionTag(), 31);
    EXPECT_EQ(plate->getPosition(), Vec2(100, 200));
    EXPECT_EQ(plate->getAnchorPoint(), Vec2(0.25f, 0.75f));
    EXPECT_EQ(plate->getContentSize(), Size(40, 30));
    EXPECT_FLOAT_EQ(plate->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(plate->getScaleY(), 0.5f);
    EXPECT_FLOAT_EQ(plate->getRotation(), 45.0f);
    EXPECT_EQ(plate->getOpacity(), 128);
    EXPECT_EQ(plate->getColor(), (Color3B{10, 20, 30}));
    EXPECT_FALSE(plate->isVisible());
    EXPECT_EQ(plate->getLocalZOrder(), 3);
    EXPECT_FLOAT_EQ(plate->getGlobalZOrder(), 1.5f);
    EXPECT_FALSE(plate->isCascadeOpacityEnabled());
    auto* plateSprite = dynamic_cast<Sprite*>(plate);
    ASSERT_NE(plateSprite, nullptr);
    ASSERT_NE(plateSprite->getTexture(), nullptr);
    EXPECT_EQ(plateSprite->getTexture()->getContentSize(), Size(8, 6));
    EXPECT_TRUE(plateSprite->isFlippedX());
    EXPECT_FALSE(plateSprite->isFlippedY());

    Node* defaults = root->getChildByName("defaults");
    EXPECT_EQ(defaults->getTag(), Node::kInvalidTag);
    EXPECT_EQ(defaults->getActionTag(), 0);
    EXPECT_EQ(defaults->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(defaults->getContentSize(), Size(4, 4));  // the image's
    EXPECT_EQ(defaults->getScaleX(), 1.0f);
    EXPECT_EQ(defaults->getOpacity(), 255);
    EXPECT_EQ(defaults->getColor(), Color3B::white());
    EXPECT_TRUE(defaults->isVisible());
    EXPECT_TRUE(defaults->isCascadeOpacityEnabled());

    EXPECT_EQ(standIn(root->getChildByName("title"))->getMember("text"), "Hello");
    EXPECT_EQ(standIn(root->getChildByName("play"))->getMember("normal"), "play.png");
    EXPECT_EQ(standIn(root->getChildByName("sparks"))->getMember("file"), "particles/title.plist");
    EXPECT_EQ(root->getChildByName("strip")->getContentSize(), Size(800, 200));
    // A type this build does not know loads as a plain node.
    Node* future = root->getChildByName("future");
    ASSERT_NE(future, nullptr);
    EXPECT_EQ(standIn(future), nullptr);

    // The reference: the wrapper takes the referencing node's members, the file's root is its child.
    Node* girl = root->getChildByTag(56);
    ASSERT_NE(girl, nullptr);
    EXPECT_EQ(girl->getName(), "girl1");
    EXPECT_EQ(girl->getPosition(), Vec2(300, 40));
    EXPECT_EQ(girl->getLocalZOrder(), -1);
    ASSERT_EQ(girl->getChildrenCount(), 1u);
    Node* body = girl->getChildByTag(212);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->getName(), "body");
    Node* eyes = body->getChildByTag(49);
    ASSERT_NE(eyes, nullptr);
    EXPECT_EQ(eyes->getPosition(), Vec2(5, 6));
}

TEST_F(LayoutReaderTest, EveryCallGivesAFreshTree) {
    RefPtr<Node> a = LayoutReader::createNode("props.csb");
    RefPtr<Node> b = LayoutReader::createNode("props.csb");
    ASSERT_NE(a.get(), b.get());
    a->getChildByName("plate")->setPosition(1, 1);
    EXPECT_EQ(b->getChildByName("plate")->getPosition(), Vec2(100, 200));
    EXPECT_NE(a->getChildByTag(56)->getChildByTag(212), b->getChildByTag(56)->getChildByTag(212));
}

TEST_F(LayoutReaderTest, NestingOfExactlyThirtyTwoLevelsLoads) {
    RefPtr<Node> node = LayoutReader::createNode("deep_32.csb");
    EXPECT_TRUE(m_lines.empty());
    int levels = 1;
    for (Node* n = node.get(); n->getChildrenCount() == 1; n = n->getChildren()[0].get()) ++levels;
    EXPECT_EQ(levels, 32);
}

// ---- broken and hostile files

struct BadFileCase {
    const char* file;
    const char* problem;  // part of the log line
};

class BadLayoutFileTest : public LayoutFixture, public ::testing::WithParamInterface<BadFileCase> {
protected:
    static std::string generatedDir() {
        // One folder per process: test runners may run the cases of this suite side by side.
        return (std::filesystem::temp_directory_path() / ("sls_layout_reader_test_" + std::to_string(::getpid())))
            .string();
    }
    // Files too large to keep in the repository are written once for the suite.
    static void SetUpTestSuite() {
        std::filesystem::create_directories(generatedDir());
        const std::string head = R"({"format": "sls-layout", "version": 1, "root": {"type": "node", "children": [)";
        {
            std::ofstream big(generatedDir() + "/big.csb");
            big << head << "]}}" << std::string(4 * 1024 * 1024, ' ');
        }
        {
            std::ofstream crowd(generatedDir() + "/crowd.csb");
            crowd << head;
            for (int i = 0; i < 20000; ++i) crowd << (i ? "," : "") << R"({"type":"node"})";
            crowd << "]}}";
        }
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(generatedDir()); }
    std::vector<std::string> searchPaths() const override { return {dataDir(), generatedDir()}; }
};

TEST_P(BadLayoutFileTest, LogsOneLineAndGivesAnEmptyNodeAndTimeline) {
    const BadFileCase& c = GetParam();
    RefPtr<Node> node = LayoutReader::createNode(c.file);
    ASSERT_TRUE(node);
    EXPECT_EQ(node->getChildrenCount(), 0u);
    EXPECT_EQ(node->getName(), "");
    ASSERT_EQ(m_lines.size(), 1u);
    EXPECT_NE(m_lines[0].find(c.file), std::string::npos) << m_lines[0];
    EXPECT_NE(m_lines[0].find(c.problem), std::string::npos) << m_lines[0];

    RefPtr<Timeline> timeline = LayoutReader::createTimeline(c.file);
    ASSERT_TRUE(timeline);
    EXPECT_TRUE(timeline->isEmpty());
    EXPECT_EQ(m_lines.size(), 2u);
    // Running and playing an empty timeline is harmless.
    m_scene->addChild(node.get());
    node->runAction(timeline.get());
    EXPECT_FALSE(timeline->play("idle", true));
    frames(2);
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadLayoutFileTest,
    ::testing::Values(BadFileCase{"wrong_type.csb", "root.children[0].pos: expected [x, y]"},
                      BadFileCase{"bad_format.csb", "format"}, BadFileCase{"bad_version.csb", "version"},
                      BadFileCase{"not_json.csb", "not valid JSON"},
                      BadFileCase{"unsorted_keys.csb", "not sorted by frame"},
                      BadFileCase{"deep.csb", "deeper than 32"},
                      BadFileCase{"deep_ref.csb", "deep_ref_inner.csb: nesting deeper than 32"},
                      BadFileCase{"cycle_a.csb", "reference cycle"},
                      BadFileCase{"missing_ref.csb", "nowhere.csb: file not found"},
                      BadFileCase{"absent.csb", "file not found"}, BadFileCase{"big.csb", "too large"},
                      BadFileCase{"crowd.csb", "more than 20000 nodes"}),
    [](const ::testing::TestParamInfo<BadFileCase>& info) {
        std::string name = info.param.file;
        return name.substr(0, name.find('.'));
    });

}  // namespace
}  // namespace engine
