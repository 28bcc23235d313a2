// SpriteFrameCache: reading sheet files into frames.
#include "engine/render/sprite_frame_cache.h"

#include "engine/base/log.h"
#include "engine/files/file_utils.h"
#include "engine/render/plist.h"
#include "engine/render/texture_cache.h"

namespace engine {
namespace {
// Reads a property-list sheet and stores its entries as named frames that share one texture.
// Loading resolves the sheet to a full path, parses it and gets the image from TextureCache before
// it touches m_frames, so a failure up to there leaves the known frames as they were.
// m_loadedSheets holds the full paths of the sheets that were loaded to the end and lets a
// repeated load return at once. The two bulk removals empty it when frames go, because otherwise
// the next load would skip the sheet and the frames would stay away.
constexpr size_t kMaxSheetBytes = 4u * 1024u * 1024u;

// A size is written in the same form as a point, so "{64,32}" becomes 64 wide and 32 high. Text
// that does not parse gives a default Size and does not reject the frame.
Size sizeOf(const std::string& text) {
    std::optional<Vec2> p = PlistValue::parsePoint(text);
    return p ? Size{p->x, p->y} : Size{};
}

// The frame described by one entry of the frames dictionary (any of the usual key sets).
std::optional<RefPtr<SpriteFrame>> frameFrom(const PlistValue& entry, Texture* texture) {
    if (!entry.isDict()) return std::nullopt;
    std::optional<Rect> rect;
    bool rotated = false;
    Vec2 offset;
    Size source;
    if (entry.find("frame") || entry.find("textureRect")) {
        rect = PlistValue::parseRect(entry.string(entry.find("frame") ? "frame" : "textureRect"));
        // The inner look-up is the fallback value of the outer one, so "rotated" wins when both
        // keys are present.
        rotated = entry.boolean("rotated", entry.boolean("textureRotated"));
        offset = PlistValue::parsePoint(entry.string(entry.find("offset") ? "offset" : "spriteOffset", "{0,0}"))
                     .value_or(Vec2{});
        source = sizeOf(entry.string(entry.find("sourceSize") ? "sourceSize" : "spriteSourceSize"));
    } else if (entry.find("width")) {
        // This key set holds plain numbers and reads no rotation key, so rotated stays false.
        rect = Rect{float(entry.number("x")), float(entry.number("y")), float(entry.number("width")),
                    float(entry.number("height"))};
        offset = {float(entry.number("offsetX")), float(entry.number("offsetY"))};
        source = {float(entry.number("originalWidth")), float(entry.number("originalHeight"))};
    }
    // rect is still empty when neither key set was found or its text did not parse.
    if (!rect || rect->size.width <= 0.0f || rect->size.height <= 0.0f) return std::nullopt;
    // The frame must lie inside the image (as stored: a rotated frame covers h × w texture pixels).
    const float w = rotated ? rect->size.height : rect->size.width;
    // With a 128 x 64 texture, a rect at (100,0) of 50 x 20 fits when rotated, since it covers 20
    // x 50 and ends at x 120. Unrotated it would end at 150 and be refused.
    const float h = rotated ? rect->size.width : rect->size.height;
    if (rect->origin.x < 0.0f || rect->origin.y < 0.0f || rect->origin.x + w > float(texture->getPixelsWide()) ||
        rect->origin.y + h > float(texture->getPixelsHigh()))
        return std::nullopt;
    return SpriteFrame::create(texture, *rect, rotated, offset, source);
}
}  // namespace

SpriteFrameCache& SpriteFrameCache::getInstance() {
    static SpriteFrameCache cache;
    return cache;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) { return addSpriteFramesWithFile(plist, {}); }

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    FileUtils& files = FileUtils::getInstance();
    const std::string path = files.fullPathForFilename(plist);
    if (path.empty()) {
        Log::warning("engine", "SpriteFrameCache: sheet \"%s\" not found", plist.c_str());
        return false;
    }
    // The test uses the full path, so two names that resolve to one file count as one sheet.
    if (m_loadedSheets.count(path)) return true;
    FileData data = files.getDataFromFile(path, kMaxSheetBytes);
    // Starts as the read error and is handed to the parser for its own. If it is still empty
    // below, the sheet parsed but has no frames dictionary.
    std::string error = data.error;
    std::optional<PlistValue> doc;
    if (data) doc = PlistValue::parse(data.bytes, &error);
    const PlistValue* frames = doc ? doc->find("frames") : nullptr;
    if (!frames || !frames->isDict()) {
        Log::warning("engine", "SpriteFrameCache: sheet \"%s\" unreadable (%s)", plist.c_str(),
                   error.empty() ? "no frames" : error.c_str());
        return false;
    }
    // The first non-empty name wins: the argument, realTextureFileName, textureFileName, then the
    // sheet's own name, where "hud.plist" gives "hud.png".
    std::string image = textureFile;
    if (image.empty()) {
        const PlistValue* meta = doc->find("metadata");
        if (meta) image = meta->string("realTextureFileName", meta->string("textureFileName"));
        if (image.empty()) {
            image = plist;
            const size_t dot = image.rfind('.');
            if (dot != std::string::npos) image.erase(dot);
            image += ".png";
        }
    }
    // The image is named relative to the sheet; fall back to a search-folder look-up.
    Texture* texture = nullptr;
    TextureCache& textures = TextureCache::getInstance();
    if (!FileUtils::isAbsolutePath(image) && !FileUtils::escapesFolder(image)) {
        const std::string beside = FileUtils::folderOf(path) + image;
        // Only a look-up that gives back this very path counts as found, so addImage does not log
        // a missing file before the search folders have been tried.
        if (files.fullPathForFilename(beside) == beside) texture = textures.addImage(beside);
    }
    if (!texture) texture = textures.addImage(image);
    if (!texture) {
        Log::warning("engine", "SpriteFrameCache: image \"%s\" of sheet \"%s\" cannot be loaded", image.c_str(),
                   plist.c_str());
        return false;
    }
    size_t bad = 0;
    for (const auto& [name, entry] : frames->dict()) {
        std::optional<RefPtr<SpriteFrame>> frame = frameFrom(entry, texture);
        if (!frame) {
            ++bad;
            continue;
        }
        // A name that is already known now gives the new frame, while holders of the old one keep
        // it through their own reference.
        m_frames[name] = std::move(*frame);
    }
    if (bad) Log::warning("engine", "SpriteFrameCache: sheet \"%s\": %zu malformed frames skipped", plist.c_str(), bad);
    // Recorded last, so a load that failed earlier is tried again. Skipped entries do not prevent
    // it.
    m_loadedSheets.insert(path);
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (frame) m_frames[name] = frame;
}

// The cache keeps ownership: a caller that stores the pointer needs its own reference, or a
// removal may free the frame.
SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = m_frames.find(name);
    return it == m_frames.end() ? nullptr : it->second.get();
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    const std::string path = FileUtils::getInstance().fullPathForFilename(plist);
    return !path.empty() && m_loadedSheets.count(path) > 0;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) { m_frames.erase(name); }

void SpriteFrameCache::removeSpriteFrames() {
    m_frames.clear();
    m_loadedSheets.clear();
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    // A changed count shows that something was dropped. The map does not record which sheet a
    // frame came from, so all sheets are then forgotten together.
    const size_t before = m_frames.size();
    // A count of 1 is the map's own reference.
    std::erase_if(m_frames, [](const auto& entry) { return entry.second->refCount() == 1; });
    // A sheet that lost frames is read again on its next load.
    if (m_frames.size() != before) m_loadedSheets.clear();
}

}  // namespace engine
