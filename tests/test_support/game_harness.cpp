/*
 * Drives one game test against process-wide state: the services, log, bridge transport, file
 * search paths, caches and director are all reached through globals. Two harnesses must therefore
 * not overlap, since either one's destructor would strip the other's set-up. The constructor
 * clears what an earlier test left before installing its own, and its observers append to this
 * object's vectors while the game runs. Frames then go through the director at a fixed length, and
 * the query methods filter what was recorded. The fixture writers only make files, so a test
 * writes them before the screen that loads them is created.
 */
#include "test_support/game_harness.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "app/screen_table.h"
#include "bridge/java_transport.h"
#include "bridge/ndk_helper.h"
#include "engine/director/director.h"
#include "engine/files/file_utils.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture_cache.h"
#include "engine/services/services.h"
#include "settings/settings_keys.h"

#ifndef SLS_SOURCE_DIR
// Used when the build does not define it; the asset folders are then looked for below the working
// directory.
#define SLS_SOURCE_DIR "."
#endif

namespace testing_support {
namespace {
constexpr const char* kAssetFolders[] = {"Armatures", "misc", "scenes", "sounds"};

// Both caches outlive a test, so without this an image or frame loaded from one test's fixtures
// could still answer in the next.
void clearCaches() {
    engine::SpriteFrameCache::getInstance().removeSpriteFrames();
    engine::TextureCache::getInstance().removeAllTextures();
}
}  // namespace

GameHarness::GameHarness() : GameHarness(Options{}) {}

GameHarness::GameHarness(const Options& options) {
    // Without its own folder the harness would write into (and clean) a shared one: stop here.
    if (m_folder.path().empty()) throw std::runtime_error("GameHarness: cannot make a temporary folder");
    // The trailing slash lets every path below be formed as m_dir + name.
    m_dir = m_folder.path() + "/";

    engine::Log::setEcho(false);
    // The observer holds this object, so the destructor must replace it before m_log goes.
    engine::Log::setObserver([this](const engine::LogRecord& record) { m_log.push_back(record); });

    engine::Services::uninstallAll();
    engine::Services::installSettings(std::make_unique<engine::SettingsStore>(m_dir + "settings.json"));
    // The catalogue is given the address of the installed store, so the store must be installed
    // first, and the destructor clears this pointer before it removes the services.
    app::Settings::setStore(&engine::Services::settings());
    app::installScreenTable();
    // The name is resolved when the lambda is called, not here, so the search paths added further
    // down count.
    auto audio = std::make_unique<engine::SilentAudioEngine>(
        [](const std::string& name) { return engine::FileUtils::getInstance().fullPathForFilename(name); });
    audio->setObserver([this](const engine::AudioEvent& event) { m_audioEvents.push_back(event); });
    engine::Services::installAudio(std::move(audio));
    engine::Services::installUrlOpener(std::make_unique<engine::UrlOpener>(engine::UrlOpener::Mode::Record));

    m_transport = std::make_shared<bridge::RecordingTransport>();
    bridge::setJavaTransport(m_transport);

    engine::FileUtils& files = engine::FileUtils::getInstance();
    // Reset comes first, because it would otherwise drop the paths added next. Their order decides
    // which file wins: fixtures, then the test's own folders, then the real assets.
    files.reset();
    files.setWritablePath(m_dir);
    files.addSearchPath(m_dir);
    for (const std::string& path : options.searchPaths) files.addSearchPath(path);
    if (options.useRepositoryAssets) {
        for (const char* folder : kAssetFolders) files.addSearchPath(std::string(SLS_SOURCE_DIR) + "/assets/" + folder);
    }
    clearCaches();

    engine::Director& director = engine::Director::getInstance();
    director.reset();
    engine::View view("thisGame");
    view.setFrameSize(options.frameWidth, options.frameHeight);
    view.setDesignResolutionSize(960.0f, 640.0f, engine::ResolutionPolicy::ExactFit);
    director.setOpenGLView(view);
    director.setAnimationInterval(kFrameTime);
}

GameHarness::~GameHarness() {
    // The director is reset before anything else is removed, so scenes being torn down still find
    // their services, settings and transport.
    engine::Director& director = engine::Director::getInstance();
    director.reset();
    director.setOpenGLView(engine::View("view"));
    while (!NDKHelper::getSelectorList().empty()) NDKHelper::RemoveAtIndex(0);
    bridge::setJavaTransport(nullptr);
    // The constructor sets no message observer, but a test may have; clearing it keeps it from
    // reaching the next one.
    bridge::setMessageObserver({});
    clearCaches();
    app::Settings::setStore(nullptr);
    engine::Services::uninstallAll();
    engine::FileUtils::getInstance().reset();
    engine::Log::setObserver({});
    engine::Log::setEcho(true);
}

engine::SilentAudioEngine& GameHarness::audio() const {
    // The cast holds only while the installed audio service is the silent one from the
    // constructor; a test that installs another type must not call this.
    return static_cast<engine::SilentAudioEngine&>(engine::Services::audio());
}

engine::SettingsStore& GameHarness::settings() const { return engine::Services::settings(); }

// The extra step counts: run() followed by advance(7.0f) has put 1 + 210 frames through the
// director.
void GameHarness::run(engine::Scene* scene) {
    engine::Director::getInstance().runWithScene(scene);
    step();
}

void GameHarness::step(int frames) {
    for (int i = 0; i < frames; ++i) engine::Director::getInstance().mainLoop(kFrameTime);
}

// Rounding matters because 0.7f is slightly below 0.7: times 30 it gives 20.9999996, which
// truncation would make 20 frames instead of 21. Very short times can give none, as 0.01 s does.
int GameHarness::framesFor(float seconds) { return static_cast<int>(std::lround(double(seconds) * 30.0)); }

void GameHarness::advance(float seconds) { step(framesFor(seconds)); }

void GameHarness::writeFile(const std::string& name, const std::string& bytes) const {
    // An output stream does not create folders, so a name such as "ui/a.png" needs its parent made
    // first.
    std::filesystem::create_directories(std::filesystem::path(m_dir + name).parent_path());
    std::ofstream(m_dir + name, std::ios::binary) << bytes;
}

void GameHarness::writePng(const std::string& name, int width, int height, engine::Color4B color) const {
    std::filesystem::create_directories(std::filesystem::path(m_dir + name).parent_path());
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return;
    // The fill overwrites pixels without blending, so a translucent colour keeps its alpha in the
    // file.
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, color.r, color.g, color.b, color.a));
    IMG_SavePNG(surface, (m_dir + name).c_str());
    SDL_FreeSurface(surface);
}

std::string GameHarness::pngBytes(int width, int height, engine::Color4B color) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return {};
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, color.r, color.g, color.b, color.a));
    // The image takes a detour through a file in a folder of its own, removed on return, so this
    // static method works without a harness. Any failure leaves the result empty.
    TempFolder folder{"png_bytes"};
    const std::string path = folder.path() + "/image.png";
    std::string bytes;
    if (!folder.path().empty() && IMG_SavePNG(surface, path.c_str()) == 0) {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    SDL_FreeSurface(surface);
    return bytes;
}

void GameHarness::writeSpriteSheet(const std::string& plistName, const std::vector<std::string>& frameNames,
                                   int cell) const {
    // For "ui/menu.plist" the image is "menu.png" and the folder "ui": the picture is written to
    // "ui/menu.png", while the sheet names it without the folder.
    const std::string image = std::filesystem::path(plistName).stem().string() + ".png";
    const std::string folder = std::filesystem::path(plistName).parent_path().string();
    // Three frames of 8 pixels make a 24 × 8 image. An empty list still gets one cell, as a PNG
    // cannot be zero pixels wide.
    writePng((folder.empty() ? "" : folder + "/") + image, cell * int(frameNames.size() ? frameNames.size() : 1), cell);
    std::string frames;
    for (size_t i = 0; i < frameNames.size(); ++i) {
        // With cell 8, the frame at index 2 gets "{{16,0},{8,8}}". Frame names enter the XML
        // unescaped, so they must not contain markup characters.
        const std::string rect =
            "{{" + std::to_string(int(i) * cell) + ",0},{" + std::to_string(cell) + "," + std::to_string(cell) + "}}";
        frames += "<key>" + frameNames[i] + "</key><dict><key>frame</key><string>" + rect +
                  "</string><key>offset</key><string>{0,0}</string><key>rotated</key><false/></dict>";
    }
    writeFile(plistName, R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>frames</key><dict>)" + frames +
                             R"(</dict><key>metadata</key><dict><key>format</key><integer>2</integer>
<key>textureFileName</key><string>)" + image + "</string></dict></dict></plist>");
}

void GameHarness::writeParticleFile(const std::string& name) const {
    // A duration of -1 means endless emission, so the effect does not run out however many frames
    // a test steps.
    writeFile(name, R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>maxParticles</key><real>20</real><key>particleLifespan</key><real>0.5</real>
<key>duration</key><real>-1</real><key>speed</key><real>50</real>
<key>startParticleSize</key><real>8</real><key>finishParticleSize</key><real>2</real>
<key>emitterType</key><real>0</real>
</dict></plist>)");
}

std::vector<std::string> GameHarness::debugLines(const std::string& tag) const {
    std::vector<std::string> lines;
    for (const engine::LogRecord& record : m_log) {
        // An empty tag matches every debug record; records of other kinds are left out even when
        // their tag matches.
        if (record.kind == engine::LogRecord::Kind::Debug && (tag.empty() || record.tag == tag)) lines.push_back(record.text);
    }
    return lines;
}

std::vector<std::string> GameHarness::sentMessageNames() const {
    std::vector<std::string> names;
    // This is a plain text search, not JSON parsing, so it relies on there being no space around
    // the colon. The name runs to the next quote, and an envelope without the key is skipped, so
    // the result can be shorter than sent().
    const std::string key = "\"calling_method_name\":\"";
    for (const std::string& envelope : m_transport->sent()) {
        const size_t at = envelope.find(key);
        if (at == std::string::npos) continue;
        const size_t start = at + key.size();
        names.push_back(envelope.substr(start, envelope.find('"', start) - start));
    }
    return names;
}

std::vector<std::string> GameHarness::playedEffectFiles() const {
    std::vector<std::string> files;
    for (const auto& played : audio().playedEffects()) files.push_back(played.file);
    return files;
}

// The audio engine's own list is not touched, so playedEffectFiles() still returns earlier effects
// after this, while debugLines(), sentMessageNames() and audioEvents() start afresh.
void GameHarness::clearCaptures() {
    m_log.clear();
    m_audioEvents.clear();
    m_transport->clear();
}

}  // namespace testing_support
