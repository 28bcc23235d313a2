// mainAd: the main menu's promotion panel, a full-screen layer above the menu. It carries what
// belongs to the maker rather than to the game: a large promotion image for one of the maker's
// apps, a small tile cycling through four new apps, a privacy notice with a link to the maker's
// privacy page, and the main menu's quit dialog. It also owns the back key on the main menu.
//
// What shows depends on the promotion data left in the settings by the fetch: with none, the
// privacy notice slides in 0.1 s after creation; with data, the rules text's two switches choose
// between the promotion image and the notice. The rules and exit-rules requests made here only
// check that the server is reachable; the stored texts are what is read.
//
// Visible states: default notice, promotion image, notice, plain menu with tile and privacy
// button, quit dialog open; moved between by the touch and back-key cases (onTouchBegan,
// onKeyReleased). The dialog's "yes" ends the program. The dialog is exitMenu's, built through the
// same QuitDialog; what differs here is what its buttons and the back key do around the panel.
// Index: factory and settings; HTTP answers; panel operations; input; quit dialog; fields.
// Depends on: framework (loadAd), promotion (Promotion, the rules readers, QuitDialog), engine
// (layout, render, widgets, input, actions, services, director), bridge (messages),
// settings/settings_keys.h.
#pragma once

#include <string>

#include "engine/base/ref_ptr.h"
#include "engine/layout/timeline.h"
#include "engine/services/net/http_client.h"
#include "framework/load_ad.h"
#include "promotion/promotion_rules.h"
#include "promotion/screens/quit_dialog.h"

namespace engine {
class Menu;
class Sprite;
}  // namespace engine

class mainAd : public loadAd {
public:
    static constexpr const char* kLayoutFile = "mainAd.csb";
    static constexpr const char* kPlainDialogFile = promotion::QuitDialog::kPlainLayout;
    static constexpr const char* kPromotionDialogFile = promotion::QuitDialog::kPromotionLayout;
    static constexpr const char* kPrivacyPath = "/privacy/";
    static constexpr int kTileCellSize = 150;
    static constexpr int kExitCellSize = int(promotion::QuitDialog::kCellSize);
    static constexpr float kTileInterval = 0.7f;
    static constexpr float kIncomingDelay = 0.1f;
    static constexpr float kSettleTime = 0.5f;
    static constexpr float kLinkSettleTime = 0.2f;
    static constexpr float kTouchStateDelay = 1.0f;

    // ---- factory and settings
    // The panel for the host's menu and layer; null when "mainAd.csb" lacks a node the panel uses.
    static engine::RefPtr<mainAd> createmainAd(engine::Menu* hostMenu, engine::Layer* hostLayer);
    static engine::RefPtr<mainAd> create(engine::Menu* hostMenu, engine::Layer* hostLayer);
    // The privacy page's server ("http://host[:port]"), set by the host program; when empty the
    // promotion server's base URL is used. The page is that base followed by kPrivacyPath.
    static void setPrivacyBaseUrl(const std::string& url);
    static std::string privacyPageUrl();

    // ---- HTTP answers (null: no response at all)
    void onHttpRequestCompleted(const engine::HttpResponse* response);   // rules: reachability
    void onHttpRequestCompleted2(const engine::HttpResponse* response);  // exit rules: builds the dialog

    // ---- panel operations
    void loadDefault();    // the default content: the privacy notice
    void loadDefault2();   // the plain quit dialog
    void animateNewApps();  // the tile moves to the next cell every kTileInterval

    // ---- input: a tap the panel acts on, or one on its notice or promotion image, is claimed and
    // goes no further; only the back and backspace keys count
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;
    void exitEventHandler(engine::Ref*) {}

    // ---- read by tests
    int getTileIndex() const { return m_tileIndex; }
    int getRow() const { return m_quit.row(); }
    bool isPolicyOpen() const { return m_policyOpen; }
    bool isExitOpen() const { return m_exitOpen; }
    bool hasQuitDialog() const { return m_quit.text() != nullptr; }
    engine::Node* getLayout() const { return m_layout; }
    engine::Node* getDialog() const { return m_quit.node(); }
    engine::Node* getDialogButton(const std::string& name) const;
    const promotion::PromotionRules& getRules() const { return m_rules; }
    const promotion::ExitRules& getExitRules() const { return m_exitRules; }

private:
    mainAd() = default;
    using engine::Layer::init;  // overloaded, not hidden: the layer's own stays as it is
    bool init(engine::Menu* hostMenu, engine::Layer* hostLayer);
    bool findPanelNodes();

    // Both switches' rule for the privacy button, used whenever the notice closes or the quit
    // dialog opens: hidden only with the first switch off and the second on.
    void applyPrivacyButtonRule();
    void showTileCell(int index);
    void playPanel(const char* animation);
    // After `delay`: "touchState" back on, then (when asked) "isAdShowing" off, then the host menu on.
    void settleLater(float delay, bool clearAdShowing);
    void openStorePage(const std::string& appId);
    void closePromotionImage();
    void closeNotice();
    // The node is drawn where the tap is (visible, not transparent, its box holds the point).
    bool onScreen(engine::Node* node, engine::Vec2 world) const;

    // ---- quit dialog
    void placeDialog(const char* file);
    void buildPlainDialog();
    bool touchQuitDialog(engine::Vec2 world);
    // "no", "rateus" and the tiles share these closing steps.
    void closeQuitDialog();
    void toggleQuitDialog();

    // ---- fields: nodes are owned by this layer's child tree
    engine::Menu* m_hostMenu = nullptr;    // the main menu's buttons; not owned
    engine::Layer* m_hostLayer = nullptr;  // the main menu; not owned
    bool m_onMain = false;                 // copies taken at creation
    bool m_exitImageReady = false;
    bool m_panelImageReady = false;
    bool m_thumbReady = false;
    bool m_onLoading = false;  // refreshed whenever the quit dialog closes
    bool m_firstSwitch = false;
    bool m_secondSwitch = true;
    bool m_policyOpen = false;
    bool m_exitOpen = false;
    bool m_noticeClosed = false;   // the back key has closed the default notice once
    bool m_noticePending = true;   // cleared by the plain dialog or the last back-key case
    int m_tileIndex = 0;
    int m_cellSize = kTileCellSize;
    std::string m_rulesText;
    std::string m_exitRulesText;
    promotion::PromotionRules m_rules;
    promotion::ExitRules m_exitRules;

    engine::Node* m_layout = nullptr;
    engine::RefPtr<engine::Timeline> m_timeline;
    engine::Sprite* m_ad = nullptr;
    engine::Node* m_adCross = nullptr;
    engine::Sprite* m_newImg = nullptr;
    engine::Node* m_newAppImages = nullptr;
    engine::Node* m_privacyBtn = nullptr;
    engine::Node* m_modal = nullptr;
    engine::Node* m_modalCross = nullptr;
    engine::Node* m_link = nullptr;
    engine::Node* m_btnOk = nullptr;

    promotion::QuitDialog m_quit;  // no nodes until a quit dialog is built
    bool m_keysOn = false;
};
