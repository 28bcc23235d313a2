/*
 * Builds a paged picker from nodes in a scene's set and turns a touch point into a result the
 * scene can act on. attach has to succeed first, since it fills the node pointers and the
 * thumbnail table that touch and gridFun rely on. The open category and page are the shared state:
 * touch changes them through openCategory and turnPage, and both redraw through gridFun. A picked
 * item changes nothing here; the scene applies it from the returned indices.
 */
#include "activities/item_grid.h"

#include <cassert>
#include <utility>

#include "engine/render/sprite.h"
#include "framework/load_ad.h"

namespace activities {

ItemGrid::ItemGrid(loadAd& scene, ItemGridConfig config) : m_scene(scene), m_config(std::move(config)) {}

bool ItemGrid::attach(engine::Node* set) {
    if (!set) return false;
    m_grid = set->getChildByName(kGridName);
    m_buttons = set->getChildByName(kButtonsName);
    if (!m_grid || !m_buttons) return false;
    m_grid->setVisible(false);
    m_grid->setLocalZOrder(kGridZ);
    m_up = m_grid->getChildByName(kUpName);
    m_down = m_grid->getChildByName(kDownName);
    const int count = categoryCount();
    m_categoryButtons.assign(count, nullptr);
    m_thumbnails.assign(count, {});
    for (int c = 0; c < count; ++c) {
        m_categoryButtons[c] = m_buttons->getChildByName(kButtonPrefix + std::to_string(c));
        for (int n = 0; n < kItemsPerCategory; ++n) {
            engine::RefPtr<engine::Sprite> thumbnail = engine::Sprite::create(thumbnailImage(c, n));
            // Item 4 gives 4 % 3 = 1, the middle cell at (59, 201), which it shares with item 1 of
            // the other page; visibility alone decides which of the two is seen.
            thumbnail->setPosition(kCellPositions[n % kCells]);
            thumbnail->setScale(m_config.categories[c].thumbnailScale);
            m_grid->addChild(thumbnail, kThumbnailZ, n);
            m_thumbnails[c][n] = thumbnail.get();
        }
    }
    return true;
}

std::string ItemGrid::thumbnailImage(int c, int n) const {
    return m_config.folderPrefix + m_config.categories[c].name + "small/" + std::to_string(n) + ".png";
}

std::string ItemGrid::fullImage(int c, int n) const {
    return m_config.folderPrefix + m_config.categories[c].name + std::to_string(n) + ".png";
}

engine::Node* ItemGrid::getButton(int c) const {
    return c >= 0 && c < static_cast<int>(m_categoryButtons.size()) ? m_categoryButtons[c] : nullptr;
}

engine::Sprite* ItemGrid::getThumbnail(int c, int n) const {
    if (c < 0 || c >= static_cast<int>(m_thumbnails.size()) || n < 0 || n >= kItemsPerCategory) return nullptr;
    return m_thumbnails[c][n];
}

bool ItemGrid::hits(engine::Node* parent, engine::Node* child, engine::Vec2 point) const {
    return child && child->isVisible() && m_scene.getChildRect(parent, child).containsPoint(point);
}

// Category buttons are tested before the panel's visibility because they are what opens it. The
// first match wins, so one touch leads to at most one action.
ItemGrid::Touch ItemGrid::touch(engine::Vec2 point) {
    if (!m_grid) return {};
    for (int c = 0; c < categoryCount(); ++c) {
        engine::Node* button = m_categoryButtons[c];
        if (!button) continue;
        const bool hit = m_config.buttonsNeedVisible
                             ? hits(m_buttons, button, point)
                             : m_scene.getChildRect(m_buttons, button).containsPoint(point);
        if (!hit) continue;
        openCategory(c);
        return {Touch::Kind::Category, c, -1};
    }
    if (!m_grid->isVisible()) return {};
    if (hits(m_grid, m_up, point)) {
        turnPage(1);
        return {Touch::Kind::PageUp, m_category, -1};
    }
    if (hits(m_grid, m_down, point)) {
        turnPage(-1);
        return {Touch::Kind::PageDown, m_category, -1};
    }
    // Both pages are walked, but hits rejects hidden thumbnails, so the page that is not shown
    // cannot answer.
    for (int n = 0; n < kItemsPerCategory; ++n)
        if (hits(m_grid, m_thumbnails[m_category][n], point)) return {Touch::Kind::Item, m_category, n};
    return {};
}

void ItemGrid::openCategory(int c) {
    m_category = c;  // the page stays
    m_grid->setVisible(true);
    gridFun();
    // Must follow gridFun, which stops every sound effect and would cut the click off.
    m_scene.playEffect(kClickSound, false);
}

void ItemGrid::turnPage(int by) {
    // Adding kPages keeps the left side of % from going negative: from page 0, -1 gives (0 - 1 +
    // 2) % 2 = 1.
    m_page = (m_page + by + kPages) % kPages;
    gridFun();
}

void ItemGrid::gridFun() {
    // Every category is cleared, since m_category may have just changed and the previous one's
    // thumbnails occupy the same cells.
    for (auto& category : m_thumbnails)
        for (engine::Sprite* thumbnail : category) thumbnail->setVisible(false);
    for (int j = 0; j < kCells; ++j) {
        m_scene.stopAllEffect();
        m_thumbnails[m_category][m_page * kCells + j]->setVisible(true);
    }
}

// The category and page are kept, so the next category tap reopens the panel on the same page.
void ItemGrid::gridFunOut() {
    for (auto& category : m_thumbnails)
        for (engine::Sprite* thumbnail : category) thumbnail->setVisible(false);
    if (m_grid) m_grid->setVisible(false);
}

void ItemGrid::celebrateItem(engine::Node* camera) {
    m_scene.playEffect(kClickSound, false);
    m_scene.startExplosion(0.0f);
    m_scene.playEffect(loadAd::kCompletionSound, false);
    if (camera) camera->setVisible(true);
}

void ItemGrid::putOn(engine::Sprite* placeholder, int c, int n) const {
    if (!placeholder) return;
    placeholder->setVisible(true);
    placeholder->setTexture(fullImage(c, n));
}

}  // namespace activities
