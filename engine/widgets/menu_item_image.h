// MenuItemImage: a MenuItemSprite whose images are sprites loaded from image files.
// Depends on: engine/widgets (MenuItemSprite), engine/render (Sprite).
#pragma once

#include <string>

#include "engine/widgets/menu_item_sprite.h"

namespace engine {

class MenuItemImage : public MenuItemSprite {
public:
    static RefPtr<MenuItemImage> create(const std::string& normalFile, const std::string& selectedFile,
                                        Callback callback);
    // An empty name means no such image.
    static RefPtr<MenuItemImage> create(const std::string& normalFile, const std::string& selectedFile,
                                        const std::string& disabledFile, Callback callback);
    const char* getTypeName() const override { return "MenuItemImage"; }

    // Replaces the normal image by a sprite of the file.
    void setNormalImageFile(const std::string& file);

protected:
    MenuItemImage() = default;
};

}  // namespace engine
