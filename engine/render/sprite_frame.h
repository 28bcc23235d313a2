// SpriteFrame: a named part of a texture, as a sprite sheet describes it. The rectangle is in texture
// pixels with the origin at the image's top-left; its size is the frame's size on screen (for a
// rotated frame the texture holds it turned 90° clockwise, so it covers h × w texture pixels).
// Offset and original size describe trimming: the frame's centre lies `offset` (y up) from the centre
// of the untrimmed image of `originalSize`.
// Depends on: engine/render/texture.
#pragma once

#include "engine/math/rect.h"
#include "engine/render/texture.h"

namespace engine {

class SpriteFrame : public Ref {
public:
    static RefPtr<SpriteFrame> create(Texture* texture, const Rect& rect, bool rotated = false,
                                      Vec2 offset = {}, Size originalSize = {});

    Texture* getTexture() const { return m_texture.get(); }
    const Rect& getRect() const { return m_rect; }
    bool isRotated() const { return m_rotated; }
    Vec2 getOffset() const { return m_offset; }
    const Size& getOriginalSize() const { return m_originalSize; }

private:
    SpriteFrame() = default;

    RefPtr<Texture> m_texture;
    Rect m_rect;
    bool m_rotated = false;
    Vec2 m_offset;
    Size m_originalSize;
};

}  // namespace engine
