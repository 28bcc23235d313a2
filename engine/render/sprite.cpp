// Sprite: image sources (file, texture, rectangle, frame) and the draw call.
#include "engine/render/sprite.h"

#include "engine/base/log.h"
#include "engine/node/draw_context.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture_cache.h"

namespace engine {

RefPtr<Sprite> Sprite::create() {
    RefPtr<Sprite> sprite(new Sprite);
    sprite->setAnchorPoint({0.5f, 0.5f});  // sprites are placed by their centre
    return sprite;
}

RefPtr<Sprite> Sprite::create(const std::string& file) {
    RefPtr<Sprite> sprite = create();
    sprite->setTexture(file);
    return sprite;
}

RefPtr<Sprite> Sprite::create(const std::string& file, const Rect& rect) {
    RefPtr<Sprite> sprite = create();
    // The rectangle is applied only once the texture has loaded; otherwise an empty sprite would
    // take on the rectangle's content size.
    if (sprite->setTexture(file)) sprite->setTextureRect(rect);
    return sprite;
}

RefPtr<Sprite> Sprite::createWithTexture(Texture* texture) {
    RefPtr<Sprite> sprite = create();
    sprite->setTexture(texture);
    return sprite;
}

RefPtr<Sprite> Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    RefPtr<Sprite> sprite = create();
    sprite->setSpriteFrame(frame);
    return sprite;
}

RefPtr<Sprite> Sprite::createWithSpriteFrameName(const std::string& name) {
    RefPtr<Sprite> sprite = create();
    sprite->setSpriteFrame(name);
    return sprite;
}

bool Sprite::setTexture(const std::string& file) {
    Texture* texture = TextureCache::getInstance().addImage(file);
    // Returning before any member changes keeps the old image, frame and content size when loading
    // fails.
    if (!texture) return false;  // the texture cache has said why
    setTexture(texture);
    return true;
}

void Sprite::setTexture(Texture* texture) {
    m_texture = texture;
    // The sprite now shows a texture directly, so getSpriteFrame() must return null.
    m_frame = nullptr;
    // A null texture gives an empty rectangle, which brings the content size down to zero too.
    setTextureRect(texture ? Rect{Vec2{}, texture->getContentSize()} : Rect{});
}

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    m_rect = rect;
    m_rectRotated = rotated;
    // Clears the offset left by an earlier trimmed frame, so setSpriteFrame() has to set its own
    // after this call.
    m_frameOffset = {};
    setContentSize(untrimmedSize);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    RefPtr<SpriteFrame> keep(frame);  // the frame may be the one held now
    m_texture = frame->getTexture();
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
    const Size& original = frame->getOriginalSize();
    const Size& shown = frame->getRect().size;
    // Turns the centre-to-centre offset into the bottom-left corner of the drawn part inside the
    // untrimmed box. With original 100 x 80, shown 60 x 40 and offset (5, -10), the corner is (20
    // + 5, 20 - 10) = (25, 10).
    m_frameOffset = {(original.width - shown.width) * 0.5f + frame->getOffset().x,
                     (original.height - shown.height) * 0.5f + frame->getOffset().y};
    m_frame = std::move(keep);
}

bool Sprite::setSpriteFrame(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(name);
    if (!frame) {
        Log::warning("engine", "Sprite: sprite frame \"%s\" not found", name.c_str());
        return false;
    }
    setSpriteFrame(frame);
    return true;
}

// Compares what is shown, not the frame pointer: another frame object with the same texture,
// rectangle and rotation matches, whatever its offset or original size.
bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    if (!frame || !m_texture) return false;
    return frame->getTexture() == m_texture.get() && frame->getRect() == m_rect &&
           frame->isRotated() == m_rectRotated;
}

void Sprite::draw(Renderer& renderer, const DrawContext& context) {
    // An empty or fully transparent sprite queues no command.
    if (!m_texture || m_rect.size.width <= 0.0f || m_rect.size.height <= 0.0f || context.opacity == 0) return;
    const Color4B color{context.color.r, context.color.g, context.color.b, context.opacity};
    // The destination keeps the upright size even for a rotated source; the flag tells the
    // renderer how to read the texture.
    renderer.drawTexture(m_texture.get(), m_rect, m_rectRotated, Rect{m_frameOffset, m_rect.size}, context.toFrame,
                         color, m_blend, m_flipX, m_flipY);
}

}  // namespace engine
