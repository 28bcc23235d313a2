// Sprite: a node that shows a texture, a rectangle of one, or a sprite-sheet frame. Its content size is
// the image's (or the frame's untrimmed) size. A sprite made from a missing or broken file logs once
// and stays empty (no texture, zero size) so that the game goes on.
// Drawing goes through the node's full affine transform; colour and opacity tint the image.
// Depends on: engine/node, engine/render (Texture, TextureCache, SpriteFrame(Cache), Renderer).
#pragma once

#include <string>

#include "engine/node/node.h"
#include "engine/render/blend_mode.h"
#include "engine/render/sprite_frame.h"

namespace engine {

class Sprite : public Node {
public:
    static RefPtr<Sprite> create();
    static RefPtr<Sprite> create(const std::string& file);
    // `rect` in texture pixels, origin top-left of the image.
    static RefPtr<Sprite> create(const std::string& file, const Rect& rect);
    static RefPtr<Sprite> createWithTexture(Texture* texture);
    static RefPtr<Sprite> createWithSpriteFrame(SpriteFrame* frame);
    static RefPtr<Sprite> createWithSpriteFrameName(const std::string& name);

    // Replaces the image by the file's, whole; the content size follows. False (logged, sprite
    // unchanged) when the file cannot be loaded.
    bool setTexture(const std::string& file);
    // Whole texture; null empties the sprite.
    void setTexture(Texture* texture);
    Texture* getTexture() const { return m_texture.get(); }

    // Shows this part of the texture (texture pixels, origin top-left); the content size follows.
    void setTextureRect(const Rect& rect);
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return m_rect; }
    bool isTextureRectRotated() const { return m_rectRotated; }

    // Frame interface used by frame animations.
    void setSpriteFrame(SpriteFrame* frame);
    // By name from the frame cache; false (logged, sprite unchanged) when unknown.
    bool setSpriteFrame(const std::string& name);
    // The frame shown, or null when the sprite shows a texture (rectangle) directly.
    SpriteFrame* getSpriteFrame() const { return m_frame.get(); }
    bool isFrameDisplayed(SpriteFrame* frame) const;

    void setFlippedX(bool flipped) { m_flipX = flipped; }
    void setFlippedY(bool flipped) { m_flipY = flipped; }
    bool isFlippedX() const { return m_flipX; }
    bool isFlippedY() const { return m_flipY; }

    void setBlendMode(BlendMode mode) { m_blend = mode; }
    BlendMode getBlendMode() const { return m_blend; }

    void draw(Renderer& renderer, const DrawContext& context) override;
    const char* getTypeName() const override { return "Sprite"; }

protected:
    Sprite() = default;

private:
    RefPtr<Texture> m_texture;
    RefPtr<SpriteFrame> m_frame;
    Rect m_rect;               // in texture pixels, origin top-left; size as shown
    bool m_rectRotated = false;
    Vec2 m_frameOffset;        // trimmed frames: offset of the drawn rectangle inside the content box
    bool m_flipX = false;
    bool m_flipY = false;
    BlendMode m_blend = BlendMode::Normal;
};

}  // namespace engine
