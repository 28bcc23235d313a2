/*
 * Builds a menu item from image file names by loading a sprite for each name and passing it to the
 * matching image setter.
 */
#include "engine/widgets/menu_item_image.h"

#include "engine/render/sprite.h"

namespace engine {
namespace {
// An empty name gives null, so no sprite is created for it.
RefPtr<Node> load(const std::string& file) {
    if (file.empty()) return nullptr;
    return RefPtr<Node>(Sprite::create(file));
}
}  // namespace

RefPtr<MenuItemImage> MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                            Callback callback) {
    return create(normalFile, selectedFile, "", std::move(callback));
}

RefPtr<MenuItemImage> MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                            const std::string& disabledFile, Callback callback) {
    RefPtr<MenuItemImage> item(new MenuItemImage);
    item->setCallback(std::move(callback));
    // Each loaded sprite is held by a temporary reference until its setter returns.
    item->setNormalImage(load(normalFile));
    item->setSelectedImage(load(selectedFile));
    item->setDisabledImage(load(disabledFile));
    return item;
}

void MenuItemImage::setNormalImageFile(const std::string& file) { setNormalImage(load(file)); }

}  // namespace engine
