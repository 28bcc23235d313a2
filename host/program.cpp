// Program: wiring of the services and the trace, and the frame loop.
// Sections, in order: set-up (data folder, a replay's starting data, services, a recording's
// header and the network's taps); the trace's observers; run (script, recording header, launch);
// restarts; the scenario hooks and the input paths every input takes (the recorder sees them
// there), a replay's recorded network answers; the frame loop; window events; tear-down.
#include "host/program.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "app/app_delegate.h"
#include "app/app_entry.h"
#include "bridge/java_transport.h"
#include "bridge/ndk_helper.h"
#include "engine/app/application.h"
#include "engine/base/log.h"
#include "engine/base/main_thread_queue.h"
#include "engine/director/director.h"
#include "engine/files/file_utils.h"
#include "engine/input/event_dispatcher.h"
#include "engine/render/renderer.h"
#include "engine/services/audio/mixer_audio_engine.h"
#include "engine/services/audio/silent_audio_engine.h"
#include "engine/services/services.h"
#include "host/desktop_java_part.h"
#include "host/grown_up_gate.h"
#include "host/java_part_overlay.h"
#include "host/monkey.h"
#include "host/node_dump.h"
#include "host/options.h"
#include "host/scenario.h"
#include "host/scenario_runner.h"
#include "host/start_data.h"
#include "promotion/promotion.h"
#include "settings/settings_keys.h"

namespace host {
namespace {

namespace fs = std::filesystem;

// A setting of the program, not of the game: the base URL used when --promo-url is not given.
constexpr const char* kPromoUrlSetting = "host.promoBaseUrl";
// A setting of the program: whether the grown-up gate asks before a link leaves the game, when
// --grown-up-gate is not given (without either: on in a window, off headless).
constexpr const char* kGrownUpGateSetting = "host.grownUpGate";
// The gate's challenges in headless and scripted runs, so that the same scenario passes it the
// same way (tests read them with GrownUpGate::challengeFor). A window run without a script draws
// a new seed each time.
constexpr uint32_t kScriptedGateSeed = 20;

#ifndef SLS_PROGRAM_VERSION
#define SLS_PROGRAM_VERSION "unknown"
#endif

std::string defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/sunny-lagoon";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/sunny-lagoon";
    return "sunny-lagoon-data";
}

const char* phaseName(engine::ScenePhase phase) {
    switch (phase) {
        case engine::ScenePhase::Created: return "created";
        case engine::ScenePhase::Enter: return "enter";
        case engine::ScenePhase::Entered: return "entered";
        case engine::ScenePhase::Exit: return "exit";
    }
    return "?";
}

TraceWriter::Fields settingValue(const engine::SettingValue& v) {
    if (auto* b = std::get_if<bool>(&v)) return *b;
    if (auto* i = std::get_if<int32_t>(&v)) return *i;
    return std::get<std::string>(v);
}

}  // namespace

Program::Program(Options options) : m_options(std::move(options)) {}
Program::~Program() = default;

bool Program::setUp(std::string& error) {
    m_dataDir = m_options.dataDir.empty() ? defaultDataDir() : m_options.dataDir;
    std::error_code ec;
    if (m_replay && m_options.dataDir.empty()) {
        // A replay restores its starting data: never into the user's own folder unless asked to.
        std::string pattern = (fs::temp_directory_path(ec) / "sunny-lagoon-replay-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            error = "cannot create a data folder for the replay";
            return false;
        }
        m_dataDir = m_replayDataDir = pattern;
    }
    // Absolute from the start: a relative writable folder would be looked up through the asset
    // search folders like any other name.
    m_dataDir = fs::absolute(m_dataDir, ec).lexically_normal().string();
    if (m_dataDir.size() > 1 && m_dataDir.back() == '/') m_dataDir.pop_back();
    fs::create_directories(m_dataDir, ec);
    if (ec || !fs::is_directory(m_dataDir)) {
        error = "cannot create the data folder '" + m_dataDir + "'";
        return false;
    }
    if (!m_options.traceFile.empty() && !m_trace.open(m_options.traceFile)) {
        error = "cannot write the trace file '" + m_options.traceFile + "'";
        return false;
    }
    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.setWritablePath(m_dataDir);
    const char* assets = std::getenv("SLS_ASSETS");
    files.setResourceRoot(assets && *assets ? assets : SLS_ASSET_ROOT);
    // A window run shows the log on standard error; a headless run keeps it for the trace.
    engine::Log::setEcho(!m_options.headless);
    // A person at a window reads only what went wrong on standard error; the trace keeps every
    // line (SLS_LOG=info shows the info lines too).
    const char* logLevel = std::getenv("SLS_LOG");
    engine::Log::setEchoThreshold(logLevel && std::string(logLevel) == "info" ? engine::LogLevel::Info
                                                                               : engine::LogLevel::Warning);
    // Before the settings store loads, so that what it says while loading (a file kept aside, a
    // file that cannot be read) reaches the trace too.
    installLogObserver();
    if (m_replay && !m_replay->startData.empty() &&
        !restoreStartData(fs::path(m_scriptDir) / m_replay->startData, m_replay->dataDir, m_dataDir, error))
        return false;
    // Before the store loads: it may set a bad file aside.
    if (!m_options.recordFile.empty() &&
        !keepStartData(m_dataDir, fs::path(m_options.recordFile).parent_path() / startDataName(m_options.recordFile), error))
        return false;

    engine::Services::installSettings(std::make_unique<engine::SettingsStore>(m_dataDir + "/settings.json"));
    app::Settings::setStore(&engine::Services::settings());
    // The maker's server: the option, else the program's own setting; none means offline. A replay
    // asks the recorded server, and the recording answers; one that kept no answers runs offline
    // (fetched answers would come at other frames than the recorded ones).
    Promotion::setBaseUrl(m_replay ? (m_networkReplayed ? m_replay->promoUrl : std::string())
                          : !m_options.promoUrl.empty()
                              ? m_options.promoUrl
                              : engine::Services::settings().getText(kPromoUrlSetting, ""));
    if (!m_options.recordFile.empty() && !startRecording(error)) return false;
    // Sound names are looked up in the game's search folders like every other asset.
    auto resolve = [](const std::string& name) { return engine::FileUtils::getInstance().fullPathForFilename(name); };
    std::unique_ptr<engine::AudioEngine> audio;
    if (!m_options.headless) audio = engine::MixerAudioEngine::create(resolve);
    if (!audio) audio = std::make_unique<engine::SilentAudioEngine>(resolve);
    engine::Services::installAudio(std::move(audio));
    engine::Services::installHttp(std::make_unique<engine::HttpClient>());
    engine::Services::installDownloader(std::make_unique<engine::Downloader>());
    engine::Services::http().setReplayed(m_networkReplayed);
    engine::Services::downloader().setReplayed(m_networkReplayed);
    if (m_recorder.isOpen()) {
        // In the drain of the frame they reach the game in, so a replay hands them over there.
        engine::Services::http().setAnswerTap([this](uint64_t request, const engine::HttpResponse& r) {
            m_recorder.httpAnswer(frame(), request, r);
        });
        engine::Services::downloader().setReportTap([this](uint64_t batch, const engine::DownloadTapReport& r) {
            m_recorder.downloadReport(frame(), batch, r);
        });
    }
    engine::Services::installUrlOpener(std::make_unique<engine::UrlOpener>(
        m_options.headless ? engine::UrlOpener::Mode::Record : engine::UrlOpener::Mode::Desktop));
    installObservers();
    return true;
}

bool Program::startRecording(std::string& error) {
    RecordingHeader header;
    header.version = SLS_PROGRAM_VERSION;
    header.frameWidth = m_options.frameWidth;
    header.frameHeight = m_options.frameHeight;
    header.start = m_options.start;
    header.java = m_options.java == Options::Java::Auto ? "auto" : "silent";
    header.promoUrl = Promotion::baseUrl();
    header.dataDir = m_dataDir;
    header.startData = startDataName(m_options.recordFile);
    header.answers = RecordingHeader::answersName(m_options.recordFile);
    if (!m_recorder.open(m_options.recordFile, header)) {
        error = "cannot write the recording '" + m_options.recordFile + "'";
        return false;
    }
    return true;
}

void Program::installLogObserver() {
    using Fields = TraceWriter::Fields;
    engine::Log::setObserver([this](const engine::LogRecord& r) {
        if (r.kind == engine::LogRecord::Kind::Debug)
            m_trace.event("log", Fields{{"tag", r.tag}, {"level", engine::logLevelName(r.level)}, {"text", r.text}});
        else
            m_trace.event("log", Fields{{"stream", "stderr"}, {"text", r.text}});
    });
}

void Program::installObservers() {
    using Fields = TraceWriter::Fields;
    engine::Services::settings().setObserver([this](const engine::SettingWrite& w) {
        m_trace.event("setting", Fields{{"key", w.key}, {"type", engine::settingTypeName(w.type)},
                                        {"value", settingValue(w.value)}});
    });
    engine::Services::audio().setObserver([this](const engine::AudioEvent& e) {
        using K = engine::AudioEvent::Kind;
        switch (e.kind) {
            case K::Effect: m_trace.event("effect", Fields{{"file", e.file}, {"loop", e.loop}, {"id", e.id}}); break;
            case K::EffectStop: m_trace.event("effect_stop", Fields{{"id", e.id}}); break;
            case K::EffectStopAll: m_trace.event("effect_stop", Fields{{"all", true}}); break;
            case K::MusicPlay: m_trace.event("music", Fields{{"op", "play"}, {"file", e.file}}); break;
            case K::MusicStop: m_trace.event("music", Fields{{"op", "stop"}}); break;
            case K::MusicVolume: m_trace.event("music", Fields{{"op", "volume"}, {"volume", e.volume}}); break;
        }
    });
    engine::Services::http().setObserver([this](const engine::HttpReport& r) {
        Fields f{{"url", r.url}, {"tag", r.tag}};
        if (r.error.empty()) {
            f["status"] = r.status;
            f["bytes"] = r.bytes;
        } else {
            f["error"] = r.error;
        }
        m_trace.event("http", f);
    });
    engine::Services::downloader().setObserver([this](const engine::DownloadReport& r) {
        m_trace.event("download", Fields{{"url", r.url}, {"path", r.path}, {"id", r.id}, {"result", r.result}});
    });
    engine::Services::urlOpener().setObserver(
        [this](const engine::UrlOpenReport& r) { m_trace.event("url", Fields{{"url", r.url}}); });
    // Heard when the game is told, a fixed number of frames after the frame it holds ("drawn").
    engine::Renderer::setCaptureObserver([this](const std::string& file, bool ok) {
        const int64_t drawn = int64_t(frame()) - engine::Renderer::kCaptureReportFrames;
        m_trace.event("capture", Fields{{"file", fs::path(file).filename().string()}, {"ok", ok}, {"drawn", drawn}});
    });
    bridge::setMessageObserver([this](bridge::MessageDirection direction, const std::string& text) {
        m_trace.event(direction == bridge::MessageDirection::Sent ? "send" : "recv", Fields{{"text", text}});
    });
    engine::Director::getInstance().setSceneObserver([this](engine::Scene& scene, engine::ScenePhase phase) {
        m_trace.event("scene", Fields{{"name", scene.getName().empty() ? "Scene" : scene.getName()},
                                      {"phase", phaseName(phase)}});
    });
}

int Program::run() {
    std::string error;
    std::unique_ptr<ScenarioRunner> runner;
    if (!m_options.scriptFile.empty() || m_options.monkeyEvents > 0) {
        std::vector<ScenarioStep> steps;
        if (!m_options.scriptFile.empty()) {
            std::ifstream in(m_options.scriptFile, std::ios::binary);
            if (!in) {
                std::fprintf(stderr, "sunny-lagoon: cannot read the script '%s'\n", m_options.scriptFile.c_str());
                return 1;
            }
            std::stringstream read;
            read << in.rdbuf();
            std::string text = read.str();
            std::string headerError;
            m_replay = RecordingHeader::parse(text, headerError);
            if (!headerError.empty()) {
                std::fprintf(stderr, "sunny-lagoon: %s: %s\n", m_options.scriptFile.c_str(), headerError.c_str());
                return 1;
            }
            // A recording cut off mid-line (its run was killed) replays up to its last complete line.
            if (m_replay && !text.empty() && text.back() != '\n') {
                text.resize(text.rfind('\n') + 1);
                std::fprintf(stderr, "sunny-lagoon: %s: the recording ends in an incomplete line; replaying up to the line before\n",
                             m_options.scriptFile.c_str());
            }
            ScenarioParse parsed = parseScenario(text);
            if (!parsed.ok()) {
                std::fprintf(stderr, "sunny-lagoon: %s: %s\n", m_options.scriptFile.c_str(), parsed.error.c_str());
                return 1;
            }
            steps = std::move(parsed.steps);
            m_scriptDir = fs::path(m_options.scriptFile).parent_path().string();
            using K = ScenarioStep::Kind;
            m_networkReplayed = (m_replay && !m_replay->answers.empty()) ||
                                std::any_of(steps.begin(), steps.end(), [](const ScenarioStep& s) {
                                    return s.kind == K::Http || s.kind == K::DownloadProgress ||
                                           s.kind == K::DownloadFile || s.kind == K::DownloadBatch;
                                });
        }
        if (m_replay) {
            // What the recorded run read, unless the command line says otherwise.
            const auto& names = startSceneNames();
            if (!m_options.startGiven && std::find(names.begin(), names.end(), m_replay->start) != names.end())
                m_options.start = m_replay->start;
            if (!m_options.frameGiven) {
                m_options.frameWidth = m_replay->frameWidth;
                m_options.frameHeight = m_replay->frameHeight;
            }
            // The game never seeds lrand48: a replay, a fresh process, draws the same sequence.
            if (m_replay->seed) srand48(*m_replay->seed);
            if (!m_replay->promoUrl.empty() && !m_networkReplayed)
                std::fprintf(stderr,
                             "sunny-lagoon: the recording was made with the promotion server %s; the replay runs "
                             "offline, so any answer that came during the recording is missing from it\n",
                             m_replay->promoUrl.c_str());
        }
        std::vector<ScenarioStep> monkey = makeMonkeySteps(m_options.monkeyEvents, m_options.seed);
        steps.insert(steps.end(), monkey.begin(), monkey.end());
        runner = std::make_unique<ScenarioRunner>(std::move(steps), makeHooks());
    }
    if (!setUp(error)) {
        std::fprintf(stderr, "sunny-lagoon: %s\n", error.c_str());
        return 1;
    }
    if (!launch(error)) {
        std::fprintf(stderr, "sunny-lagoon: %s\n", error.c_str());
        tearDown(1);
        return 1;
    }
    runFrames(runner.get());
    tearDown(0);
    return 0;
}

bool Program::launch(std::string& error) {
    if (m_options.headless) {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        m_renderer = engine::Renderer::createHeadless(m_options.frameWidth, m_options.frameHeight);
    } else {
        m_renderer = engine::Renderer::createWindow("Sunny Lagoon Stylings", m_options.frameWidth, m_options.frameHeight);
    }
    if (!m_renderer) {
        error = m_options.headless ? "cannot create the headless frame" : "cannot open a window (try --headless)";
        return false;
    }
    m_java = std::make_shared<DesktopJavaPart>(m_options.java == Options::Java::Auto, m_dataDir,
                                               static_cast<int>(std::lround(1.0 / app::AppDelegate::kFrameInterval)));
    bridge::setJavaTransport(m_java);
    m_javaReceiver = [](const std::string& text) { NDKHelper::receiveFromJava(text); };
    // The platform's side of start-up: the entry creates the delegate, which is then launched.
    appInit();
    engine::Application* application = engine::Application::getInstance();
    app::AppDelegate::setStartSceneName(m_options.start);
    application->initGLContextAttrs();
    engine::Director& director = engine::Director::getInstance();
    director.setOpenGLView(engine::View(app::AppDelegate::kViewName));
    m_renderer->attach(director);
    m_launchSearchPaths = engine::FileUtils::getInstance().getSearchPaths();
    if (!startGame()) {
        error = "the game did not launch";
        return false;
    }
    // After the launch: the overlays' font is found through the game's search paths. The gate
    // lies over the Java part's views, as the platform's own check would.
    installGrownUpGate();
    engine::RefPtr<engine::Node> overlay = engine::Node::create();
    if (!m_options.headless) overlay->addChild(JavaPartOverlay::create(*m_java));
    if (m_gate) overlay->addChild(m_gate);
    m_renderer->setOverlay(overlay);
    return true;
}

bool Program::startGame() {
    engine::Director& director = engine::Director::getInstance();
    director.addEndOfFrameHook("settings", [] { engine::Services::settings().flushIfDirty(); });
    director.addEndOfFrameHook("trace", [this] { m_trace.flush(); });
    return engine::Application::getInstance()->applicationDidFinishLaunching();
}

bool Program::restartAfterQuit() {
    engine::Director& director = engine::Director::getInstance();
    ++m_quits;
    m_trace.event("restart", TraceWriter::Fields{{"quits", m_quits}});
    // The scenes leave as at an exit (their exit events keep this frame), and the store is saved as
    // the exit would; then the launch runs again on the same services, Java part and renderer.
    const uint64_t ran = frame();
    director.reset();
    m_frameBase = ran;
    engine::Services::settings().flush();
    engine::FileUtils::getInstance().setSearchPaths(m_launchSearchPaths);
    return startGame();
}

uint64_t Program::frame() const { return m_frameBase + engine::Director::getInstance().getFrameCount(); }

void Program::installGrownUpGate() {
    const bool on = m_options.grownUpGate.value_or(
        engine::Services::settings().getBool(kGrownUpGateSetting, !m_options.headless));
    if (!on) return;
    const bool scripted = m_options.headless || !m_options.scriptFile.empty() || m_options.monkeyEvents > 0;
    const uint32_t seed = scripted ? kScriptedGateSeed : std::random_device{}();
    using Fields = TraceWriter::Fields;
    m_gate = GrownUpGate::create(seed, [this](const std::string& url, GrownUpGate::Result result) {
        const bool passed = result == GrownUpGate::Result::Passed;
        m_trace.event("gate", Fields{{"url", url}, {"result", passed ? "passed" : "cancelled"}});
        engine::Services::urlOpener().answerGate(passed);
    });
    engine::Services::urlOpener().setGate([this](const std::string& url) {
        m_gate->open(url);
        m_trace.event("gate", Fields{{"url", url}, {"result", "shown"}});
    });
}

ScenarioRunner::Hooks Program::makeHooks() {
    ScenarioRunner::Hooks hooks;
    hooks.touch = [this](engine::Vec2 p, int phase) { queueTouch(phase, p); };
    hooks.key = [this](bool backspace) {
        queueKey(backspace, true);
        queueKey(backspace, false);
    };
    hooks.keyEdge = [this](bool backspace, bool pressed) { queueKey(backspace, pressed); };
    hooks.reply = [this](const std::string& name, const std::string& params) {
        std::string text = "{\"calling_method_name\":" + TraceWriter::Fields(name).dump();
        if (!params.empty()) text += ",\"calling_method_params\":" + params;
        text += "}";
        deliverFromJava(text);
    };
    hooks.raw = [this](const std::string& text) { deliverFromJava(text); };
    hooks.network = [this](const ScenarioStep& answer) { deliverRecordedAnswer(answer); };
    hooks.background = [this] { enterBackground(); };
    hooks.foreground = [this] { enterForeground(); };
    hooks.shot = [this](const std::string& file) {
        m_renderer->renderFrame();
        if (!m_renderer->saveFrameToFile(file)) engine::Log::error("host", "shot: cannot write '%s'", file.c_str());
    };
    hooks.dump = [](const std::string& file) {
        engine::Scene* scene = engine::Director::getInstance().getRunningScene();
        std::ofstream out(file, std::ios::binary);
        if (!scene || !out) {
            engine::Log::error("host", "dump: cannot write '%s'", file.c_str());
            return;
        }
        out << dumpNode(*scene).dump(1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
    };
    return hooks;
}

void Program::deliverTouch(engine::EventTouch::Phase phase, engine::Vec2 point) {
    // A touch belongs to whoever was in front when it began: one that began on the game keeps
    // reaching the game (its end included) after the gate has opened over it.
    if (phase == engine::EventTouch::Phase::Began) m_touchOnGate = m_gate && m_gate->isOpen();
    if (!m_touchOnGate) {
        engine::Director::getInstance().getEventDispatcher().queueTouch(phase, 0, point);
    } else if (phase == engine::EventTouch::Phase::Began) {
        m_gate->touchBegan(point);
    }
}

void Program::deliverKey(engine::KeyCode key, bool down) {
    if (!m_gate || !m_gate->isOpen()) {
        engine::Director::getInstance().getEventDispatcher().queueKey(key, down);
    } else if (key == engine::KeyCode::Back && !down) {
        m_gate->backKey();
    }
}

void Program::queueTouch(int phase, engine::Vec2 designPoint) {
    m_recorder.touch(frame() + 1, phase, designPoint);
    deliverTouch(static_cast<engine::EventTouch::Phase>(phase), designPoint);
}

void Program::queueKey(bool backspace, bool pressed) {
    m_recorder.key(frame() + 1, backspace, pressed);
    deliverKey(backspace ? engine::KeyCode::Backspace : engine::KeyCode::Back, pressed);
}

void Program::deliverFromJava(const std::string& text) {
    // The Java part calls in between frames, on the main thread; the text reaches the native entry
    // in the next frame's drain of the queue. It is recorded there, in its place among the
    // network's answers of that drain.
    engine::MainThreadQueue::instance().post([this, text] {
        m_recorder.fromJava(frame(), text);
        if (m_javaReceiver) m_javaReceiver(text);
    });
}

void Program::deliverRecordedAnswer(const ScenarioStep& answer) {
    using K = ScenarioStep::Kind;
    if (!m_networkReplayed) return;
    // A recording names its files from its own folder.
    std::string file;
    if (!answer.text.empty()) {
        fs::path path(answer.text);
        file = (path.is_absolute() ? path : fs::path(m_scriptDir) / path).string();
    }
    bool taken = false;
    if (answer.kind == K::Http) {
        engine::HttpResponse response;
        if (answer.failed) {
            response.error = answer.error;
        } else {
            response.status = answer.status;
            if (!file.empty()) {
                std::ifstream in(file, std::ios::binary);
                std::stringstream body;
                body << in.rdbuf();
                if (!in) {
                    engine::Log::error("host", "replay: cannot read the recorded answer '%s'", file.c_str());
                    response.status = 0;
                    response.error = "the recorded answer cannot be read";
                } else {
                    response.body = body.str();
                }
            }
        }
        taken = engine::Services::http().answerReplayed(answer.number, std::move(response));
    } else {
        using R = engine::DownloadTapReport::Kind;
        engine::DownloadTapReport report;
        report.kind = answer.kind == K::DownloadProgress ? R::Progress
                      : answer.kind == K::DownloadFile   ? R::File
                                                         : R::Batch;
        report.id = answer.name;
        report.error = answer.error;
        report.received = answer.received;
        report.total = answer.total;
        taken = engine::Services::downloader().reportReplayed(answer.number, report, file);
    }
    if (!taken)
        engine::Log::warning("host", "replay: line %d answers a request the game has not made (or has had answered)",
                             answer.line);
}

void Program::enterBackground() {
    m_recorder.background(frame() + 1);
    engine::Application::getInstance()->applicationDidEnterBackground();
    // The store is written behind; going to the background is one of its save points.
    engine::Services::settings().flush();
}

void Program::enterForeground() {
    m_recorder.foreground(frame() + 1);
    engine::Application::getInstance()->applicationWillEnterForeground();
}

void Program::runFrames(ScenarioRunner* runner) {
    engine::Director& director = engine::Director::getInstance();
    const float interval = director.getAnimationInterval();
    const bool windowed = m_renderer->getBackend() == engine::Renderer::Backend::Window;
    const auto frameTime = std::chrono::duration<double>(interval);
    auto nextFrame = std::chrono::steady_clock::now();
    uint64_t ticks = 0;
    bool scriptRunning = runner != nullptr;
    for (;;) {
        // A monkey cannot tell "yes" from any other button: its quits are counted, and the run
        // goes on from the start scene until its events are done.
        if (director.isEnded() && !(m_options.monkeyEvents > 0 && scriptRunning && restartAfterQuit())) break;
        // What happens between frames (window input, the script's steps) carries the coming frame.
        m_trace.setFrame(frame() + 1);
        if (windowed && !pumpWindowEvents()) break;
        if (m_options.seconds && ticks * static_cast<double>(interval) >= *m_options.seconds - 1e-9) break;
        for (const std::string& answer : m_java->takeDueAnswers(frame() + 1)) deliverFromJava(answer);
        if (scriptRunning) {
            scriptRunning = runner->beforeFrame();
            if (!scriptRunning && runner->quitRequested()) break;
        } else if (runner) {
            break;  // the frame after the script's last step has run
        }
        director.mainLoop(interval);
        m_trace.setFrame(frame());
        m_recorder.frameRan(frame());
        ++ticks;
        // A headless run is unpaced, except while an HTTP request or a download is out: then its
        // clock keeps to the wall clock as a window run's would, so an answer arrives at about the
        // frame where a paced run receives it, however fast the frames could run (the requests'
        // own time-outs bound the wait).
        const bool awaitingNetwork =
            !m_networkReplayed &&
            (engine::Services::http().outstanding() > 0 || engine::Services::downloader().outstanding() > 0);
        if (windowed || awaitingNetwork) {
            nextFrame += std::chrono::duration_cast<std::chrono::steady_clock::duration>(frameTime);
            auto now = std::chrono::steady_clock::now();
            if (nextFrame > now) std::this_thread::sleep_until(nextFrame);
            else nextFrame = now;  // late: do not try to catch up with a burst of frames
        }
    }
}

bool Program::pumpWindowEvents() {
    // Phases as the engine's EventTouch::Phase numbers them.
    constexpr int kTouchBegan = 0, kTouchMoved = 1, kTouchEnded = 2;
    const engine::View& view = engine::Director::getInstance().getView();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: return false;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT && m_java->consumeClick()) break;  // closes the advert
                if (e.button.button == SDL_BUTTON_LEFT) {
                    m_mouseDown = true;
                    queueTouch(kTouchBegan, view.frameToDesign({float(e.button.x), float(e.button.y)}));
                }
                break;
            case SDL_MOUSEMOTION:
                if (m_mouseDown) queueTouch(kTouchMoved, view.frameToDesign({float(e.motion.x), float(e.motion.y)}));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && m_mouseDown) {
                    m_mouseDown = false;
                    queueTouch(kTouchEnded, view.frameToDesign({float(e.button.x), float(e.button.y)}));
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)
                    queueKey(false, e.type == SDL_KEYDOWN);
                else if (e.key.keysym.sym == SDLK_BACKSPACE)
                    queueKey(true, e.type == SDL_KEYDOWN);
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) enterBackground();
                if (e.window.event == SDL_WINDOWEVENT_RESTORED) enterForeground();
                break;
            default: break;
        }
    }
    return true;
}

void Program::tearDown(int status) {
    engine::Director& director = engine::Director::getInstance();
    m_trace.setFrame(frame());
    m_recorder.finish(frame());
    director.reset();
    m_trace.event("exit", TraceWriter::Fields{{"status", status}});
    m_trace.flush();
    if (m_renderer) m_renderer->detach();
    m_renderer.reset();
    engine::Log::setObserver(nullptr);
    bridge::setMessageObserver(nullptr);
    bridge::setJavaTransport(nullptr);
    engine::Renderer::setCaptureObserver(nullptr);
    if (m_gate) engine::Services::urlOpener().setGate(nullptr);
    m_gate = nullptr;
    app::Settings::setStore(nullptr);
    engine::Services::uninstallAll();
    if (!m_replayDataDir.empty()) {
        std::error_code ignored;
        fs::remove_all(m_replayDataDir, ignored);
    }
}

}  // namespace host
