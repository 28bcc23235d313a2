/*
 * Puts the item picked in the grid on the matching placeholder sprite and keeps one done flag per
 * category. A touch goes to the grid first; when it answers with an item, applyItem dresses the
 * girl, sets the flag and, once no flag is missing, starts the completion sequence. The same flags
 * drive the hint and its step. createActivityObjects has to run before touches and pictures, since
 * it attaches the grid and builds the photo flow they use.
 */
#include "activities/game_play_scene_dressup.h"

#include <algorithm>

#include "engine/layout/timeline.h"
#include "engine/widgets/menu.h"
#include "engine/widgets/menu_item_image.h"
#include "framework/coins.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"

namespace {
constexpr int kBodyTag = 2428;
constexpr const char* kEnterAnimation = "enter";
constexpr const char* kPlaceholderPrefix = "placed";

activities::ItemGridConfig gridConfig() {
    // The necklaces' thumbnails are drawn a little larger; the buttons are all shown, hit by rectangle.
    return {"sceneDressup/",
            {{"0-dress/"}, {"1-neclace/", 1.1f}, {"2-breslate/"}, {"3-glasses/"}, {"4-cap/"}},
            false};
}
}  // namespace

GamePlaySceneDressup::GamePlaySceneDressup()
    : ActivityScene(kScreenName), m_grid(*this, gridConfig()) {}

bool GamePlaySceneDressup::createActivityObjects() {
    m_grid.attach(m_set);
    for (int c = 0; c < kCategoryCount; ++c)
        m_placeholders[c] =
            dynamic_cast<engine::Sprite*>(m_set->getChildByName(kPlaceholderPrefix + std::to_string(c)));
    // The dress is reached by tag, through the body. Without girl1 the pointer stays null, which
    // applyItem checks before hiding it.
    if (engine::Node* girl = m_set->getChildByName("girl1"))
        m_defaultDress = follow(girl, {{kBodyTag, {}}, {kDefaultDressTag, {}}});
    m_photo = std::make_unique<activities::ActivityPhoto>(
        *this, activities::ActivityPhoto::Parts{m_camera, m_menu, m_coins, m_explosion, m_littleExplosion},
        [this](bool ok, const std::string& path) { onScreenShot(ok, path); });
    // The grid stays closed after a picture; the category column comes back.
    m_photo->setOverlays({m_grid.getGrid(), m_grid.getButtons()}, {m_grid.getButtons()});
    return true;
}

void GamePlaySceneDressup::onActivityEntered() {
    enableTouch();
    if (m_mainTimeline) m_mainTimeline->play(kEnterAnimation, false);
    startIdleExpressions();
}

bool GamePlaySceneDressup::activityTouchBegan(engine::Vec2 point) {
    const activities::ItemGrid::Touch touch = m_grid.touch(point);
    if (!touch.hit()) return true;
    stopSparkleAndEyes();
    // Any other kind of hit still calms the sparkle and the eyes but changes no clothes.
    if (touch.kind == activities::ItemGrid::Touch::Kind::Item) applyItem(touch.category, touch.item);
    return true;
}

void GamePlaySceneDressup::applyItem(int c, int n) {
    m_grid.celebrateItem(m_camera);
    m_grid.putOn(m_placeholders[c], c, n);
    m_grid.gridFunOut();
    playRandomExpression(kVoicePrefix, 1, kVoiceCount);
    // Her own dress comes off with the first dress and stays off whatever is worn later.
    if (c == kDressCategory && !m_done[c] && m_defaultDress) m_defaultDress->setVisible(false);
    m_done[c] = true;
    // The flags are never cleared, so after the fifth category every later item passes this loop
    // too, and m_completed is what keeps the sequence from running again.
    for (bool done : m_done)
        if (!done) return;
    if (m_completed) return;
    m_completed = true;
    runCompletionSequence();
}

void GamePlaySceneDressup::onCameraPressed() { m_photo->take(); }

void GamePlaySceneDressup::onScreenShot(bool ok, const std::string& fullPath) { m_photo->finish(ok, fullPath); }

activities::ActivityScene::Hint GamePlaySceneDressup::currentHint() const {
    if (isTaskComplete()) return ActivityScene::currentHint();
    // Goes by index, not by the order of dressing: with categories 0 and 2 done it points at
    // button 1, while hintStep gives 2.
    for (int c = 0; c < kCategoryCount; ++c)
        if (!m_done[c]) return {m_grid.getButton(c), m_values.startSound};
    return ActivityScene::currentHint();
}

int GamePlaySceneDressup::hintStep() const {
    if (isTaskComplete()) return kCompletedStep;
    return static_cast<int>(std::count(m_done.begin(), m_done.end(), true));
}
