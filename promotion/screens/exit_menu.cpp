/*
 * Runs the quit dialog that the back key opens and closes over a host layer. init loads the plain
 * layout at once; if the exit image is complete it also sends a request, and a good answer swaps
 * in the promotion layout, or marks the swap as pending while the dialog is open. Key presses and
 * taps that close the dialog go through closingSteps, which resets the state, the ad and the
 * host's scale, and then play the closing animation and give back the host menu and scene touch.
 * m_open tells a key press whether to open or close.
 */
#include "promotion/screens/exit_menu.h"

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
#include "engine/services/services.h"
#include "engine/widgets/menu.h"
#include "framework/screen_parts.h"
#include "promotion/promotion.h"
#include "promotion/promotion_rules.h"
#include "settings/settings_keys.h"

engine::RefPtr<exitMenu> exitMenu::createExitMenu(engine::Menu* hostMenu, loadBanner* hostLayer) {
    return create(hostMenu, hostLayer);
}

// Null when there is no host or init fails. The bare pointer stays good while the host layer holds
// the dialog as its child.
exitMenu* exitMenu::addExitMenu(engine::Menu* hostMenu, loadBanner* hostLayer) {
    if (!hostLayer) return nullptr;
    engine::RefPtr<exitMenu> dialog = createExitMenu(hostMenu, hostLayer);
    if (!dialog) return nullptr;
    dialog->setGlobalZOrder(kHostGlobalZ);
    hostLayer->addChild(dialog, framework::kDialogZ);
    return dialog.get();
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
    // Read before callForLinks and not again, so an image that finishes downloading later serves
    // the next dialog object, not this one.
    m_exitImageReady = app::Settings::get(app::kDownloadExitImageComplete);

    auto touch = engine::EventListenerTouchOneByOne::create();
    touch->setSwallowTouches(true);
    touch->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    engine::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(touch.get(), this);

    Promotion::instance()->callForLinks();

    SendMessageWithParams(bridge::msg::kShowAd, nullptr);
    if (m_hostLayer) setSceneScale(m_hostLayer);
    // With either flag set, this overrides the step before: the ad is hidden again and the
    // vertical scale goes back to 1. The order matters, since the later call wins.
    if (m_onMain || m_onLoading) {
        SendMessageWithParams(bridge::msg::kHideAd, nullptr);
        if (m_hostLayer) m_hostLayer->setScaleY(1.0f);
    }

    m_notReady = true;
    // The plain dialog is there at once, so the back key works while the answer is awaited (a
    // server that does not answer would otherwise leave the key dead for the whole time-out); the
    // promotion dialog replaces it when the answer comes.
    loadDefault();
    // callForLinks leaves the exit rules out when the image is complete, so this sends the request
    // instead. The body goes unread: a good answer shows that the server is reachable, and the ids
    // and image path come from the settings.
    if (m_exitImageReady) {
        m_notReady = true;
        // The answer may arrive after the dialog is gone; the weak reference then gives null and
        // the answer is dropped.
        engine::WeakRef<exitMenu> self(this);
        Promotion::sendRequest(Promotion::exitRulesUrl(), [self](const engine::HttpResponse& r) {
            if (exitMenu* menu = self.get()) menu->onHttpRequestCompleted(&r);
        });
    }
    return true;
}

void exitMenu::loadLayout(const char* file) {
    m_quit.remove();
    m_quit.load(this, file);
}

void exitMenu::makeKeyboardListener() {
    // Both loadDefault and showPromotionDialog come through here. A second listener would handle
    // one key press twice, opening the dialog and closing it at once.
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
    m_notReady = false;
    if (!response || !response->error.empty() || response->status != 200 || !m_exitImageReady) return;
    // An open plain dialog stays as it is; the promotion one comes at the next opening.
    if (m_open) {
        // onKeyReleased picks this up at the next opening, before the dialog is shown.
        m_promotionPending = true;
        return;
    }
    showPromotionDialog();
}

void exitMenu::showPromotionDialog() {
    m_promotionPending = false;
    loadLayout(kPromotionLayout);
    // Parsed from the stored text, because Promotion's own exit rules stay empty in a run that
    // found the image already complete and did not request them.
    m_ids = promotion::parseExitRules(app::Settings::getOrEmpty(app::kRulesExitMetaResponce)).ids;
    m_notReady = false;
    m_open = false;
    makeKeyboardListener();

    // The plain dialog replaces the promotion one when the sheet is missing or cannot be shown.
    if (!m_quit.setTiles(app::Settings::get(app::kExitImagePath))) {
        loadLayout(kPlainLayout);
        return;
    }
    m_quit.chooseRow();
}

void exitMenu::setHostMenuEnabled(bool enabled) {
    if (m_hostMenu) m_hostMenu->setEnabled(enabled);
}

void exitMenu::closingSteps() {
    m_open = false;
    // Read again because the flag may have changed since init; m_onMain keeps the value from init.
    m_onLoading = app::Settings::get(app::kIsOnLoading);
    SendMessageWithParams(bridge::msg::kShowAd, nullptr);
    if (m_hostLayer) setSceneScale(m_hostLayer);
    if (m_onMain || m_onLoading) {
        SendMessageWithParams(bridge::msg::kHideAd, nullptr);
        if (m_hostLayer) m_hostLayer->setScaleY(1.0f);
    }
}

void exitMenu::finishClosing() {
    // The host menu works again at once, while scene touch returns after kTouchBackDelay through
    // an action on this node.
    runAction(engine::Sequence::create(engine::DelayTime::create(kTouchBackDelay),
                                        engine::CallFunc::create([this] { enableSceneTouch(); }))
                  .get());
    m_quit.play("exitOut");
    setHostMenuEnabled(true);
}

void exitMenu::openStorePage(const std::string& id) {
    // Empty for an id that is no package name, such as "abc" with its single segment; the tap then
    // opens nothing.
    const std::string link = promotion::storeLinkFor(id);
    if (link.empty()) {
        engine::Log::debug(kLogTag, "exit dialog: no store page for \"%s\"", id.c_str());
        return;
    }
    engine::Services::urlOpener().openUrl(link);
}

void exitMenu::onKeyReleased(engine::KeyCode key, engine::Event*) {
    if (key != engine::KeyCode::Back && key != engine::KeyCode::Backspace) return;
    if (!m_open) {
        // The swap must come before m_open is set, since showPromotionDialog sets it back to
        // false.
        if (m_promotionPending) showPromotionDialog();
        if (m_quit.tile(0)) m_quit.chooseRow();
        m_open = true;
        SendMessageWithParams(bridge::msg::kHideAd, nullptr);
        if (m_hostLayer) m_hostLayer->setScaleY(1.0f);
        disableSceneTouch();
        m_quit.play("exitIn");
        setHostMenuEnabled(false);
        return;
    }
    closingSteps();
    finishClosing();
}

bool exitMenu::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    if (!m_quit.text()) return false;
    // One conversion for every test: the closing steps rescale the host, this layer's parent.
    const engine::Vec2 p = m_quit.toTextSpace(touch->getLocation());
    auto hit = [p](engine::Node* button) { return promotion::QuitDialog::contains(button, p); };
    // One tap, one action: the first button hit acts (staying is tried before leaving), and the tap
    // is claimed and swallowed, so nothing under the dialog sees it.
    if (hit(m_quit.no())) {
        closingSteps();
        finishClosing();
        return true;
    }
    if (hit(m_quit.rateUs())) {
        closingSteps();
        openStorePage(promotion::kOwnPackageName);
        finishClosing();
        return true;
    }
    for (int column : {0, 1}) {
        if (!hit(m_quit.tile(column))) continue;
        closingSteps();
        // Copied because the store page opens later, from the action, when m_ids may hold other
        // ids; tileIdIndex turns the column into an index into the four ids.
        const std::string id = m_ids[m_quit.tileIdIndex(column)];
        runAction(engine::Sequence::create(engine::CallFunc::create([this, id] {
                                               m_open = false;
                                               openStorePage(id);
                                           }),
                                           engine::DelayTime::create(kTouchBackDelay),
                                           engine::CallFunc::create([this] { enableSceneTouch(); }))
                      .get());
        m_quit.play("exitOut");
        setHostMenuEnabled(true);
        return true;
    }
    if (hit(m_quit.yes())) {
        // The event can be null, hence the test. Leaving skips the closing steps and ends the
        // director directly.
        if (event) event->stopPropagation();
        engine::Director::getInstance().end();
        return true;
    }
    // A tap that hits no button is not claimed and leaves the dialog as it was.
    return false;
}

engine::Node* exitMenu::button(const std::string& name) const { return m_quit.button(name); }
