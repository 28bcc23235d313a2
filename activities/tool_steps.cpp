// The runner's touches and flow. Every answer keeps the order of its effects: the sounds a step
// plays and stops, and the moment it opens or closes the gate, are the activities' own.
#include "activities/tool_steps.h"

#include <string>

#include "activities/activity_scene.h"
#include "engine/node/node.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"

namespace activities {

// The header cannot read ActivityScene's constant, having only a forward declaration, so it keeps
// its own for the default arguments; the build stops if the two drift apart.
static_assert(ActivityScene::kBobTime == 0.5f, "the runner bobs as the skeleton does");

// The rows are copied, so the caller's span may go away afterwards. The prompts and loop sounds in
// them are plain pointers and must outlive the runner.
ToolSteps::ToolSteps(ActivityScene& scene, std::span<const ToolStep> steps, Config config)
    : m_scene(scene), m_steps(steps.begin(), steps.end()), m_config(config), m_drag(scene) {}

void ToolSteps::attach(engine::Node* set) {
    m_tools.assign(m_steps.size(), nullptr);
    m_homes.assign(m_steps.size(), {});
    for (int step = 0; step < count(); ++step) {
        // A row without a tool number uses its own index: row 2 with tool -1 looks for "btn2",
        // while row 3 with tool 1 shares what row 1 found.
        const int index = m_steps[step].tool < 0 ? step : m_steps[step].tool;
        if (index < step) {  // a tool that serves an earlier step too
            // Copied rather than looked up again, because the tool may be parked by now and its
            // position would no longer be its home.
            m_tools[step] = m_tools[index];
            m_homes[step] = m_homes[index];
            continue;
        }
        engine::Node* tool = set ? set->getChildByName(m_config.toolPrefix + std::to_string(index)) : nullptr;
        m_tools[step] = tool;
        if (!tool) continue;
        // Read before parking, for the same reason. A tool that is not found keeps a null entry
        // and a zero home.
        m_homes[step] = tool->getPosition();
        if (m_steps[step].park) Animations::parkAtOnce(tool, *m_steps[step].park);
    }
}

void ToolSteps::findTargets(engine::Node* set, std::span<engine::Node*> nodes, std::span<engine::Vec2> homes,
                            const char* prefix) {
    for (size_t k = 0; k < nodes.size(); ++k) {
        nodes[k] = set ? set->getChildByName(prefix + std::to_string(k)) : nullptr;
        // `homes` may be shorter than `nodes`, and a node that is missing leaves its home slot
        // untouched.
        if (nodes[k] && k < homes.size()) homes[k] = nodes[k]->getPosition();
    }
    setTargets(nodes);
}

engine::Node* ToolSteps::target(int index) const {
    return index >= 0 && index < static_cast<int>(m_targets.size()) ? m_targets[index] : nullptr;
}

bool ToolSteps::overTarget(int step) const {
    for (int index : m_steps[step].targets)
        if (index >= 0 && m_drag.overlaps(target(index))) return true;
    return false;
}

// ---- touches

int ToolSteps::currentToolAt(engine::Vec2 point) const {
    const int step = m_scene.m_step;
    engine::Node* node = tool(step);
    return node && node->getBoundingBox().containsPoint(point) ? step : -1;
}

// Gives false only for a tap, which is over at once and sets no holder; a pick-up and a touch that
// takes nothing both give true.
bool ToolSteps::began(int touch, engine::Vec2 point) {
    // A second finger while a tool is held: taking the held tool would make it jump between the
    // fingers (and play its loop twice), taking another would leave the first off home.
    if (m_holder) return true;
    const int step = m_scene.toolUnder(point);
    if (!inRange(step)) return true;
    m_scene.m_step = step;  // the activity may let another step's tool be the one taken
    if (m_steps[step].kind == StepKind::Tap) {
        tap(step);
        return false;
    }
    pickUp(step);
    m_holder = touch;
    return true;
}

void ToolSteps::tap(int step) {
    m_scene.onBtnTouchStatic(tool(step), true, true, true);
    if (m_config.tapCalmsEyes)
        m_scene.stopSparkleAndEyes();
    else if (engine::ParticleSystem* sparkle = m_scene.getSparkle())
        sparkle->stopSystem();
    // Runs last, after the sparkle is stopped, so whatever the hook starts is not undone here.
    runHook(step);
}

void ToolSteps::pickUp(int step) {
    m_drag.pickUp(tool(step), home(step), ActivityScene::kHeldToolZ, m_steps[step].loopSound);
    showHand(step);
    m_scene.toolPickedUp(step);
}

void ToolSteps::moved(int touch, engine::Vec2 point) {
    // An empty holder is unequal to every touch id, so moves with nothing held end here too.
    if (m_holder != touch) return;
    const int step = m_scene.m_step;
    if (!m_scene.isTouchEnabled() || !isDragStep(step) || !isHolding(step)) return;
    m_drag.follow(point);
    if (m_steps[step].kind == StepKind::DragToTarget)
        reachTarget(step);
    else
        rub(step);
}

// The tool is dropped where it met the target, not sent home, and the hook takes it from there.
// The drag and the holder are cleared and the gate closed before the hook runs, so a hook that
// offers the next step starts from a clean state and its opened gate stays open.
void ToolSteps::reachTarget(int step) {
    if (!overTarget(step)) return;
    hideHand();
    m_scene.stopSparkleAndEyes();
    m_drag.drop();
    m_holder.reset();
    m_scene.disableTouch();
    runHook(step);
}

ToolDrag::Rub ToolSteps::rubTarget(int step, int delta) const {
    engine::Node* rubbed = target(m_steps[step].targets[0]);
    return ToolDrag::rub(rubbed, delta, m_drag.overlaps(rubbed));
}

void ToolSteps::rub(int step) {
    // The activity receives only the direction, +1 or -1, and answers with the result of the rub.
    const ToolDrag::Rub rubbed = m_scene.rubStep(step, m_steps[step].kind == StepKind::RubOn ? +1 : -1);
    if (rubbed == ToolDrag::Rub::Missed) return;
    hideHand();
    if (rubbed != ToolDrag::Rub::Done) return;
    // The drag's finish makes no sound call itself, so the tool's loop is ended here, before the
    // hook can start sounds of its own.
    m_scene.stopAllEffect();
    m_scene.stopSparkleAndEyes();
    m_drag.finish();
    m_holder.reset();
    runHook(step);
}

void ToolSteps::ended(int touch) {
    if (m_holder != touch) return;
    // Cleared even if the gate has closed meanwhile; otherwise began would go on ignoring every
    // later touch.
    m_holder.reset();
    const int step = m_scene.m_step;
    if (!m_scene.isTouchEnabled() || !isDragStep(step) || !isHolding(step)) return;
    letGo();
}

void ToolSteps::letGo() {
    // Cleared here as well because letGo is public and can be called without an ended touch.
    m_holder.reset();
    const int step = m_scene.m_step;
    m_drag.release(m_steps[step].bobsWhenLetGo);
    m_scene.toolLetGo(step);
}

void ToolSteps::runHook(int step) const {
    // A row may have no hook. The pointer was cast from the activity's own type, so the scene must
    // really be that activity for the call to be valid.
    if (StepHook done = m_steps[step].onDone) (m_scene.*done)(step);
}

// ---- flow

void ToolSteps::offer(float halfPeriod) {
    const int step = m_scene.m_step;
    // A step past the last row, such as 5 with five rows, bobs nothing and speaks nothing, yet the
    // gate still opens.
    if (inRange(step)) m_scene.shakeNode(m_tools[step], 0.0f, ActivityScene::kBobDistance, halfPeriod);
    m_scene.enableTouch();
    if (inRange(step) && m_steps[step].prompt) m_scene.playEffect(m_steps[step].prompt, false);
}

void ToolSteps::advanceTo(int step, float halfPeriod) {
    // Stored unchecked; offer does the range check.
    m_scene.m_step = step;
    offer(halfPeriod);
}

void ToolSteps::showHand(int step) const {
    Indication* indication = m_scene.m_indication.get();
    if (!indication) return;
    // The step must be in range here, as the row is read without a check.
    const HandPose& pose = m_steps[step].hand;
    if (engine::Sprite* hand = indication->getHand()) hand->setRotation(pose.rotation);
    indication->showIndication(pose.at, pose.dx, pose.dy, kHandSwing);
}

void ToolSteps::hideHand() const {
    if (Indication* indication = m_scene.m_indication.get()) indication->hideIndication(0.0f);
}

}  // namespace activities
