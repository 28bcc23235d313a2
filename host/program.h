// Program: one run of the game. Sets up the data folder, the trace, the platform services and their
// observers, launches the game through its application delegate, then runs frames: headless and
// unpaced, or in a window paced to the wall clock, optionally driven by a scenario or the monkey.
#pragma once

#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/base/ref_ptr.h"
#include "engine/input/event_keyboard.h"
#include "engine/input/event_touch.h"
#include "engine/math/vec2.h"

#include "host/language.h"
#include "host/options.h"
#include "host/scenario_runner.h"
#include "host/session_recorder.h"
#include "host/trace_writer.h"

namespace engine {
class DeliveryHold;
class Renderer;
}

namespace host {
class DesktopJavaPart;
class GrownUpGate;
class MonkeySteps;
class ScenarioReader;
class WindowPlacement;
class WindowTouches;
}

namespace host {

class Program {
public:
    explicit Program(Options options);
    ~Program();
    // The process exit status: 0, or 1 after a message on standard error.
    int run();
    // The game's version (the project's, set in the top CMakeLists.txt).
    static const char* version();

private:
    bool setUp(std::string& error);
    void installLogObserver();
    void installObservers();
    bool launch(std::string& error);
    // The delegate's launch, with the end-of-frame hooks the program adds (first launch and restarts).
    bool startGame();
    // A monkey run after a quit: counted, then the game launched again; false when it does not launch.
    bool restartAfterQuit();
    // Frames run since the program started, across restarts (the director counts from each launch).
    uint64_t frame() const;
    ScenarioRunner::Hooks makeHooks();
    void runFrames(ScenarioRunner* runner);
    // Window runs: SDL events become our own input events; false when the window is closed.
    bool pumpWindowEvents();
    // Every touch and key, once recorded, passes here on its way to the frame's dispatch.
    void deliverTouch(engine::EventTouch::Phase phase, int id, engine::Vec2 point);
    void deliverKey(engine::KeyCode key, bool down);
    // A script's `finger` line: the platform's finger event, through the window's own path.
    void deliverFinger(const ScenarioStep& finger);
    WindowTouches& windowTouches();
    // While the grown-up gate is open it takes the touches that begin and the keys, as the frame
    // dispatches them; the game hears none of them.
    void interceptForGate();
    // The grown-up gate over the link opener, when the option or the program's setting asks for it.
    void installGrownUpGate();
    void enterBackground();
    void enterForeground();
    // Every input reaches the game through these (window and scenario alike), so that a recording
    // sees it at the frame it is delivered in; they hand it on to deliverTouch / deliverKey.
    void queueTouch(int id, int phase, engine::Vec2 designPoint);
    void queueKey(bool backspace, bool pressed);
    // The language (--lang, the locale, English) laid over the asset root's common folders, and
    // the trace's first event saying which it is and why. False with a message for an unknown --lang.
    bool chooseLanguage(const std::string& assetRoot, std::string& error);
    // --record: the recording's header, once the promotion server is known.
    bool startRecording(std::string& error);
    // Text from the Java part (scenario `reply`/`raw`, the desktop Java part) reaches the bridge
    // between frames, through the main-thread queue.
    void deliverFromJava(const std::string& text);
    // A script's `http` / `download` line: the recorded answer handed to the replayed network.
    void deliverRecordedAnswer(const ScenarioStep& answer);
    void tearDown(int status);

    Options m_options;
    TraceWriter m_trace;
    std::string m_dataDir;
    LanguageChoice m_language;
    std::unique_ptr<engine::Renderer> m_renderer;
    std::unique_ptr<WindowPlacement> m_placement;  // window runs: the window's kept size and place
    int m_windowX = 0, m_windowY = 0, m_windowWidth = 0, m_windowHeight = 0;  // where it opens (set by setUp)
    std::shared_ptr<DesktopJavaPart> m_java;
    std::function<void(const std::string&)> m_javaReceiver;  // the bridge's entry for received text
    std::unique_ptr<WindowTouches> m_windowTouches;  // the mouse and the fingers as touches (made when first used)
    bool m_windowClosed = false;  // the window was closed while a script's finger event was read
    std::vector<std::string> m_launchSearchPaths;  // the search folders before the delegate adds its own
    uint64_t m_frameBase = 0;                      // frames run before the last restart
    int m_quits = 0;                               // quits a monkey caused, each followed by a restart
    engine::RefPtr<GrownUpGate> m_gate;  // null when the gate is off
    std::set<int> m_gateTouches;         // touches down that began while the gate was open
    SessionRecorder m_recorder;                    // open with --record
    std::optional<RecordingHeader> m_replay;       // set when the script is a recording
    std::string m_scriptDir;                       // the script's folder: a replay's files are named from it
    std::unique_ptr<std::ifstream> m_script;       // the script, read as the run goes
    std::unique_ptr<ScenarioReader> m_scriptReader;  // its steps still to come; null once done
    std::unique_ptr<MonkeySteps> m_monkey;          // the monkey's steps, after the script's
    // The network's answers come from the script (a recording that kept them, or a script with
    // `http` / `download` lines): nothing is fetched, and the frames are not paced for it.
    bool m_networkReplayed = false;
    std::string m_replayDataDir;                   // a replay's own temporary data folder, removed at exit
    // Headless runs that fetch: the network's answers, released at the end of each frame.
    std::shared_ptr<engine::DeliveryHold> m_networkHold;
};

}  // namespace host
