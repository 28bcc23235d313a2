// ItemGrid: the item picker of the make-up and dress-up activities. A column of category buttons
// (the set's "grid_left" → "btn0", "btn1", ...) opens a panel (the set's "grid") of three
// thumbnails on two pages per category, paged with its "up" and "down" buttons (wrapping); a tap on
// a thumbnail picks that item, whose full image the scene then puts on its placeholder at once.
// The current page is kept when the category changes. The categories come from the scene's table.
//
// How a scene uses it:
//   - construct it with the scene itself (for sounds and the geometry helper) and its table;
//   - in createActivityObjects, call attach(m_set): it finds the nodes, hides "grid" and adds the
//     thumbnails (tag n = item number, z-order 2; item n is on page n / 3, in cell n % 3);
//   - in activityTouchBegan, after the scene's own targets, call touch(point): category buttons,
//     paging and thumbnails are tested in that order; category and paging act at once, a picked
//     item comes back as Touch::Kind::Item for the scene to apply (celebrateItem, putOn, gridFunOut,
//     its own voice clip and done marks);
//   - the scene stops its sparkle and resets its eyes on every touch that hit something.
// Everything in "grid" answers only while "grid" itself is shown: the panel is hidden with its
// thumbnails' own flags left set when the girls switch or a photo is taken, and a tap on the empty
// place where it stood must not dress anyone.
// Depends on: framework/load_ad.h (audio, effects, getChildRect), engine/node, engine/render (Sprite).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/math/vec2.h"

class loadAd;
namespace engine {
class Node;
class Sprite;
}  // namespace engine

namespace activities {

struct ItemCategory {
    std::string name;             // its folder under the prefix, with the slash: "0-chikShad/"
    float thumbnailScale = 1.0f;
};

struct ItemGridConfig {
    std::string folderPrefix;     // "sceneMakeup/"
    std::vector<ItemCategory> categories;
    // Make-up shows only the on-stage girl's buttons and an invisible one must not answer;
    // dress-up shows all its buttons and hits them by rectangle alone.
    bool buttonsNeedVisible = false;
};

class ItemGrid {
public:
    static constexpr int kPages = 2;
    static constexpr int kCells = 3;
    static constexpr int kItemsPerCategory = kPages * kCells;
    static constexpr int kGridZ = 2;
    static constexpr int kThumbnailZ = 2;
    static constexpr const char* kGridName = "grid";
    static constexpr const char* kButtonsName = "grid_left";
    static constexpr const char* kButtonPrefix = "btn";
    static constexpr const char* kUpName = "up";
    static constexpr const char* kDownName = "down";
    static constexpr const char* kClickSound = "selection.mp3";
    static constexpr std::array<engine::Vec2, kCells> kCellPositions = {{{59, 313}, {59, 201}, {59, 89}}};

    struct Touch {
        enum class Kind { None, Category, PageUp, PageDown, Item };
        Kind kind = Kind::None;
        int category = -1;
        int item = -1;
        bool hit() const { return kind != Kind::None; }
    };

    ItemGrid(loadAd& scene, ItemGridConfig config);

    // Finds "grid" (hidden, z-order 2) with "up" and "down", and "grid_left" with its buttons, in
    // the set, and adds every thumbnail to "grid" (all shown until the first gridFun). False when
    // the set lacks "grid" or "grid_left".
    bool attach(engine::Node* set);

    // `point` is in the scene layer's space (the set sits at its origin, unscaled).
    Touch touch(engine::Vec2 point);

    // Shows the current category's current page only (the three cells), each cell after stopping
    // every sound effect.
    void gridFun();
    // Hides every thumbnail and the panel.
    void gridFunOut();

    // The shared moment of applying an item: the click, the burst (whose call-back plays the
    // completion sound a frame later) and the completion sound now, and the camera shown.
    void celebrateItem(engine::Node* camera);
    // Shows the placeholder with the full image of item n of category c.
    void putOn(engine::Sprite* placeholder, int c, int n) const;

    std::string thumbnailImage(int c, int n) const;
    std::string fullImage(int c, int n) const;

    int categoryCount() const { return static_cast<int>(m_config.categories.size()); }
    int getCurrentCategory() const { return m_category; }
    int getCurrentPage() const { return m_page; }
    engine::Node* getGrid() const { return m_grid; }
    engine::Node* getButtons() const { return m_buttons; }
    engine::Node* getButton(int c) const;
    engine::Node* getUp() const { return m_up; }
    engine::Node* getDown() const { return m_down; }
    engine::Sprite* getThumbnail(int c, int n) const;

private:
    bool hits(engine::Node* parent, engine::Node* child, engine::Vec2 point) const;
    void openCategory(int c);
    void turnPage(int by);

    loadAd& m_scene;
    ItemGridConfig m_config;
    engine::Node* m_grid = nullptr;     // owned by the set
    engine::Node* m_buttons = nullptr;  // owned by the set
    engine::Node* m_up = nullptr;
    engine::Node* m_down = nullptr;
    std::vector<engine::Node*> m_categoryButtons;             // owned by "grid_left"; null where missing
    std::vector<std::array<engine::Sprite*, kItemsPerCategory>> m_thumbnails;  // owned by "grid"
    int m_category = 0;
    int m_page = 0;
};

}  // namespace activities
