/*
 * Builds the quit dialog from a layout file and works on the nodes found in it. load fills the
 * pointers that the other methods use, and remove clears them again. For the promotion variant,
 * setTiles puts the sheet on both tiles and chooseRow picks the cell each one shows; the row kept
 * there also decides which ids the tiles stand for.
 */
#include "promotion/screens/quit_dialog.h"

#include <stdlib.h>

#include <cassert>

#include "engine/layout/layout_reader.h"
#include "engine/node/node.h"
#include "engine/render/sprite.h"
#include "framework/screen_parts.h"
#include "promotion/promotion.h"

namespace promotion {

namespace {
constexpr engine::Vec2 kDialogPosition = framework::kDesignCentre;
constexpr float kDialogGlobalZ = 20.0f;
}  // namespace

void QuitDialog::load(engine::Node* parent, const char* file) {
    engine::RefPtr<engine::Node> dialog = engine::LayoutReader::createNode(file);
    dialog->setPosition(kDialogPosition);
    dialog->setAnchorPoint({0.5f, 0.5f});
    dialog->setGlobalZOrder(kDialogGlobalZ);
    parent->addChild(dialog.get(), 0);
    // The parent's child list keeps the dialog alive once the local reference ends; m_node only
    // points at it.
    m_node = dialog.get();
    m_timeline = engine::LayoutReader::createTimeline(file);
    m_node->runAction(m_timeline.get());
    m_timeline->gotoFrameAndPause(0);

    // "text" is looked up first because button() searches inside it and gives null without it.
    m_text = m_node->getChildByName("text");
    m_yes = button("yes");
    m_no = button("no");
    m_rateUs = button("rateus");
    m_tile0 = button("exitAd_0");
    m_tile1 = button("exitAd_1");
}

void QuitDialog::remove() {
    if (m_node) m_node->removeFromParentAndCleanup(true);
    m_node = m_text = m_yes = m_no = m_rateUs = m_tile0 = m_tile1 = nullptr;
    m_timeline = nullptr;
}

engine::Sprite* QuitDialog::tileSprite(int column) const { return dynamic_cast<engine::Sprite*>(tile(column)); }

engine::Node* QuitDialog::button(const std::string& name) const {
    return m_text ? m_text->getChildByName(name) : nullptr;
}

bool QuitDialog::setTiles(const std::string& sheet) {
    engine::Sprite* left = tileSprite(0);
    engine::Sprite* right = tileSprite(1);
    return sheet != Promotion::kNone && left && right && left->setTexture(sheet) && right->setTexture(sheet);
}

// Row 1 gives y = 200: the left tile shows the cell at (0, 200), the right one the cell at (200,
// 200), matching id indices 2 and 3.
int QuitDialog::chooseRow() {
    m_row = int(lrand48() % 2);
    const float y = float(m_row) * kCellSize;
    if (engine::Sprite* left = tileSprite(0)) left->setTextureRect({0.0f, y, kCellSize, kCellSize});
    if (engine::Sprite* right = tileSprite(1)) right->setTextureRect({kCellSize, y, kCellSize, kCellSize});
    return m_row;
}

engine::Vec2 QuitDialog::toTextSpace(engine::Vec2 world) const {
    assert(m_text);
    return m_text->convertToNodeSpace(world);
}

// A bounding box is in the space of the node's parent, here "text", so a world point must be
// converted before this test.
bool QuitDialog::contains(engine::Node* button, engine::Vec2 inText) {
    return button && button->getBoundingBox().containsPoint(inText);
}

bool QuitDialog::hit(engine::Node* button, engine::Vec2 world) const {
    // m_text is tested before toTextSpace, which asserts on it.
    return button && m_text && contains(button, toTextSpace(world));
}

void QuitDialog::play(const char* animation) {
    if (m_timeline) m_timeline->play(animation, false);
}

}  // namespace promotion
