// Index: the tables; creation (buttons, grid, girls, contestants, eyes, photo); entry; touches and
// eyes; switching girls; applying an item; the contest and the two judgings; the photo.
#include "activities/game_play_scene_makeup.h"

#include <algorithm>
#include <functional>

#include "engine/actions/actions.h"
#include "engine/layout/timeline.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/widgets/menu.h"
#include "engine/widgets/menu_item_image.h"
#include "framework/coins.h"

namespace {

constexpr int kGirlsCategories = GamePlaySceneMakeup::kCategoriesPerGirl;
// The activity's own moves, in seconds: a line for switching girls, for the way to the contest and
// for each judging.
struct Moves {
    float girlSlideTime = 0.5f, arrivalDelay = 0.3f, columnSlideTime = 0.35f;
    float contestSlideTime = 0.5f, contestStagger = 0.3f, judgesSettle = 0.5f, bgFadeTime = 0.3f;
    float cardHold = 2.0f, toFrontTime = 0.8f, toPodiumTime = 0.4f, nextContestantWait = 0.5f;
};
constexpr Moves kMoves{};
// The shift of the button column while the girls change. switchGirls applies it and then its
// negative, so the column ends where it began only if both moves run to their end.
const engine::Vec2 kColumnOut{-200.0f, 0.0f};
// The hand that points at the judges.
constexpr float kHandRotation = -90.0f;
constexpr int kHandSwing = 10;
constexpr float kHandHalfPeriod = 0.5f;
constexpr uint8_t kShown = 255;
constexpr uint8_t kTransparent = 0;
constexpr const char* kFirstCard = "sceneMakeup/judge0.png";
constexpr const char* kSecondCard = "sceneMakeup/judge1.png";
constexpr const char* kFirstCardAfter = "sceneMakeup/judge2.png";
constexpr const char* kSecondCardAfter = "sceneMakeup/judge3.png";

// Gives null for a missing parent, a missing child or a child that is not a sprite, so a lookup
// can go through a figure that may be absent.
engine::Sprite* spriteChild(engine::Node* parent, const std::string& name) {
    return parent ? dynamic_cast<engine::Sprite*>(parent->getChildByName(name)) : nullptr;
}

engine::Node* bodyChild(engine::Node* figure, const std::string& name) {
    engine::Node* body = figure ? figure->getChildByName("body") : nullptr;
    return body ? body->getChildByName(name) : nullptr;
}

std::string placedName(int slot) { return "placed" + std::to_string(slot); }

}  // namespace

// ---- the tables

const engine::Vec2 GamePlaySceneMakeup::kHandPosition{777.0f, 319.0f};
const engine::Vec2 GamePlaySceneMakeup::kParkRight{1960.0f, 0.0f};
const engine::Vec2 GamePlaySceneMakeup::kFrontOfStage{327.0f, 16.0f};
const engine::Vec2 GamePlaySceneMakeup::kFirstPlace{116.0f, 137.0f};
// On the podium's left step with her whole box inside the design area (x = -11 cut 11 pixels of her
// off at the left edge).
const engine::Vec2 GamePlaySceneMakeup::kSecondPlace{0.0f, 82.0f};

activities::ItemGridConfig GamePlaySceneMakeup::gridConfig() {
    // Categories 0 to 3 dress the first girl, 4 to 7 the second, on the same four placeholders.
    return {kFolderPrefix,
            {{"0-chikShad/"}, {"1-eyes/", 1.1f}, {"2-lens/"}, {"3-lips/"},
             {"4-chikShad/"}, {"5-eyes/"}, {"6-lens/"}, {"7-lips/"}},
            true};
}

GamePlaySceneMakeup::GamePlaySceneMakeup()
    : ActivityScene(kScreenName), m_grid(*this, gridConfig()) {}

// ---- creation

bool GamePlaySceneMakeup::createActivityObjects() {
    for (int i = 0; i < 3; ++i) m_change[i] = m_set->getChildByName("btnChange" + std::to_string(i));
    // The button's place on the set is kept, because applyItem later brings it there and
    // startContest slides it away from there.
    if (m_change[2]) m_revealPosition = m_change[2]->getPosition();
    if (!m_grid.attach(m_set)) return false;

    for (int g = 0; g < 2; ++g) {
        m_stageGirls[g] = m_set->getChildByName(g == 0 ? "girl1" : "girl2");
        if (!m_stageGirls[g]) return false;
        // Read before the second girl is parked below; taken afterwards, her home would be the
        // parking place and switchGirls could not bring her on stage.
        m_girlHomes[g] = m_stageGirls[g]->getPosition();
        engine::Node* body = m_stageGirls[g]->getChildByName("body");
        for (int slot = 0; slot < kGirlsCategories; ++slot) m_placed[g][slot] = spriteChild(body, placedName(slot));
    }
    // The second girl starts off stage, so the first one is dressed first and girlOnStage answers
    // 0.
    setPositionScreenRight(m_stageGirls[1], kParkRight, 0.0f);
    findContestants();
    findEyes();

    activities::ActivityPhoto::Parts parts{m_camera, m_menu, m_coins, m_explosion, m_littleExplosion};
    m_photo = std::make_unique<activities::ActivityPhoto>(
        *this, parts, [this](bool ok, const std::string& path) { onScreenShot(ok, path); });
    // The first list is what a picture hides, the second what comes back after it. The grid is
    // only in the first, so it stays closed.
    std::vector<engine::Node*> hidden = {m_grid.getGrid(), m_grid.getButtons(), m_change[0], m_change[1], m_change[2]};
    m_photo->setOverlays(hidden, {m_grid.getButtons(), m_change[0], m_change[1], m_change[2]});
    return true;
}

void GamePlaySceneMakeup::findContestants() {
    // Entries 0 and 1 are the judges, 2 and 3 the contestants. The homes are saved before the
    // parking below, since startContest and judgeFirst bring the figures back to them.
    for (int j = 0; j < 4; ++j) {
        m_judges[j] = m_set->getChildByName("judge" + std::to_string(j));
        if (m_judges[j]) m_judgeHomes[j] = m_judges[j]->getPosition();
    }
    setPositionScreenRight(m_judges[0], m_judgeHomes[0], 0.0f);
    setPositionScreenLeft(m_judges[1], m_judgeHomes[1], 0.0f);
    setPositionScreenRight(m_judges[2], kParkRight, 0.0f);
    setPositionScreenRight(m_judges[3], kParkRight, 0.0f);
    for (int g = 0; g < 2; ++g) {
        // Contestant 2 + g stands for girl g, with the same slot numbers, so applyItem can use one
        // girl and slot pair for both figures.
        engine::Node* contestant = m_judges[2 + g];
        engine::Node* body = contestant ? contestant->getChildByName("body") : nullptr;
        for (int slot = 0; slot < kGirlsCategories; ++slot)
            m_contestantPlaced[g][slot] = spriteChild(body, placedName(slot));
        m_contestantEyes[g] = bodyChild(contestant, "eyes");
    }
    // The contestants blink like the girls, the second 0.3 s after the first.
    eyeBlink(bodyChild(m_judges[2], "blink"), kBlinkClosedTime);
    if (engine::Node* second = bodyChild(m_judges[3], "blink"))
        runAction(engine::Sequence::create(engine::DelayTime::create(kSecondBlinkDelay),
                                           engine::CallFunc::create([this, second] { eyeBlink(second, kBlinkClosedTime); })));
}

// Has to run after the placeholders and findContestants have filled their tables, because it
// copies those pointers; earlier it would register only nulls.
void GamePlaySceneMakeup::findEyes() {
    m_eyeNodes = {m_placed[0][kLensSlot],        m_placed[1][kLensSlot],
                  m_contestantEyes[0],           m_contestantPlaced[0][kLensSlot],
                  m_contestantEyes[1],           m_contestantPlaced[1][kLensSlot]};
    // Factor i belongs to node i. A contestant's own eyes and her lens have the same factor, so
    // that the lens keeps its place over the eye as both follow.
    m_eyeFactors = {kLensFactor, kLensFactor, kContestantEyeFactor, kContestantEyeFactor, kContestantEyeFactor,
                    kContestantEyeFactor};
    for (int i = 0; i < kEyeCount; ++i) {
        m_eyeNodeRest[i] = m_eyeNodes[i] ? m_eyeNodes[i]->getPosition() : engine::Vec2{};
        addFollowingEye(m_eyeNodes[i], m_eyeFactors[i]);
    }
}

// ---- entry

void GamePlaySceneMakeup::onActivityEntered() {
    enableTouch();
    startIdleExpressions();
    if (m_mainTimeline) m_mainTimeline->play("enter", false);
}

// ---- touches

bool GamePlaySceneMakeup::hitsBox(engine::Node* node, engine::Vec2 point) const {
    // Only the box counts, not whether the node is visible. Figures and buttons are therefore
    // taken out of play by moving them off the stage, not by hiding them.
    return node && node->getBoundingBox().containsPoint(point);
}

// The boxes are tried in this order and the first hit ends the touch, so a contestant wins over a
// button or the grid where they overlap. A tap on a contestant who has had her turn does nothing.
bool GamePlaySceneMakeup::activityTouchBegan(engine::Vec2 point) {
    if (hitsBox(m_judges[2], point)) {
        if (m_contestantTaps == 0) judgeFirst();
        return true;
    }
    if (hitsBox(m_judges[3], point)) {
        // She is parked until judgeFirst brings her on, by which time the count is 1. givePlace
        // raises it to 2, so later taps on her start nothing.
        if (m_contestantTaps <= 1) judgeSecond();
        return true;
    }
    if (hitsBox(m_change[2], point)) {
        startContest();
        return true;
    }
    if (hitsBox(m_change[0], point)) {
        pressSwitch(1);
        return true;
    }
    if (hitsBox(m_change[1], point)) {
        pressSwitch(0);
        return true;
    }
    const activities::ItemGrid::Touch hit = m_grid.touch(point);
    if (hit.hit()) stopSparkleAndEyes();
    if (hit.kind == activities::ItemGrid::Touch::Kind::Item) applyItem(hit.category, hit.item);
    return true;
}

// ---- switching girls

void GamePlaySceneMakeup::pressSwitch(int arriving) {
    playEffect(m_buttonSound, false);
    stopSparkleAndEyes();
    // The girl it brings is already on stage: only the click.
    if (m_stageGirls[arriving]->getPositionX() < 960.0f) return;
    switchGirls(1 - arriving, arriving);
}

void GamePlaySceneMakeup::switchGirls(int leaving, int arriving) {
    // Touch stays closed until the column is back, 0.35 + 0.35 = 0.7 s later. A second press in
    // between would add another pair of relative moves and mix up which buttons are shown.
    disableTouch();
    m_grid.getGrid()->setVisible(false);
    setPositionScreenRight(m_stageGirls[leaving], kParkRight, kMoves.girlSlideTime);
    engine::Node* girl = m_stageGirls[arriving];
    const engine::Vec2 home = m_girlHomes[arriving];
    // The arriving girl sets off 0.3 s after the leaving one, who is still sliding until 0.5 s.
    // Both values are copied, as this function has returned by then.
    runAction(engine::Sequence::create(engine::DelayTime::create(kMoves.arrivalDelay),
                                       engine::CallFunc::create([this, girl, home] { resetPosition(girl, home); })));
    m_grid.getButtons()->runAction(engine::Sequence::create(
        engine::MoveBy::create(kMoves.columnSlideTime, kColumnOut),
        engine::CallFunc::create([this, leaving, arriving] {
            // The swap happens at the far end of the slide, so the returning column already
            // carries the other girl's buttons.
            showButtonsOf(leaving, false);
            showButtonsOf(arriving, true);
        }),
        engine::MoveBy::create(kMoves.columnSlideTime, -kColumnOut),
        engine::CallFunc::create([this] { enableTouch(); })));
}

void GamePlaySceneMakeup::showButtonsOf(int girl, bool shown) {
    // Covers categories 0 to 3 for girl 0 and 4 to 7 for girl 1.
    for (int c = girl * kGirlsCategories; c < (girl + 1) * kGirlsCategories; ++c)
        if (engine::Node* button = m_grid.getButton(c)) button->setVisible(shown);
}

// ---- applying an item

void GamePlaySceneMakeup::applyItem(int category, int item) {
    m_grid.celebrateItem(m_camera);
    // Category 6, for example, gives girl 1 and slot 2, the second girl's lens.
    const int girl = category / kGirlsCategories;
    const int slot = category % kGirlsCategories;
    m_grid.putOn(m_placed[girl][slot], category, item);
    // The contestant who stands for this girl wears it too; a lens covers her own eyes for good.
    if (slot == kLensSlot && m_contestantEyes[girl]) m_contestantEyes[girl]->setVisible(false);
    // startContest copies nothing to the contestants, so the mirror has to be kept up with every
    // item here, while the contestant is still parked.
    if (engine::Sprite* mirror = m_contestantPlaced[girl][slot]) {
        mirror->setOpacity(kShown);
        mirror->setTexture(m_grid.fullImage(category, item));
    }
    playRandomExpression(kVoicePrefix, 1, 4);
    m_grid.gridFunOut();
    m_done[category] = true;
    // One item on each girl is enough for the contest button to come: categories 1 and 6 alone
    // bring it. Further items only send it to the same place again.
    const bool first = std::any_of(m_done.begin(), m_done.begin() + kGirlsCategories, [](bool d) { return d; });
    const bool second = std::any_of(m_done.begin() + kGirlsCategories, m_done.end(), [](bool d) { return d; });
    if (first && second && m_change[2]) resetPosition(m_change[2], m_revealPosition);
}

// ---- the contest

void GamePlaySceneMakeup::startContest() {
    // Never cleared. From here on the hint points at the contestants instead of the categories,
    // and hintStep counts from 100.
    m_contestStarted = true;
    playEffect(m_buttonSound, false);
    stopSparkleAndEyes();
    // An arrival or other move still running on the button would pull against its slide off the
    // stage.
    m_change[2]->stopAllActions();
    disableTouch();
    auto wait = [](float seconds) { return engine::DelayTime::create(seconds); };
    auto then = [](std::function<void()> what) { return engine::CallFunc::create(std::move(what)); };
    // The waits separate the starts, not the ends: the steps begin at 0, 0.3, 0.6, 0.9, 1.2 and
    // 1.7 s, while each 0.5 s slide runs on its own node and overlaps the next. Touch is closed
    // throughout and opens only in the last step, so a step that is added must come before it.
    runAction(engine::Sequence::create(
        then([this] { setPositionScreenButtom(m_change[2], m_revealPosition, kMoves.contestSlideTime); }),
        wait(kMoves.contestStagger), then([this] {
            const float slide = kMoves.contestSlideTime;
            setPositionScreenLeft(m_grid.getButtons(), m_grid.getButtons()->getPosition(), slide);
            setPositionScreenRight(m_grid.getGrid(), m_grid.getGrid()->getPosition(), slide);
        }),
        wait(kMoves.contestStagger), then([this] {
            for (engine::Node* girl : m_stageGirls) setPositionScreenRight(girl, kParkRight, kMoves.contestSlideTime);
        }),
        wait(kMoves.contestStagger), then([this] {
            for (int i = 0; i < 2; ++i)
                if (m_change[i])
                    setPositionScreenRight(m_change[i], m_change[i]->getPosition(), kMoves.contestSlideTime);
            if (engine::Node* bg = m_set->getChildByName("bg"))
                bg->runAction(engine::FadeOut::create(kMoves.bgFadeTime));
        }),
        wait(kMoves.contestStagger), then([this] {
            // Stops before index 3: the judges and the first contestant come on now, and the
            // second contestant waits for the end of judgeFirst.
            for (int j = 0; j < 3; ++j)
                if (m_judges[j]) resetPosition(m_judges[j], m_judgeHomes[j]);
        }),
        wait(kMoves.judgesSettle), then([this] {
            if (m_indication) {
                m_indication->getHand()->setRotation(kHandRotation);
                m_indication->showIndication(kHandPosition, kHandSwing, 0, kHandHalfPeriod);
            }
            // Set before touch opens, because activityTouchBegan starts judgeFirst only at 0.
            m_contestantTaps = 0;
            enableTouch();
        })));
}

// The score cards and their glows are all children of judge 0. Without that judge or the child the
// result is null, and givePlace then goes on without the picture.
engine::Node* GamePlaySceneMakeup::card(const char* name) const {
    return m_judges[0] ? m_judges[0]->getChildByName(name) : nullptr;
}

// The part both judgings share: the card shows for 2.0 s, then the contestant walks to the front
// in 0.8 s and to her place in 0.4 s, arriving at 3.2 s. It closes touch and never opens it again,
// so the parts in "then" must do that.
void GamePlaySceneMakeup::givePlace(const Placing& placing, engine::Sequence::Parts then) {
    playEffect(m_buttonSound, false);
    stopSparkleAndEyes();
    disableTouch();
    if (m_indication) m_indication->hideIndication(0.0f);
    // Counted at the tap and not at the end of the walk, so the hint already points at the second
    // contestant while the first is still being placed.
    ++m_contestantTaps;
    engine::Sprite* shown = dynamic_cast<engine::Sprite*>(card(placing.card));
    engine::Node* glow = card(placing.glow);
    // The callbacks run long after this call, when the caller's temporary placing is gone, so each
    // one holds its own copy.
    engine::Sequence::Parts parts = {
        engine::CallFunc::create([this, shown, glow, placing] {
            if (shown) shown->setTexture(placing.cardImage);
            if (glow) glow->setOpacity(kShown);
            playEffect(placing.sound, false);
        }),
        engine::DelayTime::create(kMoves.cardHold), engine::CallFunc::create([shown, glow, placing] {
            if (shown) shown->setTexture(placing.cardImageAfter);
            if (glow) glow->setOpacity(kTransparent);
        }),
        engine::MoveTo::create(kMoves.toFrontTime, kFrontOfStage),
        engine::MoveTo::create(kMoves.toPodiumTime, placing.place)};
    parts.insert(parts.end(), then.begin(), then.end());
    // Run on the contestant herself, since the two moves act on whichever node runs the sequence.
    m_judges[placing.contestant]->runAction(engine::Sequence::create(std::move(parts)));
}

// The result is fixed: the first girl's contestant takes the first place whatever she wears. After
// her 3.2 s the second contestant comes on, and touch opens 0.5 s later, at 3.7 s.
void GamePlaySceneMakeup::judgeFirst() {
    givePlace({2, "c4", "c3", kFirstCard, kFirstCardAfter, kFirstPlaceSound, kFirstPlace},
              {engine::CallFunc::create([this] {
                   if (m_judges[3]) resetPosition(m_judges[3], m_judgeHomes[3]);
               }),
               engine::DelayTime::create(kMoves.nextContestantWait), engine::CallFunc::create([this] {
                   if (m_indication) m_indication->showIndication(kHandPosition, kHandSwing, 0, kHandHalfPeriod);
                   enableTouch();
               })});
}

// Nobody follows her, so touch opens and the completion sequence starts as soon as she stands on
// her place.
void GamePlaySceneMakeup::judgeSecond() {
    givePlace({3, "c1", "c2", kSecondCard, kSecondCardAfter, kSecondPlaceSound, kSecondPlace},
              {engine::CallFunc::create([this] {
                  enableTouch();
                  runCompletionSequence();
              })});
}

// ---- the photo

void GamePlaySceneMakeup::onCameraPressed() { m_photo->take(); }

void GamePlaySceneMakeup::onScreenShot(bool ok, const std::string& fullPath) { m_photo->finish(ok, fullPath); }

// ---- the hint

int GamePlaySceneMakeup::girlOnStage() const {
    // Read from where the second girl stands, not from a flag, so the answer changes during a
    // slide, at the moment she crosses x = 960. pressSwitch uses the same limit.
    return m_stageGirls[1] && m_stageGirls[1]->getPositionX() < 960.0f ? 1 : 0;
}

// Tries the goals from the latest to the earliest: completed, contest running, a category the girl
// on stage still lacks, the contest button, the other girl. With categories 0 to 3 done and
// nothing on the second girl, it ends at "btnChange0"; with category 5 done as well, it gives the
// contest button.
activities::ActivityScene::Hint GamePlaySceneMakeup::currentHint() const {
    if (isTaskComplete()) return ActivityScene::currentHint();
    if (m_contestStarted) return {m_judges[m_contestantTaps == 0 ? 2 : 3], {}};
    const int girl = girlOnStage();
    // The hint asks for all four categories of the girl on stage, although one per girl already
    // brings the contest button.
    for (int c = girl * kCategoriesPerGirl; c < (girl + 1) * kCategoriesPerGirl; ++c)
        if (!m_done[c]) return {m_grid.getButton(c), m_values.startSound};
    const bool first = std::any_of(m_done.begin(), m_done.begin() + kCategoriesPerGirl, [](bool d) { return d; });
    const bool second = std::any_of(m_done.begin() + kCategoriesPerGirl, m_done.end(), [](bool d) { return d; });
    if (first && second && m_change[2]) return {m_change[2], m_values.startSound};
    // "btnChange0" brings the second girl, "btnChange1" the first.
    return {m_change[girl == 0 ? 0 : 1], m_values.startSound};
}

int GamePlaySceneMakeup::hintStep() const {
    if (isTaskComplete()) return kCompletedStep;
    const int done = static_cast<int>(std::count(m_done.begin(), m_done.end(), true));
    // The ranges never meet, so each kind of progress gives a different number: 0 to 8 with the
    // first girl on stage, 10 to 18 with the second, 100 to 102 in the contest. Three items done
    // and the second girl on stage give 13, so switching girls counts as a change of step too.
    return m_contestStarted ? 100 + m_contestantTaps : done + 10 * girlOnStage();
}
