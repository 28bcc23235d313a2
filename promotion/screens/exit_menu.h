// exitMenu: the quit-confirmation dialog of the selection, the photo scene and the activities, which
// owns the back key there. With the exit sheet downloaded in this run (and the promotion server
// reachable when the dialog is made) it shows two promoted-app tiles from the sheet and a rate-us
// button ("exitMenuLand.csb"); otherwise it is a plain yes/no dialog ("exitMenu.csb"). It keeps the
// banner in step with its own visibility. "yes" ends the engine (Director::end); the program then
// writes its exit trace event, flushes the settings and exits with status 0.
//
// States: closed ⇄ open, from creation on. While the exit-rules answer is awaited ("not ready") the
// plain dialog serves the back key; the promotion dialog replaces it when the answer comes (at the
// next opening if the plain one is open then). A mend: without it the back key did nothing for as
// long as the server took to answer or time out.
// The keyboard listener has fixed priority 3 and is not tied to the layer; its handler holds the
// layer weakly, so a listener that outlives the layer does nothing.
// The dialog's nodes, layouts, tiles and row live in QuitDialog, shared with the main menu's panel.
// Depends on: framework (loadAd, setSceneScale, touch flags), promotion (Promotion, rules readers,
// QuitDialog), bridge (messages), engine (input, director, services' open-URL), settings/settings_keys.h.
#pragma once

#include <array>
#include <string>

#include "engine/base/ref_ptr.h"
#include "engine/input/event_keyboard.h"
#include "engine/services/net/http_client.h"
#include "framework/load_ad.h"
#include "promotion/screens/quit_dialog.h"

namespace engine {
class Event;
class EventListenerKeyboard;
class EventListenerTouchOneByOne;
class Menu;
class Touch;
}  // namespace engine

class exitMenu : public loadAd {
public:
    static constexpr const char* kScreenName = "exitMenu";
    static constexpr const char* kPlainLayout = promotion::QuitDialog::kPlainLayout;
    static constexpr const char* kPromotionLayout = promotion::QuitDialog::kPromotionLayout;
    static constexpr int kKeyboardPriority = 3;
    static constexpr float kCellSize = promotion::QuitDialog::kCellSize;
    static constexpr float kTouchBackDelay = 0.5f;
    // In its host: above everything the host draws (global z), at the dialogs' z-order.
    static constexpr float kHostGlobalZ = 10.0f;

    // The host adds the returned layer to itself; null when initialisation fails.
    static engine::RefPtr<exitMenu> createExitMenu(engine::Menu* hostMenu, loadBanner* hostLayer);
    // Creates the dialog and adds it to the host as every screen with one does (global z
    // kHostGlobalZ, z-order framework::kDialogZ); returns it (owned by the host), or null.
    static exitMenu* addExitMenu(engine::Menu* hostMenu, loadBanner* hostLayer);
    static engine::RefPtr<exitMenu> create(engine::Menu* hostMenu, loadBanner* hostLayer);

    // The plain dialog.
    void loadDefault();
    // The exit-rules answer (null: none): the promotion dialog when it came with status 200 and the
    // exit sheet is ready, else the plain one.
    void onHttpRequestCompleted(const engine::HttpResponse* response);
    void onKeyReleased(engine::KeyCode key, engine::Event* event);
    // Never claims the touch.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);

    bool isNotReady() const { return m_notReady; }
    bool isOpen() const { return m_open; }
    int row() const { return m_quit.row(); }
    engine::Node* dialog() const { return m_quit.node(); }
    // A node inside "text" ("yes", "no", "rateus", "exitAd_0", "exitAd_1"), or null.
    engine::Node* button(const std::string& name) const;
    const std::array<std::string, 4>& ids() const { return m_ids; }

private:
    exitMenu() = default;
    using engine::Layer::init;  // overloaded, not hidden: the layer's own stays as it is
    bool init(engine::Menu* hostMenu, loadBanner* hostLayer);

    // Loads a layout as the dialog in place of the one before.
    void loadLayout(const char* file);
    void makeKeyboardListener();
    // Shows the banner again (squeezing the host) unless the main menu or the loading screen is up.
    void closingSteps();
    // After the delay "touchState" is set again; "exitOut" plays; the host menu is enabled.
    void finishClosing();
    void setHostMenuEnabled(bool enabled);
    // The answer came: the promotion dialog with its tiles replaces the plain one.
    void showPromotionDialog();
    void openStorePage(const std::string& id);

    engine::Menu* m_hostMenu = nullptr;      // the host's button menu; the host outlives this layer
    loadBanner* m_hostLayer = nullptr;       // the host layer (this layer's parent)
    bool m_onMain = false;                   // "isOnMain" at creation
    bool m_onLoading = false;                // "isOnLoading", refreshed when the dialog closes
    bool m_exitImageReady = false;           // "downloadExitImageComplete" at creation
    bool m_notReady = true;          // the exit-rules answer is awaited (the plain dialog works meanwhile)
    bool m_promotionPending = false; // the answer came while the plain dialog was open
    bool m_open = false;
    promotion::QuitDialog m_quit;            // its nodes are in this layer's child list
    std::array<std::string, 4> m_ids;        // the exit rules' ids (empty when not package names)
    engine::RefPtr<engine::EventListenerKeyboard> m_keyboard;
};
