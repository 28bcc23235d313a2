/*
 * Builds the promotion panel over the main menu and runs it from touches, the back key and two
 * HTTP answers. Creation loads the layout, then either falls back to the default notice and plain
 * quit dialog or sends requests whose answers fill the panel from stored settings. Touch and key
 * handlers pick one action by testing cases in order, using the opacity of the promotion image,
 * the visibility of the privacy button and the flags for an open notice or dialog. Closing steps
 * usually turn scene touch off, play an animation and restore touch and the host menu after a
 * delay.
 */
#include "promotion/main_ad.h"

#include "bridge/message_names.h"
#include "bridge/send_message_with_params.h"
#include "engine/actions/actions.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/layout/layout_reader.h"
#include "engine/render/sprite.h"
#include "engine/services/services.h"
#include "engine/widgets/menu.h"
#include "framework/screen_parts.h"
#include "promotion/promotion.h"
#include "settings/settings_keys.h"

namespace {
constexpr const char* kTag = "promotion";
constexpr float kNewAppImagesX = 75.9f;
constexpr float kNewAppImagesY = 85.76f;
// The promotion image counts as shown only when it is (nearly) opaque: the layout keeps it below
// this while it comes in or goes out.
constexpr uint8_t kShownOpacity = 250;
constexpr int kPanelGlobalZ = 20;

// One base shared by all panels, created on first use, so it can be set before a panel exists.
std::string& privacyBaseSlot() {
    static std::string base;
    return base;
}

// The bounding box is in the coordinates of the node's parent, so `space` must be that parent. A
// null node or space counts as a miss.
bool hit(engine::Node* node, engine::Node* space, engine::Vec2 world) {
    return node && space && node->getBoundingBox().containsPoint(space->convertToNodeSpace(world));
}

// A null response, a transport error and any status but 200 all count as no answer.
bool answered(const engine::HttpResponse* response) {
    return response && response->error.empty() && response->status == 200;
}
}  // namespace

// ---- factory and settings

engine::RefPtr<mainAd> mainAd::createmainAd(engine::Menu* hostMenu, engine::Layer* hostLayer) {
    return create(hostMenu, hostLayer);
}

// Construction and init are separate steps so that a failed init can be reported as null; callers
// must check for it.
engine::RefPtr<mainAd> mainAd::create(engine::Menu* hostMenu, engine::Layer* hostLayer) {
    engine::RefPtr<mainAd> panel(new mainAd());
    if (!panel->init(hostMenu, hostLayer)) return nullptr;
    return panel;
}

// Cuts to the size limit first, then drops trailing slashes, since kPrivacyPath brings its own
// leading one. A URL made only of slashes ends up empty, which selects the promotion server's
// base.
void mainAd::setPrivacyBaseUrl(const std::string& url) {
    std::string u = url.substr(0, promotion::kMaxValueBytes);
    while (!u.empty() && u.back() == '/') u.pop_back();
    privacyBaseSlot() = u;
}

// Empty when neither base is set, so the caller must test it before opening the page.
std::string mainAd::privacyPageUrl() {
    const std::string& base = privacyBaseSlot().empty() ? Promotion::baseUrl() : privacyBaseSlot();
    return base.empty() ? std::string() : base + kPrivacyPath;
}

// The order matters: the flags and defaults come first, then the layout and its nodes, then the
// fallbacks and requests, which use all of these.
bool mainAd::init(engine::Menu* hostMenu, engine::Layer* hostLayer) {
    if (!loadAd::init()) return false;
    m_hostMenu = hostMenu;
    m_hostLayer = hostLayer;
    m_cellSize = kTileCellSize;

    // These are snapshots: an image whose download completes later does not change what this panel
    // shows.
    m_onMain = app::Settings::get(app::kIsOnMain);
    m_exitImageReady = app::Settings::get(app::kDownloadExitImageComplete);
    m_panelImageReady = app::Settings::get(app::kDownloadAdImageComplete);
    m_thumbReady = app::Settings::get(app::kDownloadThumbImageComplete);
    listenToTouches(true);
    // Cleared before the fallback below, because loadDefault sets it to true.
    app::Settings::set(app::kIsAdShowing, false);
    m_noticePending = true;
    // This pair of defaults keeps the privacy button hidden by applyPrivacyButtonRule until rules
    // have been read.
    m_firstSwitch = false;
    m_secondSwitch = true;
    m_exitOpen = false;
    m_policyOpen = false;

    engine::RefPtr<engine::Node> layout = engine::LayoutReader::createNode(kLayoutFile);
    layout->setPosition(framework::kDesignCentre);
    layout->setAnchorPoint(engine::Vec2{0.5f, 0.5f});
    layout->setGlobalZOrder(kPanelGlobalZ);
    addChild(layout, 0);
    m_layout = layout.get();
    m_timeline = engine::LayoutReader::createTimeline(kLayoutFile);
    m_layout->runAction(m_timeline);
    // The layout rests at frame 0 until playPanel starts a named animation.
    m_timeline->gotoFrameAndPause(0);
    // Must pass before any node is used: the rest of the class dereferences these pointers without
    // a test.
    if (!findPanelNodes()) {
        engine::Log::warning(kTag, "panel: \"%s\" lacks a node the panel uses", kLayoutFile);
        return false;
    }
    m_link->setPosition(13.0f, 220.0f);
    m_link->setAnchorPoint(engine::Vec2{0.0f, 0.0f});

    // Opacity goes to 0 as well as visibility, because the touch and key handlers judge the
    // promotion image by its opacity alone.
    if (!m_panelImageReady) {
        m_ad->setVisible(false);
        m_ad->setOpacity(0);
    }
    if (!m_thumbReady) {
        m_newImg->setVisible(false);
        m_newImg->setOpacity(0);
    }

    runAction(engine::Sequence::create(engine::DelayTime::create(kTouchStateDelay),
                                       engine::CallFunc::create([this] { enableSceneTouch(); })));

    // An answer may arrive after the panel is gone; the weak reference then gives null and the
    // answer is dropped.
    engine::WeakRef<mainAd> self(this);
    m_rulesText = app::Settings::get(app::kRulesMetaResponce);
    // The text "NULL" marks rules that were not stored, so there is nothing to ask the server
    // about and the notice comes at once.
    if (m_rulesText == "NULL") {
        loadDefault();
    } else {
        Promotion::sendRequest(Promotion::rulesUrl(), [self](const engine::HttpResponse& response) {
            if (mainAd* panel = self.get()) panel->onHttpRequestCompleted(&response);
        });
    }

    m_exitRulesText = app::Settings::getOrEmpty(app::kRulesExitMetaResponce);
    // The image flag decides here, not the exit rules text: without the image the promotion dialog
    // would have no tiles to show.
    if (!m_exitImageReady) {
        loadDefault2();
    } else {
        Promotion::sendRequest(Promotion::exitRulesUrl(), [self](const engine::HttpResponse& response) {
            if (mainAd* panel = self.get()) panel->onHttpRequestCompleted2(&response);
        });
    }
    return true;
}

// Children are looked up only under a parent that was found, and the casts give null for a missing
// node or one that is not a sprite. A single null makes the whole result false.
bool mainAd::findPanelNodes() {
    m_ad = dynamic_cast<engine::Sprite*>(m_layout->getChildByName("ad"));
    m_adCross = m_ad ? m_ad->getChildByName("cross") : nullptr;
    m_newImg = dynamic_cast<engine::Sprite*>(m_layout->getChildByName("newImg"));
    m_newAppImages = m_newImg ? m_newImg->getChildByName("newAppImages") : nullptr;
    m_privacyBtn = m_layout->getChildByName("privacyBtn");
    m_modal = m_layout->getChildByName("modal");
    m_modalCross = m_modal ? m_modal->getChildByName("cross") : nullptr;
    m_link = m_modal ? m_modal->getChildByName("link") : nullptr;
    m_btnOk = m_modal ? m_modal->getChildByName("btnOk") : nullptr;
    return m_ad && m_adCross && m_newImg && m_newAppImages && m_privacyBtn && m_modal && m_modalCross && m_link &&
           m_btnOk;
}

// ---- HTTP answers

void mainAd::onHttpRequestCompleted(const engine::HttpResponse* response) {
    if (!answered(response)) {
        loadDefault();
        return;
    }
    // Read again rather than taken from the response, since the setting may have changed after the
    // request was sent.
    m_rulesText = app::Settings::get(app::kRulesMetaResponce);
    if (m_rulesText.empty() || m_rulesText == "NULL") {
        m_newImg->setOpacity(0);
        loadDefault();
        return;
    }
    m_rules = promotion::parsePromotionRules(m_rulesText);
    m_firstSwitch = m_rules.firstSwitch;
    m_secondSwitch = m_rules.secondSwitch;
    app::Settings::set(app::kUseCase, m_rules.useCase);
    app::Settings::set(app::kLoad, m_rules.loadTime);
    app::Settings::set(app::kShow, m_rules.showDelay);

    const std::string thumbPath = app::Settings::get(app::kNewImagePath);
    // The texture is set as the last condition, so a file that cannot be loaded leaves the tile as
    // it was and starts no cycling.
    if (m_thumbReady && thumbPath != "NULL" && m_newImg->setTexture(thumbPath)) {
        m_tileIndex = 0;
        showTileCell(0);
        m_newImg->setVisible(true);
        m_newImg->setOpacity(255);
        m_newAppImages->setPosition(kNewAppImagesX, kNewAppImagesY);
        m_newAppImages->setVisible(true);
        m_newAppImages->setOpacity(255);
        animateNewApps();
    }

    // The first switch off hides the privacy button; the first on with the second off shows it.
    // With both on, neither the button nor the setting is touched here.
    if (!m_firstSwitch) {
        m_privacyBtn->setVisible(false);
        app::Settings::set(app::kIsAdShowing, true);
    } else if (!m_secondSwitch) {
        m_privacyBtn->setVisible(true);
        app::Settings::set(app::kIsAdShowing, true);
    }

    const std::string adPath = app::Settings::get(app::kAdImagePath);
    // With the image loaded, the second switch off brings in the promotion image; the second on
    // and the first off brings in the notice; both on brings in neither.
    if (m_panelImageReady && adPath != "NULL" && m_ad->setTexture(adPath)) {
        enableSceneTouch();
        if (!m_secondSwitch) {
            runAction(engine::Sequence::create(engine::DelayTime::create(kIncomingDelay),
                                               engine::CallFunc::create([this] { playPanel("adIncoming"); })));
        } else if (!m_firstSwitch) {
            // Set before the delayed animation starts, so taps on the tile are already ignored
            // while the notice is on its way.
            m_policyOpen = true;
            runAction(engine::Sequence::create(engine::DelayTime::create(kIncomingDelay),
                                               engine::CallFunc::create([this] { playPanel("policyInComing"); })));
        }
    }
}

// Builds the promotion dialog when the server answered and the exit image was ready at creation;
// otherwise the plain one.
void mainAd::onHttpRequestCompleted2(const engine::HttpResponse* response) {
    if (!answered(response) || !m_exitImageReady) {
        loadDefault2();
        return;
    }
    placeDialog(kPromotionDialogFile);
    m_exitRules = promotion::parseExitRules(app::Settings::getOrEmpty(app::kRulesExitMetaResponce));
    m_exitOpen = false;
    // The flag makes key listening start once, whichever dialog is built first.
    if (!m_keysOn) {
        listenToKeys(3);
        m_keysOn = true;
    }
    // The dialog must be loaded before this, as the tiles are put on it. On failure it is removed
    // before the plain one takes its place.
    if (!m_quit.setTiles(app::Settings::get(app::kExitImagePath))) {
        // The plain dialog in place of the promotion one.
        m_quit.remove();
        placeDialog(kPlainDialogFile);
        return;
    }
    m_quit.chooseRow();
}

// ---- panel operations

void mainAd::loadDefault() {
    m_privacyBtn->setVisible(false);
    enableSceneTouch();
    setScaleY(1.0f);
    app::Settings::set(app::kIsAdShowing, true);
    m_policyOpen = true;
    runAction(engine::Sequence::create(engine::DelayTime::create(kIncomingDelay),
                                       engine::CallFunc::create([this] { playPanel("policyInComing"); })));
}

// Clearing the pending flag lets the back key reach the quit dialog once the default notice has
// been closed.
void mainAd::loadDefault2() {
    buildPlainDialog();
    m_noticePending = false;
}

// Runs without end, and each call adds another cycle, so call it once per panel. The index goes 0,
// 1, 2, 3 and back to 0.
void mainAd::animateNewApps() {
    runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::DelayTime::create(kTileInterval), engine::CallFunc::create([this] {
                                     m_tileIndex = (m_tileIndex + 1) % 4;
                                     showTileCell(m_tileIndex);
                                 }))));
}

// The texture is a grid of two by two cells, numbered along the rows. With cells of 150, index 1
// starts at (150, 0), index 2 at (0, 150) and index 3 at (150, 150).
void mainAd::showTileCell(int index) {
    const float cell = static_cast<float>(m_cellSize);
    m_newImg->setTextureRect(engine::Rect{(index % 2) * cell, (index / 2) * cell, cell, cell});
}

void mainAd::applyPrivacyButtonRule() { m_privacyBtn->setVisible(m_firstSwitch || !m_secondSwitch); }

void mainAd::playPanel(const char* animation) { m_timeline->play(animation, false); }

// Pairs with disableSceneTouch: callers turn touch off, start an animation and leave it to this to
// turn touch back on. The setting is cleared before the host menu is enabled.
void mainAd::settleLater(float delay, bool clearAdShowing) {
    runAction(engine::Sequence::create(engine::DelayTime::create(delay), engine::CallFunc::create([this, clearAdShowing] {
                                           enableSceneTouch();
                                           if (clearAdShowing) app::Settings::set(app::kIsAdShowing, false);
                                           if (m_hostMenu) m_hostMenu->setEnabled(true);
                                       })));
}

// An id that yields no link is only logged; the caller's closing steps go on as usual.
void mainAd::openStorePage(const std::string& appId) {
    const std::string link = promotion::storeLinkFor(appId);
    if (link.empty()) {
        engine::Log::debug(kTag, "panel: no store page for this app id");
        return;
    }
    engine::Services::urlOpener().openUrl(link);
}

// Like settleLater with the setting cleared, but it also resets m_exitOpen, and does so only when
// the delay has passed.
void mainAd::closePromotionImage() {
    disableSceneTouch();
    playPanel("adOutGoing");
    runAction(engine::Sequence::create(engine::DelayTime::create(kSettleTime), engine::CallFunc::create([this] {
                                           enableSceneTouch();
                                           m_exitOpen = false;
                                           app::Settings::set(app::kIsAdShowing, false);
                                           if (m_hostMenu) m_hostMenu->setEnabled(true);
                                       })));
}

// Shared by the notice's own buttons and the back key. The button rule may bring the privacy
// button back, and with it visible the notice's buttons no longer react.
void mainAd::closeNotice() {
    disableSceneTouch();
    applyPrivacyButtonRule();
    m_policyOpen = false;
    m_link->setVisible(false);
    playPanel("policyOutGoing");
    settleLater(kSettleTime, true);
}

// ---- input

bool mainAd::onTouchBegan(engine::Touch* touch, engine::Event*) {
    const engine::Vec2 world = touch->getLocation();
    // An opacity of 250 is not yet shown, 251 is; a tap during most of the slide therefore does
    // not open or close the image.
    const bool adShown = m_ad->getOpacity() > kShownOpacity;

    // One tap, one action: a tap the panel acts on is claimed (the listener swallows it), so the
    // main menu's buttons under the panel never see it.
    if (adShown && hit(m_adCross, m_ad, world)) {
        closePromotionImage();
    } else if (adShown && hit(m_ad, m_layout, world)) {
        disableSceneTouch();
        playPanel("adOutGoing");
        m_exitOpen = false;
        openStorePage(m_rules.promotedAppId);
        settleLater(kSettleTime, true);
    } else if (m_exitOpen) {
        return touchQuitDialog(world);
    } else if (m_newImg->isVisible() && !m_policyOpen && hit(m_newImg, m_layout, world)) {
        disableSceneTouch();
        // The tile index picks the app, so the page opened matches the cell on screen at the
        // moment of the tap.
        openStorePage(m_rules.newAppIds[size_t(m_tileIndex)]);
        settleLater(kSettleTime, false);
    } else if (m_privacyBtn->isVisible() && hit(m_privacyBtn, m_layout, world)) {
        disableSceneTouch();
        // Hiding the button is also what arms the notice: the cases for its cross, OK and link
        // require the button to be hidden.
        m_privacyBtn->setVisible(false);
        m_link->setVisible(true);
        playPanel("policyInComing");
        app::Settings::set(app::kIsAdShowing, true);
        m_policyOpen = true;
        settleLater(kSettleTime, false);
    } else if (!m_privacyBtn->isVisible() && (hit(m_modalCross, m_modal, world) || hit(m_btnOk, m_modal, world))) {
        closeNotice();
    } else if (!m_privacyBtn->isVisible() && m_link->isVisible() && hit(m_link, m_modal, world)) {
        // Hidden first so that a second tap cannot open the page again.
        m_link->setVisible(false);
        engine::Log::debug(kTag, "current opacity = %d", m_link->getOpacity());
        disableSceneTouch();
        engine::Log::debug(kTag, "me clicked");
        const std::string page = privacyPageUrl();
        if (page.empty()) engine::Log::debug(kTag, "panel: no privacy page server configured");
        else engine::Services::urlOpener().openUrl(page);
        settleLater(kLinkSettleTime, false);
        m_policyOpen = false;
        playPanel("policyOutGoing");
        applyPrivacyButtonRule();
    } else if (touchQuitDialog(world)) {
        return true;
    } else {
        // A tap on the notice or on the promotion image, wherever they are on screen (coming in,
        // shown or going out), is the panel's even where no button of it is hit: the menu's
        // buttons lie under both.
        return onScreen(m_modal, world) || onScreen(m_ad, world);
    }
    return true;
}

// Any opacity above 0 counts here, unlike the kShownOpacity test, so taps during a slide are still
// kept from the menu.
bool mainAd::onScreen(engine::Node* node, engine::Vec2 world) const {
    return node->isVisible() && node->getOpacity() > 0 && hit(node, m_layout, world);
}

void mainAd::onKeyReleased(engine::KeyCode key, engine::Event*) {
    if (key != engine::KeyCode::Back && key != engine::KeyCode::Backspace) return;
    const bool imageReady = m_panelImageReady || m_thumbReady;
    // The promotion image has priority: while it is shown, the key closes it and leaves the quit
    // dialog alone.
    if (m_ad->getOpacity() > kShownOpacity && imageReady) {
        closePromotionImage();
    } else if (!m_privacyBtn->isVisible() && !imageReady && !m_noticeClosed) {
        // The default notice is up for the first time: the key only closes it.
        m_noticeClosed = true;
        closeNotice();
    } else if (m_privacyBtn->isVisible() || imageReady || !m_noticePending) {
        toggleQuitDialog();
    } else {
        m_noticePending = false;
        closeNotice();
    }
}

// ---- quit dialog

void mainAd::placeDialog(const char* file) {
    m_quit.load(this, file);
    // A dialog without its text node counts as absent: touchQuitDialog and toggleQuitDialog both
    // return early on that test.
    if (!m_quit.text()) engine::Log::warning(kTag, "panel: \"%s\" has no dialog box", file);
}

void mainAd::buildPlainDialog() {
    m_exitOpen = false;
    if (!m_keysOn) {
        listenToKeys(3);
        m_keysOn = true;
    }
    placeDialog(kPlainDialogFile);
}

// The flag drops at once, so a back key during the closing animation counts as opening again. The
// host menu returns only after kSettleTime.
void mainAd::closeQuitDialog() {
    m_exitOpen = false;
    m_onLoading = app::Settings::get(app::kIsOnLoading);
    SendMessageWithParams(bridge::msg::kHideAd, nullptr);
    if (m_hostLayer) m_hostLayer->setScaleY(1.0f);
    m_quit.play("exitOut");
    settleLater(kSettleTime, false);
}

bool mainAd::touchQuitDialog(engine::Vec2 world) {
    if (!m_quit.text()) return false;
    // Each button is tested on its own, at its own conversion; the closed layout keeps them out of
    // reach. Only sprites count as "rateus" and the tiles here. One tap, one action: the first
    // button hit acts (staying before leaving) and the tap is claimed, so nothing below sees it.
    if (m_quit.hit(m_quit.no(), world)) {
        closeQuitDialog();
        return true;
    }
    if (m_quit.hit(dynamic_cast<engine::Sprite*>(m_quit.rateUs()), world)) {
        closeQuitDialog();
        openStorePage(promotion::kOwnPackageName);
        return true;
    }
    for (int column : {0, 1}) {
        if (!m_quit.hit(m_quit.tileSprite(column), world)) continue;
        closeQuitDialog();
        // The id position comes from the dialog, because it depends on the dialog's choice of
        // tiles and not on the column alone.
        openStorePage(m_exitRules.ids[m_quit.tileIdIndex(column)]);
        return true;
    }
    if (m_quit.hit(m_quit.yes(), world)) {
        engine::Log::debug(kTag, "panel: quit");
        // Nothing more of this frame runs; the program then saves the settings and exits with 0.
        engine::Director::getInstance().end();
        return true;
    }
    return false;
}

// Opens or closes by m_exitOpen. With the notice up, the press only closes the notice, and the
// next one opens the dialog.
void mainAd::toggleQuitDialog() {
    if (!m_quit.text()) return;
    if (!m_exitOpen) {
        // Chosen anew before each opening, and only where the dialog has tiles; the plain one has
        // none.
        if (m_quit.tileSprite(0)) m_quit.chooseRow();
        if (!m_policyOpen) {
            m_quit.play("exitIn");
            m_exitOpen = true;
            SendMessageWithParams(bridge::msg::kHideAd, nullptr);
            if (m_hostLayer) m_hostLayer->setScaleY(1.0f);
            // Stays off for as long as the dialog is open; settleLater turns it on again after
            // closing.
            if (m_hostMenu) m_hostMenu->setEnabled(false);
        }
        applyPrivacyButtonRule();
        m_policyOpen = false;
        playPanel("policyOutGoing");
        disableSceneTouch();
    } else {
        m_exitOpen = false;
        m_onLoading = app::Settings::get(app::kIsOnLoading);
        // Unlike closeQuitDialog, the key sends the message and resets the scale only on the main
        // menu or while loading.
        if (m_onMain || m_onLoading) {
            SendMessageWithParams(bridge::msg::kHideAd, nullptr);
            if (m_hostLayer) m_hostLayer->setScaleY(1.0f);
        }
        m_quit.play("exitOut");
        settleLater(kSettleTime, false);
    }
}

engine::Node* mainAd::getDialogButton(const std::string& name) const { return m_quit.button(name); }
