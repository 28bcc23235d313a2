#include "promotion/screens/exit_menu.h"

#include <stdlib.h>

#include "app/settings_keys.h"
#include "bridge/message_names.h"
#include "bridge/send_message_with_params.h"
#include "engine/actions/call_func.h"
#include "engine/actions/delay_time.h"
#include "engine/actions/sequence.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/input/event_dispatcher.h"
#include "engine/input/event_listener_keyboard.h"
#include "engine/input/event_listener_touch_one_by_one.h"
#include "engine/input/touch.h"
#include "engine/layout/layout_reader.h"
#include "engine/render/sprite.h"
#include "engine/services/services.h"
#include "engine/widgets/menu.h"
#include "promotion/promotion.h"
#include "promotion/promotion_rules.h"

namespace {
constexpr engine::Vec2 kDialogPosition{480.0f, 320.0f};
constexpr float kDialogGlobalZ = 20.0f;

bool hit(engine::Node* button, engine::Vec2 p) { return button && button->getBoundingBox().containsPoint(p); }
}  // namespace

engine::RefPtr<exitMenu> exitMenu::createExitMenu(engine::Menu* hostMenu, loadBanner* hostLayer) {
    return create(hostMenu, hostLayer);
}

engine::RefPtr<exitMenu> exitMenu::create(engine::Menu* hostMenu, loadBanner* hostLayer) {
    engine::RefPtr<exitMenu> layer(new exitMenu());
    if (!layer->init(hostMenu, hostLayer)) return nullptr;
    return layer;
}

bool exitMenu::init(engine::Menu* hostMenu, loadBanner* hostLayer) {
    if (!engine::Layer::init()) return false;
    m_hostMenu = hostMenu;
    m_hostLayer = hostLayer;
    m_onMain = app::Settings::get(app::kIsOnMain);
    m_onLoading = app::Settings::get(app::kIsOnLoading);
    m_exitImageReady = app::Settings::get(app::kDownloadExitImageComplete);

    auto touch = engine::EventListenerTouchOneByOne::create();
    touch->setSwallowTouches(true);
    touch->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    engine::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(touch.get(), this);

    Promotion::instance()->callForLinks();

    SendMessageWithParams(bridge::msg::kShowAd, nullptr);
    if (m_hostLayer) setSceneScale(m_hostLayer);
    if (m_onMain || m_onLoading) {
        SendMessageWithParams(bridge::msg::kHideAd, nullptr);
        if (m_hostLayer) m_hostLayer->setScaleY(1.0f);
    }

    m_notReady = true;
    m_row = 0;
    if (!m_exitImageReady) {
        loadDefault();
    } else {
        engine::WeakRef<exitMenu> self(this);
        Promotion::sendRequest(Promotion::exitRulesUrl(), [self](const engine::HttpResponse& r) {
            if (exitMenu* menu = self.get()) menu->onHttpRequestCompleted(&r);
        });
    }
    return true;
}

void exitMenu::loadLayout(const char* file) {
    if (m_dialog) m_dialog->removeFromParentAndCleanup(true);
    engine::RefPtr<engine::Node> dialog = engine::LayoutReader::createNode(file);
    dialog->setPosition(kDialogPosition);
    dialog->setAnchorPoint({0.5f, 0.5f});
    dialog->setGlobalZOrder(kDialogGlobalZ);
    addChild(dialog.get(), 0);
    m_dialog = dialog.get();
    engine::RefPtr<engine::Timeline> timeline = engine::LayoutReader::createTimeline(file);
    m_dialog->runAction(timeline.get());
    timeline->gotoFrameAndPause(0);
    m_timeline = timeline.get();

    m_text = m_dialog->getChildByName("text");
    auto inText = [this](const char* name) { return m_text ? m_text->getChildByName(name) : nullptr; };
    m_yes = inText("yes");
    m_no = inText("no");
    m_rateUs = inText("rateus");
    m_exitAd0 = inText("exitAd_0");
    m_exitAd1 = inText("exitAd_1");
}

void exitMenu::makeKeyboardListener() {
    if (m_keyboard) return;
    m_keyboard = engine::EventListenerKeyboard::create();
    engine::WeakRef<exitMenu> self(this);
    m_keyboard->onKeyReleased = [self](engine::KeyCode key, engine::Event* event) {
        if (exitMenu* menu = self.get()) menu->onKeyReleased(key, event);
    };
    engine::Director::getInstance().getEventDispatcher().addEventListenerWithFixedPriority(m_keyboard.get(),
                                                                                          kKeyboardPriority);
}

void exitMenu::loadDefault() {
    m_notReady = false;
    m_open = false;
    makeKeyboardListener();
    loadLayout(kPlainLayout);
}

void exitMenu::onHttpRequestCompleted(const engine::HttpResponse* response) {
    if (!response || !response->error.empty() || response->status != 200 || !m_exitImageReady) {
        loadDefault();
        return;
    }
    loadLayout(kPromotionLayout);
    m_ids = promotion::parseExitRules(app::Settings::getOrEmpty(app::kRulesExitMetaResponce)).ids;
    m_notReady = false;
    m_open = false;
    makeKeyboardListener();

    const std::string path = app::Settings::get(app::kExitImagePath);
    auto* left = dynamic_cast<engine::Sprite*>(m_exitAd0);
    auto* right = dynamic_cast<engine::Sprite*>(m_exitAd1);
    // The plain dialog replaces the promotion one when the sheet is missing or cannot be shown.
    if (path == Promotion::kNone || !left || !right || !left->setTexture(path) || !right->setTexture(path)) {
        loadLayout(kPlainLayout);
        return;
    }
    chooseRow();
}

void exitMenu::chooseRow() {
    m_row = int(lrand48() % 2);
    const float y = float(m_row) * kCellSize;
    if (auto* left = dynamic_cast<engine::Sprite*>(m_exitAd0)) left->setTextureRect({0.0f, y, kCellSize, kCellSize});
    if (auto* right = dynamic_cast<engine::Sprite*>(m_exitAd1))
        right->setTextureRect({kCellSize, y, kCellSize, kCellSize});
}

void exitMenu::playAnimation(const char* name) {
    if (m_timeline) m_timeline->play(name, false);
}

void exitMenu::setHostMenuEnabled(bool enabled) {
    if (m_hostMenu) m_hostMenu->setEnabled(enabled);
}

void exitMenu::closingSteps() {
    m_open = false;
    m_onLoading = app::Settings::get(app::kIsOnLoading);
    SendMessageWithParams(bridge::msg::kShowAd, nullptr);
    if (m_hostLayer) setSceneScale(m_hostLayer);
    if (m_onMain || m_onLoading) {
        SendMessageWithParams(bridge::msg::kHideAd, nullptr);
        if (m_hostLayer) m_hostLayer->setScaleY(1.0f);
    }
}

void exitMenu::finishClosing() {
    runAction(engine::Sequence::create(engine::DelayTime::create(kTouchBackDelay),
                                        engine::CallFunc::create([this] { enableSceneTouch(); }))
                  .get());
    playAnimation("exitOut");
    setHostMenuEnabled(true);
}

void exitMenu::openStorePage(const std::string& id) {
    const std::string link = promotion::storeLinkFor(id);
    if (link.empty()) {
        engine::Log::debug(kLogTag, "exit dialog: no store page for \"%s\"", id.c_str());
        return;
    }
    engine::Services::urlOpener().openUrl(link);
}

void exitMenu::onKeyReleased(engine::KeyCode key, engine::Event*) {
    if (key != engine::KeyCode::Back && key != engine::KeyCode::Backspace) return;
    if (m_notReady) return;
    if (!m_open) {
        if (m_exitAd0) chooseRow();
        m_open = true;
        SendMessageWithParams(bridge::msg::kHideAd, nullptr);
        if (m_hostLayer) m_hostLayer->setScaleY(1.0f);
        disableSceneTouch();
        playAnimation("exitIn");
        setHostMenuEnabled(false);
        return;
    }
    closingSteps();
    finishClosing();
}

bool exitMenu::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (m_notReady || !m_text) return false;
    const engine::Vec2 p = m_text->convertToNodeSpace(touch->getLocation());
    if (hit(m_no, p)) {
        closingSteps();
        finishClosing();
    }
    if (hit(m_rateUs, p)) {
        closingSteps();
        openStorePage(promotion::kOwnPackageName);
        finishClosing();
    }
    for (auto [tile, column] : {std::pair{m_exitAd0, 0}, {m_exitAd1, 1}}) {
        if (!hit(tile, p)) continue;
        closingSteps();
        const std::string id = m_ids[size_t(m_row * 2 + column)];
        runAction(engine::Sequence::create(engine::CallFunc::create([this, id] {
                                               m_open = false;
                                               openStorePage(id);
                                           }),
                                           engine::DelayTime::create(kTouchBackDelay),
                                           engine::CallFunc::create([this] { enableSceneTouch(); }))
                      .get());
        playAnimation("exitOut");
        setHostMenuEnabled(true);
    }
    if (hit(m_yes, p)) engine::Director::getInstance().end();
    return false;
}

engine::Node* exitMenu::button(const std::string& name) const {
    return m_text ? m_text->getChildByName(name) : nullptr;
}
