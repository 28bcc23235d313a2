/*
 * Builds sprite frames that share ownership of their texture and keep their trimming data.
 */
#include "engine/render/sprite_frame.h"

namespace engine {

RefPtr<SpriteFrame> SpriteFrame::create(Texture* texture, const Rect& rect, bool rotated, Vec2 offset,
                                        Size originalSize) {
    RefPtr<SpriteFrame> frame(new SpriteFrame);
    frame->m_texture = texture;
    frame->m_rect = rect;
    frame->m_rotated = rotated;
    frame->m_offset = offset;
    // Unless both sides are positive, the frame counts as untrimmed and takes the rectangle's
    // size.
    frame->m_originalSize = (originalSize.width > 0.0f && originalSize.height > 0.0f) ? originalSize : rect.size;
    return frame;
}

}  // namespace engine
