// SpriteFrameCache: frames by name, loaded from XML property-list sprite sheets (frames dictionary
// with frame/textureRect "{{x,y},{w,h}}", offset/spriteOffset, rotated/textureRotated,
// sourceSize/spriteSourceSize; metadata textureFileName or realTextureFileName). The image is looked
// up beside the sheet first, then through the search folders.
// Depends on: engine/render (SpriteFrame, TextureCache, Plist), engine/files.
#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/render/sprite_frame.h"

namespace engine {

class SpriteFrameCache {
public:
    static SpriteFrameCache& getInstance();

    // Loads every frame of the sheet (once per sheet). False, logged, when the sheet or its image is
    // missing or malformed; frames already known are kept.
    bool addSpriteFramesWithFile(const std::string& plist);
    // Same, with the image given (a name or a full path).
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Null when unknown (not logged here; Sprite logs).
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFrames();
    // Drops frames that nobody but the cache holds.
    void removeUnusedSpriteFrames();
    size_t size() const { return m_frames.size(); }

private:
    SpriteFrameCache() = default;

    std::unordered_map<std::string, RefPtr<SpriteFrame>> m_frames;
    std::unordered_set<std::string> m_loadedSheets;
};

}  // namespace engine
