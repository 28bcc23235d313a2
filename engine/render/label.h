// Label: a line (or lines) of text in a TTF font. The text is rendered to a texture when it, the font
// or the size changes (white glyphs; the text colour and the node's colour tint them when drawn).
// The content size is the text's, or the fixed dimensions when set, the text placed inside them by
// the alignments. A missing font logs once and leaves the label blank (zero size).
// Depends on: engine/node, engine/render (Texture, Renderer), engine/files, SDL2_ttf.
#pragma once

#include <string>

#include "engine/node/node.h"
#include "engine/render/texture.h"

namespace engine {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

class Label : public Node {
public:
    static constexpr size_t kMaxTextBytes = 4096;
    static constexpr float kMaxFontSize = 512.0f;

    // Dimensions of zero: the label is as large as its text.
    static RefPtr<Label> createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                       const Size& dimensions = {}, TextHAlignment hAlignment = TextHAlignment::Left,
                                       TextVAlignment vAlignment = TextVAlignment::Top);

    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }
    void setTextColor(const Color4B& color) { m_textColor = color; }
    const Color4B& getTextColor() const { return m_textColor; }
    void setHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getHorizontalAlignment() const { return m_hAlignment; }
    void setVerticalAlignment(TextVAlignment alignment) { m_vAlignment = alignment; }
    void setDimensions(const Size& dimensions);
    float getFontSize() const { return m_fontSize; }
    const std::string& getFontFile() const { return m_fontFile; }

    // The size of the rendered text (what the content size is without fixed dimensions).
    Size getTextSize();

    void draw(Renderer& renderer, const DrawContext& context) override;
    const char* getTypeName() const override { return "Label"; }

protected:
    Label() = default;

private:
    void updateTexture();

    std::string m_text;
    std::string m_fontFile;
    float m_fontSize = 12.0f;
    Size m_dimensions;
    TextHAlignment m_hAlignment = TextHAlignment::Left;
    TextVAlignment m_vAlignment = TextVAlignment::Top;
    Color4B m_textColor;
    RefPtr<Texture> m_texture;
    Size m_textSize;
    bool m_dirty = true;
};

}  // namespace engine
