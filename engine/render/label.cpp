// Label: font opening (cached per file and size), text rendering and placement.
#include "engine/render/label.h"

#include <SDL_ttf.h>

#include <cmath>
#include <map>
#include <memory>

#include "engine/base/log.h"
#include "engine/files/file_utils.h"
#include "engine/node/draw_context.h"
#include "engine/render/renderer.h"

namespace engine {
namespace {
// Closes a cached font only while SDL_ttf is still running. The cache is a static, destroyed at
// program exit, when the library may already have been shut down and its fonts must no longer be
// touched.
struct FontCloser {
    void operator()(TTF_Font* f) const {
        if (TTF_WasInit()) TTF_CloseFont(f);
    }
};

// Fonts stay open for the program's life: the game uses one font in a few sizes.
TTF_Font* openFont(const std::string& file, int size) {
    static std::map<std::pair<std::string, int>, std::unique_ptr<TTF_Font, FontCloser>> fonts;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::error("engine", "Label: no font engine (%s)", TTF_GetError());
        return nullptr;
    }
    // The resolved path is the cache key, so two names that lead to the same file share one open
    // font.
    const std::string path = FileUtils::getInstance().fullPathForFilename(file);
    if (path.empty()) {
        Log::warning("engine", "Label: font \"%s\" not found", file.c_str());
        return nullptr;
    }
    auto key = std::make_pair(path, size);
    auto it = fonts.find(key);
    if (it != fonts.end()) return it->second.get();
    TTF_Font* font = TTF_OpenFont(path.c_str(), size);
    if (!font) {
        Log::warning("engine", "Label: cannot open font \"%s\" (%s)", file.c_str(), TTF_GetError());
        return nullptr;
    }
    return fonts.emplace(key, std::unique_ptr<TTF_Font, FontCloser>(font)).first->second.get();
}
}  // namespace

RefPtr<Label> Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    RefPtr<Label> label(new Label);
    label->m_fontFile = fontFile;
    // NaN, infinity and sizes below 1 become 12; larger ones are capped, so 0.5 gives 12 and 600
    // gives 512.
    label->m_fontSize = (std::isfinite(fontSize) && fontSize >= 1.0f) ? std::min(fontSize, kMaxFontSize) : 12.0f;
    label->m_dimensions = dimensions;
    label->m_hAlignment = hAlignment;
    label->m_vAlignment = vAlignment;
    label->setAnchorPoint({0.5f, 0.5f});
    // setString renders at once, so the font, dimensions and alignments have to be in place before
    // it.
    label->setString(text);
    label->updateTexture();
    return label;
}

void Label::setString(const std::string& text) {
    std::string bounded = text.size() > kMaxTextBytes ? text.substr(0, kMaxTextBytes) : text;
    // The same text is rendered again only if an earlier change is still waiting.
    if (bounded == m_text && !m_dirty) return;
    m_text = std::move(bounded);
    m_dirty = true;
    updateTexture();
}

// Needs a new texture, because the lines of a multi-line text are aligned against each other
// inside it. The vertical alignment only moves the finished texture in draw.
void Label::setHorizontalAlignment(TextHAlignment alignment) {
    if (alignment == m_hAlignment) return;
    m_hAlignment = alignment;
    m_dirty = true;
    updateTexture();
}

// The text itself does not change, but updateTexture is also where the content size is set.
void Label::setDimensions(const Size& dimensions) {
    m_dimensions = dimensions;
    m_dirty = true;
    updateTexture();
}

Size Label::getTextSize() {
    updateTexture();
    return m_textSize;
}

void Label::updateTexture() {
    if (!m_dirty || m_fontFile.empty()) return;
    // Cleared before the work, so a font that cannot be opened is not tried again on every draw,
    // only after a setter marks the label dirty.
    m_dirty = false;
    m_texture = nullptr;
    m_textSize = {};
    // Rounded to whole sizes: 12.4 and 12 use the same font, 12.5 uses 13.
    TTF_Font* font = openFont(m_fontFile, int(std::lround(m_fontSize)));
    if (font && !m_text.empty()) {
        TTF_SetFontWrappedAlign(font, m_hAlignment == TextHAlignment::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                      : m_hAlignment == TextHAlignment::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                              : TTF_WRAPPED_ALIGN_LEFT);
        // A wrap width of 0 breaks lines at newlines only; the fixed dimensions never wrap the
        // text.
        SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, m_text.c_str(), SDL_Color{255, 255, 255, 255}, 0);
        if (!surface) Log::error("engine", "Label: cannot render text (%s)", TTF_GetError());
        m_texture = Texture::createFromSurface(surface, "label");
        if (m_texture) m_textSize = m_texture->getContentSize();
    } else if (font) {
        // Empty text has no texture but keeps the height of one line, so a layout does not
        // collapse when the text is cleared.
        m_textSize = {0.0f, float(TTF_FontLineSkip(font))};
    }
    // Both dimensions must be positive; with only a width given, the text's size is used.
    const bool fixed = m_dimensions.width > 0.0f && m_dimensions.height > 0.0f;
    setContentSize(fixed ? m_dimensions : m_textSize);
}

void Label::draw(Renderer& renderer, const DrawContext& context) {
    updateTexture();
    if (!m_texture || context.opacity == 0) return;
    const Size box = getContentSize();
    float x = 0.0f, y = 0.0f;
    // In a box 200 wide, text 80 wide starts at 60 when centred and at 120 when right-aligned. The
    // y axis points up, so Top is the box height less the text height and Bottom stays at 0. Text
    // larger than its box gets a negative offset and sticks out.
    if (m_hAlignment == TextHAlignment::Center) x = (box.width - m_textSize.width) * 0.5f;
    if (m_hAlignment == TextHAlignment::Right) x = box.width - m_textSize.width;
    if (m_vAlignment == TextVAlignment::Top) y = box.height - m_textSize.height;
    if (m_vAlignment == TextVAlignment::Center) y = (box.height - m_textSize.height) * 0.5f;
    const Color4B color{uint8_t(unsigned(context.color.r) * m_textColor.r / 255u),
                        uint8_t(unsigned(context.color.g) * m_textColor.g / 255u),
                        uint8_t(unsigned(context.color.b) * m_textColor.b / 255u),
                        uint8_t(unsigned(context.opacity) * m_textColor.a / 255u)};
    renderer.drawTexture(m_texture.get(), Rect{Vec2{}, m_textSize}, false, Rect{x, y, m_textSize.width, m_textSize.height},
                         context.toFrame, color, BlendMode::Normal);
}

}  // namespace engine
