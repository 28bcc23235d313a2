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
#include "engine/files/leftover_files.h"
#include "engine/input/event_dispatcher.h"
#include "engine/render/renderer.h"
#include "engine/services/audio/mixer_audio_engine.h"
#include "engine/services/audio/silent_audio_engine.h"
#include "engine/services/net/delivery_hold.h"
#include "engine/services/services.h"
#include "framework/stuck_hint.h"
#include "host/asset_root.h"
#include "host/desktop_java_part.h"
#include "host/grown_up_gate.h"
#include "host/java_part_overlay.h"
#include "host/language.h"
#include "host/monkey.h"
#include "host/node_dump.h"
#include "host/options.h"
#include "host/scenario.h"
#include "host/scenario_runner.h"
#include "host/start_data.h"
#include "host/window_placement.h"
#include "host/window_touches.h"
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
// A replay's own data folder under the temporary folder: "<prefix><pid>-XXXXXX".
constexpr const char* kReplayFolderPrefix = "sunny-lagoon-replay-";

#ifndef SLS_PROGRAM_VERSION
#define SLS_PROGRAM_VERSION "unknown"
#endif
#ifndef SLS_PROGRAM_BUILD
#define SLS_PROGRAM_BUILD "unknown"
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

const char* Program::version() { return SLS_PROGRAM_VERSION; }

Program::Program(Options options) : m_options(std::move(options)) {}
Program::~Program() = default;

bool Program::setUp(std::string& error) {
    // First, before anything is made: without its assets the game cannot start at all.
    const AssetRoot assets = findAssetRoot(runningProgramFile(), std::getenv("SLS_ASSETS"),
                                           {std::begin(app::AppDelegate::kSearchPaths),
                                            std::end(app::AppDelegate::kSearchPaths)});
    if (!assets.error.empty()) {
        error = assets.error;
        return false;
    }
    engine::FileUtils::getInstance().setResourceRoot(assets.folder);
    m_dataDir = m_options.dataDir.empty() ? defaultDataDir() : m_options.dataDir;
    std::error_code ec;
    if (m_replay && m_options.dataDir.empty()) {
        // A replay restores its starting data: never into the user's own folder unless asked to.
        // Named after this process, so that the folders of replays that were killed (and never
        // reached their tear-down) are told apart from running ones and removed here.
        const fs::path temp = fs::temp_directory_path(ec);
        engine::LeftoverFiles::removeLeftovers(temp.string(), kReplayFolderPrefix);
        std::string pattern = (temp / (engine::LeftoverFiles::ownPrefix(kReplayFolderPrefix) + "XXXXXX")).string();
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
    if (!chooseLanguage(assets.folder, error)) return false;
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
    if (!m_options.headless) {
        // Where the window opens, before a recording's header names the frame the game starts with.
        m_placement = std::make_unique<WindowPlacement>(m_dataDir);
        const WindowPlacement::Geometry g =
            m_placement->initial(m_options.frameWidth, m_options.frameHeight, m_options.frameGiven);
        m_windowX = g.x, m_windowY = g.y, m_windowWidth = g.width, m_windowHeight = g.height;
    }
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
    if (m_options.headless && !m_networkReplayed) {
        // A live server's answers reach a headless run at fixed frames, in a fixed order.
        m_networkHold = std::make_shared<engine::DeliveryHold>();
        engine::Services::http().setHold(m_networkHold);
        engine::Services::downloader().setHold(m_networkHold);
    }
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

bool Program::chooseLanguage(const std::string& assetRoot, std::string& error) {
    // A replay speaks the recorded language, chosen as the recorded run chose it, unless --lang says.
    const bool recorded = m_replay && !m_replay->lang.empty() && m_options.lang.empty();
    m_language = Language::choose(
        recorded ? m_replay->lang : m_options.lang,
        [](const char* name) { return static_cast<const char*>(std::getenv(name)); },
        [&assetRoot](const std::string& code) { return Language::inAssets(assetRoot, code); });
    if (recorded && !m_language.code.empty()) m_language.from = m_replay->langFrom;
    if (m_language.code.empty()) {
        error = "--lang: the game has no language '" + m_options.lang + "' (it has " + Language::listed(assetRoot) + ")";
        return false;
    }
    // The language's files lie over the common ones in every look-up; the names stay the same.
    engine::FileUtils::getInstance().setLanguageFolder(Language::folder(m_language.code));
    m_trace.event("start", TraceWriter::Fields{{"lang", m_language.code}, {"from", m_language.from}});
    return true;
}

bool Program::startRecording(std::string& error) {
    RecordingHeader header;
    header.version = std::string(SLS_PROGRAM_VERSION) + " (" SLS_PROGRAM_BUILD ")";
    // The frame the game starts with: inside the window (or the whole screen), with bars around it.
    engine::Size area{float(m_windowWidth), float(m_windowHeight)};
    SDL_DisplayMode screen;
    if (m_options.fullscreen && SDL_GetDesktopDisplayMode(0, &screen) == 0) area = {float(screen.w), float(screen.h)};
    const engine::Rect frame = engine::View::letterbox(area, {app::AppDelegate::kDesignWidth, app::AppDelegate::kDesignHeight});
    header.frameWidth = int(frame.size.width);
    header.frameHeight = int(frame.size.height);
    header.start = m_options.start;
    header.java = m_options.java == Options::Java::Auto ? "auto" : "silent";
    header.promoUrl = Promotion::baseUrl();
    header.dataDir = m_dataDir;
    header.startData = startDataName(m_options.recordFile);
    header.answers = RecordingHeader::answersName(m_options.recordFile);
    header.lang = m_language.code;
    header.langFrom = m_language.from;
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
    framework::StuckHint::setObserver([this](const std::string& scene, int step) {
        m_trace.event("hint", Fields{{"scene", scene}, {"step", step}});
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
        if (!m_options.scriptFile.empty()) {
            // Read a line at a time, twice: once now to check every line (a bad script fails before
            // the game starts) and learn what it holds, then again as the run asks for its steps.
            // Memory stays flat however long the script is.
            m_script = std::make_unique<std::ifstream>(m_options.scriptFile, std::ios::binary);
            if (!*m_script) {
                std::fprintf(stderr, "sunny-lagoon: cannot read the script '%s'\n", m_options.scriptFile.c_str());
                return 1;
            }
            std::string headerText, line;
            // A recording's header: its first lines, all comments.
            for (int n = 0; n < 256 && std::getline(*m_script, line) && (n == 0 || line.rfind('#', 0) == 0); ++n)
                headerText += line + "\n";
            std::string headerError;
            m_replay = RecordingHeader::parse(headerText, headerError);
            if (!headerError.empty()) {
                std::fprintf(stderr, "sunny-lagoon: %s: %s\n", m_options.scriptFile.c_str(), headerError.c_str());
                return 1;
            }
            m_script->clear();
            m_script->seekg(0);
            // A recording cut off mid-line (its run was killed) replays up to its last complete line.
            ScenarioReader check(*m_script, m_replay.has_value());
            using K = ScenarioStep::Kind;
            while (std::optional<ScenarioStep> step = check.next())
                m_networkReplayed = m_networkReplayed || step->kind == K::Http || step->kind == K::DownloadProgress ||
                                    step->kind == K::DownloadFile || step->kind == K::DownloadBatch;
            if (!check.error().empty()) {
                std::fprintf(stderr, "sunny-lagoon: %s: %s\n", m_options.scriptFile.c_str(), check.error().c_str());
                return 1;
            }
            if (check.droppedIncompleteLine())
                std::fprintf(stderr, "sunny-lagoon: %s: the recording ends in an incomplete line; replaying up to the line before\n",
                             m_options.scriptFile.c_str());
            m_script->clear();
            m_script->seekg(0);
            if (!*m_script) {
                std::fprintf(stderr, "sunny-lagoon: cannot read the script '%s' again\n", m_options.scriptFile.c_str());
                return 1;
            }
            m_scriptReader = std::make_unique<ScenarioReader>(*m_script, m_replay.has_value());
            m_scriptDir = fs::path(m_options.scriptFile).parent_path().string();
            m_networkReplayed = m_networkReplayed || (m_replay && !m_replay->answers.empty());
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
        // The script's steps, then the monkey's, each made as the run asks for it.
        m_monkey = std::make_unique<MonkeySteps>(m_options.monkeyEvents, m_options.seed);
        auto source = [this]() -> std::optional<ScenarioStep> {
            if (m_scriptReader) {
                if (std::optional<ScenarioStep> step = m_scriptReader->next()) return step;
                if (!m_scriptReader->error().empty())  // the file changed under the run
                    engine::Log::error("host", "script: %s", m_scriptReader->error().c_str());
                m_scriptReader.reset();
            }
            return m_monkey->next();
        };
        runner = std::make_unique<ScenarioRunner>(std::move(source), makeHooks());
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
        m_renderer = engine::Renderer::createWindow("Sunny Lagoon Stylings", m_windowWidth, m_windowHeight, m_windowX,
                                                    m_windowY);
        if (m_renderer) m_placement->attach(m_renderer->getWindow(), m_options.fullscreen);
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
    }, GrownUpGate::Texts::load());
    engine::Services::urlOpener().setGate([this](const std::string& url) {
        m_gate->open(url);
        m_trace.event("gate", Fields{{"url", url}, {"result", "shown"}});
    });
    interceptForGate();
}

ScenarioRunner::Hooks Program::makeHooks() {
    ScenarioRunner::Hooks hooks;
    hooks.touch = [this](int id, engine::Vec2 p, int phase) { queueTouch(id, phase, p); };
    hooks.finger = [this](const ScenarioStep& finger) { deliverFinger(finger); };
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

void Program::deliverTouch(engine::EventTouch::Phase phase, int id, engine::Vec2 point) {
    engine::Director::getInstance().getEventDispatcher().queueTouch(phase, id, point);
}

WindowTouches& Program::windowTouches() {
    if (m_windowTouches) return *m_windowTouches;
    if (m_renderer->getBackend() == engine::Renderer::Backend::Window) {
        m_windowTouches = std::make_unique<WindowTouches>(
            [this](engine::Vec2 window, engine::Vec2& design) { return m_renderer->windowToDesign(window, design); });
    } else {
        // Headless, a script's finger lands on a frame that fills the window.
        const float w = float(m_renderer->getFrameWidth()), h = float(m_renderer->getFrameHeight());
        m_windowTouches = std::make_unique<WindowTouches>([w, h](engine::Vec2 window, engine::Vec2& design) {
            design = engine::Director::getInstance().getView().frameToDesign(
                {std::clamp(window.x, 0.0f, w), std::clamp(window.y, 0.0f, h)});
            return window.x >= 0.0f && window.y >= 0.0f && window.x < w && window.y < h;
        });
    }
    return *m_windowTouches;
}

void Program::deliverFinger(const ScenarioStep& finger) {
    // A script's `finger` line is the platform's own event: in a window it is pushed onto SDL's
    // queue and read back at once, so it takes the window's whole way (device and finger to touch
    // id, the window-to-design mapping, the recording) in the frame a `down` line would reach.
    constexpr SDL_TouchID kScriptDevice = 1;
    SDL_Event e{};
    e.type = finger.phase == 0 ? SDL_FINGERDOWN : finger.phase == 1 ? SDL_FINGERMOTION : SDL_FINGERUP;
    e.tfinger.type = e.type;
    e.tfinger.touchId = kScriptDevice;
    e.tfinger.fingerId = finger.touch;
    e.tfinger.x = finger.from.x;
    e.tfinger.y = finger.from.y;
    if (m_renderer->getBackend() == engine::Renderer::Backend::Window) {
        e.tfinger.windowID = SDL_GetWindowID(m_renderer->getWindow());
        if (SDL_PushEvent(&e) < 0) engine::Log::warning("host", "finger: the window's queue refused it (%s)", SDL_GetError());
        if (!pumpWindowEvents()) m_windowClosed = true;
        return;
    }
    const engine::Vec2 frame{float(m_renderer->getFrameWidth()), float(m_renderer->getFrameHeight())};
    if (std::optional<WindowTouches::Touch> touch = windowTouches().translate(e, frame))
        queueTouch(touch->id, static_cast<int>(touch->phase), touch->point);
}

void Program::deliverKey(engine::KeyCode key, bool down) {
    engine::Director::getInstance().getEventDispatcher().queueKey(key, down);
}

void Program::interceptForGate() {
    // Who owns a touch is decided when the frame dispatches it, in its order among the frame's
    // input: a touch that begins after the gate opened (by an earlier event of the same frame too)
    // is the gate's; one that began on the game keeps reaching the game, its end included. Each
    // touch is decided on its own: with a finger held on the game, a second one on a key presses it.
    engine::Director::getInstance().getEventDispatcher().setInterceptors(
        [this](engine::EventTouch::Phase phase, int id, engine::Vec2 point) {
            using Phase = engine::EventTouch::Phase;
            if (phase == Phase::Began) {
                if (!m_gate || !m_gate->isOpen()) {
                    m_gateTouches.erase(id);
                    return false;
                }
                m_gateTouches.insert(id);
                m_gate->touchBegan(point);
                return true;
            }
            if (!m_gateTouches.count(id)) return false;
            if (phase != Phase::Moved) m_gateTouches.erase(id);
            return true;
        },
        [this](engine::KeyCode key, bool down) {
            if (!m_gate || !m_gate->isOpen()) return false;
            if (key == engine::KeyCode::Back && !down) m_gate->backKey();
            return true;
        });
}

void Program::queueTouch(int id, int phase, engine::Vec2 designPoint) {
    m_recorder.touch(frame() + 1, id, phase, designPoint);
    deliverTouch(static_cast<engine::EventTouch::Phase>(phase), id, designPoint);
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
                // Within the cap a fetched body has, and only a regular file (a FIFO or a device
                // would block the frame or never end).
                const size_t cap = engine::Services::http().options().maxBodyBytes;
                engine::FileData body = engine::FileUtils::readWholeFile(file, cap);
                if (!body) {
                    engine::Log::error("host", "replay: line %d: cannot read the recorded answer '%s' (%s)",
                                       answer.line, file.c_str(), body.error.c_str());
                    response.status = 0;
                    response.error = body.error == "too large" ? "body larger than " + std::to_string(cap) + " bytes"
                                                               : "the recorded answer cannot be read";
                } else {
                    response.body = std::move(body.bytes);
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
        if (windowed && (m_windowClosed || !pumpWindowEvents())) break;
        if (m_options.seconds && ticks * static_cast<double>(interval) >= *m_options.seconds - 1e-9) break;
        for (const std::string& answer : m_java->takeDueAnswers(frame() + 1)) deliverFromJava(answer);
        if (scriptRunning) {
            scriptRunning = runner->beforeFrame();
            if (m_windowClosed) break;
            if (!scriptRunning && runner->quitRequested()) break;
        } else if (runner) {
            break;  // the frame after the script's last step has run
        }
        director.mainLoop(interval);
        m_trace.setFrame(frame());
        m_recorder.frameRan(frame());
        ++ticks;
        // A headless run is unpaced. What the network answers it is held (m_networkHold): at the end
        // of each frame the run waits until no request or download is in flight (their own
        // time-outs bound the wait), then releases the answers in the order the game made the
        // requests, so each reaches the game at the start of the next frame: the same frames and
        // the same order in every run, however fast the server.
        if (m_networkHold) {
            while (engine::Services::http().inFlight() > 0 || engine::Services::downloader().inFlight() > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            m_networkHold->release();
        }
        if (windowed) {
            nextFrame += std::chrono::duration_cast<std::chrono::steady_clock::duration>(frameTime);
            auto now = std::chrono::steady_clock::now();
            if (nextFrame > now) std::this_thread::sleep_until(nextFrame);
            else nextFrame = now;  // late: do not try to catch up with a burst of frames
        }
    }
}

bool Program::pumpWindowEvents() {
    // The mouse and every finger are touches of their own (host/window_touches.h), in design
    // points through the renderer's one window-to-design mapping.
    int windowW = 0, windowH = 0;
    SDL_GetWindowSize(m_renderer->getWindow(), &windowW, &windowH);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: return false;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
            case SDL_MOUSEMOTION:
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: {
                std::optional<WindowTouches::Touch> touch = windowTouches().translate(e, {float(windowW), float(windowH)});
                if (!touch) break;
                if (touch->phase == engine::EventTouch::Phase::Began && m_java->consumeClick()) {
                    windowTouches().forget(touch->id);  // closes the advert
                    break;
                }
                queueTouch(touch->id, static_cast<int>(touch->phase), touch->point);
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // F11 is the desktop's, not the game's: it reaches no scene and no recording.
                if (e.key.keysym.sym == SDLK_F11) {
                    if (e.type == SDL_KEYDOWN && !e.key.repeat) m_placement->toggleFullscreen();
                } else if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)
                    queueKey(false, e.type == SDL_KEYDOWN);
                else if (e.key.keysym.sym == SDLK_BACKSPACE)
                    queueKey(true, e.type == SDL_KEYDOWN);
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) enterBackground();
                if (e.window.event == SDL_WINDOWEVENT_RESTORED) enterForeground();
                if (e.window.event == SDL_WINDOWEVENT_MOVED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    m_placement->windowChanged();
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
    if (m_placement) m_placement->save();
    m_placement.reset();
    if (m_renderer) m_renderer->detach();
    m_renderer.reset();
    engine::Log::setObserver(nullptr);
    bridge::setMessageObserver(nullptr);
    bridge::setJavaTransport(nullptr);
    engine::Renderer::setCaptureObserver(nullptr);
    framework::StuckHint::setObserver(nullptr);
    if (m_gate) {
        engine::Services::urlOpener().setGate(nullptr);
        director.getEventDispatcher().setInterceptors(nullptr, nullptr);
    }
    m_gate = nullptr;
    app::Settings::setStore(nullptr);
    engine::Services::uninstallAll();
    if (!m_replayDataDir.empty()) {
        std::error_code ignored;
        fs::remove_all(m_replayDataDir, ignored);
    }
}

}  // namespace host
