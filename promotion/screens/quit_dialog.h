// QuitDialog: the quit dialog's nodes and the steps that exitMenu and the main menu's panel
// (mainAd) build it with: loading a layout variant as a child of the owning layer, giving the two
// promoted-app tiles the exit sheet, choosing the sheet row they show, hit-testing the buttons in
// the coordinates of the dialog box "text", and playing the layout's "exitIn" / "exitOut". What the
// buttons do, the keyboard listener and the banner steps stay with the owners.
//
// Not a node: a plain member of the owning layer. The node pointers point into that layer's child
// tree; they are set by load and cleared by remove, and are null for nodes the loaded layout lacks.
// Depends on: engine (layout files, sprites, nodes), promotion (Promotion::kNone).
#pragma once

#include <cstddef>
#include <string>

#include "engine/base/ref_ptr.h"
#include "engine/layout/timeline.h"
#include "engine/math/vec2.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

namespace promotion {

class QuitDialog {
public:
    static constexpr const char* kPlainLayout = "exitMenu.csb";
    static constexpr const char* kPromotionLayout = "exitMenuLand.csb";
    static constexpr float kCellSize = 200.0f;  // exit sheet: 2 × 2 cells of this size

    // Loads `file` as a child of `parent` (z-order 0), placed at the screen centre with global
    // z-order 20, its timeline running on it and paused at frame 0; finds "text" and the buttons
    // inside it. An earlier dialog is left where it is: the owner removes it first when replacing.
    void load(engine::Node* parent, const char* file);
    // Removes the dialog from its parent (with cleanup) and forgets its nodes; nothing when none.
    void remove();

    engine::Node* node() const { return m_node; }
    engine::Node* text() const { return m_text; }
    engine::Node* yes() const { return m_yes; }
    engine::Node* no() const { return m_no; }
    engine::Node* rateUs() const { return m_rateUs; }
    // "exitAd_0" (column 0) or "exitAd_1" (column 1); tileSprite is the same node when it is a sprite.
    engine::Node* tile(int column) const { return column == 0 ? m_tile0 : m_tile1; }
    engine::Sprite* tileSprite(int column) const;
    // A node inside "text" looked up by name, or null.
    engine::Node* button(const std::string& name) const;

    // Gives both tiles the exit sheet at `sheet`; false (the promotion variant cannot be shown)
    // when the path is Promotion::kNone, a tile is not a sprite, or a texture does not load. The
    // right tile is tried only once the left one has its texture.
    bool setTiles(const std::string& sheet);
    // Draws the row (lrand48() % 2, one draw per call) and shows its cells on the tiles that are
    // sprites.
    int chooseRow();
    int row() const { return m_row; }
    // The exit rules' id of the tile in `column` for the current row (ids 1 to 4 as 0 to 3).
    std::size_t tileIdIndex(int column) const { return std::size_t(m_row * 2 + column); }

    // The world point in the coordinates of "text" (which must exist).
    engine::Vec2 toTextSpace(engine::Vec2 world) const;
    // Whether `button` (null: false) covers `inText`, a point in the coordinates of "text".
    static bool contains(engine::Node* button, engine::Vec2 inText);
    // The same for a world point, converted at the call (false without "text").
    bool hit(engine::Node* button, engine::Vec2 world) const;

    // Plays a timeline animation once ("exitIn", "exitOut"); nothing before a dialog is loaded.
    void play(const char* animation);

private:
    int m_row = 0;  // kept across loads; set only by chooseRow
    engine::Node* m_node = nullptr;
    engine::RefPtr<engine::Timeline> m_timeline;  // runs on m_node
    engine::Node* m_text = nullptr;
    engine::Node* m_yes = nullptr;
    engine::Node* m_no = nullptr;
    engine::Node* m_rateUs = nullptr;
    engine::Node* m_tile0 = nullptr;
    engine::Node* m_tile1 = nullptr;
};

}  // namespace promotion
