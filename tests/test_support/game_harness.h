// GameHarness: a headless stand-in for the program around game code under test. It installs the
// platform services (silent audio, a settings store in a temporary folder that is also the
// writable folder, the open-URL service in record mode), hands the settings catalogue its store,
// connects a recording Java part, sets the director up as the game does (1/30 s frames, a 960 × 640
// exact-fit design area on a frame of the size asked for, search folders: the test's temporary
// folder first, then the repository's asset folders), and steps frames. It captures the debug log.
// Destroying it undoes all of that (director reset, services removed, caches emptied, the bridge's
// selector list cleared, the temporary folder deleted). The folder is a TempFolder, so one left by
// a test process that crashed or was killed goes with the next harness.
//
// Fixture files: writePng / writeFile put small files into the temporary folder, which is searched
// before the real assets, so a test decides exactly what a screen finds.
// It also installs the one table of screens, so buttons open the real screens.
// Depends on: engine, bridge (recording transport, selector list), app (settings keys, screen table), SDL2_image.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bridge/recording_transport.h"
#include "engine/base/log.h"
#include "engine/math/color.h"
#include "engine/node/scene.h"
#include "engine/services/audio/silent_audio_engine.h"
#include "engine/services/settings/settings_store.h"
#include "test_support/temp_folder.h"

namespace testing_support {

class GameHarness {
public:
    static constexpr float kFrameTime = 1.0f / 30.0f;

    struct Options {
        float frameWidth = 960.0f;
        float frameHeight = 640.0f;
        // Extra search folders, searched after the temporary folder and before the assets.
        std::vector<std::string> searchPaths;
        bool useRepositoryAssets = true;
    };

    GameHarness();
    explicit GameHarness(const Options& options);
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    engine::SilentAudioEngine& audio() const;
    engine::SettingsStore& settings() const;
    bridge::RecordingTransport& transport() const { return *m_transport; }

    // Runs the scene (entered at once) and steps one frame.
    void run(engine::Scene* scene);
    void step(int frames = 1);
    // Steps the whole frames that fit in `seconds` (rounded to the nearest frame).
    void advance(float seconds);
    static int framesFor(float seconds);

    // ---- fixtures in the temporary folder (paths relative to it)
    const std::string& tempDir() const { return m_dir; }
    void writeFile(const std::string& name, const std::string& bytes) const;
    // The bytes of a PNG of one colour, or "" when none can be made (for bodies a test serves).
    static std::string pngBytes(int width, int height, engine::Color4B color);
    // A PNG of one colour.
    void writePng(const std::string& name, int width, int height, engine::Color4B color = {255, 255, 255, 255}) const;
    // An XML property-list sprite sheet with square frames of `cell` pixels in a row, and its image
    // beside it (named like the sheet, with ".png").
    void writeSpriteSheet(const std::string& plistName, const std::vector<std::string>& frameNames, int cell = 8) const;
    // A particle file that emits (gravity mode, plain squares).
    void writeParticleFile(const std::string& name) const;

    // ---- captured output
    const std::vector<engine::LogRecord>& log() const { return m_log; }
    std::vector<std::string> debugLines(const std::string& tag = {}) const;
    // The names of the messages the game sent to the Java part, in order.
    std::vector<std::string> sentMessageNames() const;
    // Effect files played (every playEffect the audio engine saw), in order.
    std::vector<std::string> playedEffectFiles() const;
    const std::vector<engine::AudioEvent>& audioEvents() const { return m_audioEvents; }
    void clearCaptures();

private:
    TempFolder m_folder{"game_harness"};  // first made, last gone: removed after everything else is undone
    std::string m_dir;                    // m_folder's path with a trailing '/'
    std::shared_ptr<bridge::RecordingTransport> m_transport;
    std::vector<engine::LogRecord> m_log;
    std::vector<engine::AudioEvent> m_audioEvents;
};

}  // namespace testing_support
