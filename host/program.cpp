// Program: wiring of the services and the trace, and the frame loop.
#include "host/program.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/app_delegate.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/services/audio/mixer_audio_engine.h"
#include "engine/services/audio/silent_audio_engine.h"
#include "engine/services/services.h"
#include "host/monkey.h"
#include "host/node_dump.h"
#include "host/scenario.h"
#include "host/scenario_runner.h"

namespace host {
namespace {

namespace fs = std::filesystem;

std::string defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/sunny-lagoon";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/sunny-lagoon";
    return "sunny-lagoon-data";
}

const char* phaseName(engine::ScenePhase phase) {
    switch (phase) {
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
    fs::create_directories(m_dataDir, ec);
    if (ec || !fs::is_directory(m_dataDir)) {
        error = "cannot create the data folder '" + m_dataDir + "'";
        return false;
    }
    if (!m_options.traceFile.empty() && !m_trace.open(m_options.traceFile)) {
        error = "cannot write the trace file '" + m_options.traceFile + "'";
        return false;
    }
    // A window run shows the log on standard error; a headless run keeps it for the trace.
    engine::Log::setEcho(!m_options.headless);

    engine::Services::installSettings(std::make_unique<engine::SettingsStore>(m_dataDir + "/settings.json"));
    std::unique_ptr<engine::AudioEngine> audio;
    if (!m_options.headless) audio = engine::MixerAudioEngine::create({});
    if (!audio) audio = std::make_unique<engine::SilentAudioEngine>();
    engine::Services::installAudio(std::move(audio));
    engine::Services::installHttp(std::make_unique<engine::HttpClient>());
    engine::Services::installDownloader(std::make_unique<engine::Downloader>());
    engine::Services::installUrlOpener(std::make_unique<engine::UrlOpener>(
        m_options.headless ? engine::UrlOpener::Mode::Record : engine::UrlOpener::Mode::Desktop));
    installObservers();
    return true;
}

void Program::installObservers() {
    using Fields = TraceWriter::Fields;
    engine::Log::setObserver([this](const engine::LogRecord& r) {
        if (r.kind == engine::LogRecord::Kind::Debug)
            m_trace.event("log", Fields{{"tag", r.tag}, {"text", r.text}});
        else
            m_trace.event("log", Fields{{"stream", "stderr"}, {"text", r.text}});
    });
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
            std::stringstream text;
            text << in.rdbuf();
            ScenarioParse parsed = parseScenario(text.str());
            if (!parsed.ok()) {
                std::fprintf(stderr, "sunny-lagoon: %s: %s\n", m_options.scriptFile.c_str(), parsed.error.c_str());
                return 1;
            }
            steps = std::move(parsed.steps);
        }
        std::vector<ScenarioStep> monkey = makeMonkeySteps(m_options.monkeyEvents, m_options.seed);
        steps.insert(steps.end(), monkey.begin(), monkey.end());
        runner = std::make_unique<ScenarioRunner>(std::move(steps), ScenarioRunner::Hooks{});
    }
    if (!setUp(error)) {
        std::fprintf(stderr, "sunny-lagoon: %s\n", error.c_str());
        return 1;
    }
    runFrames(runner.get());
    tearDown(0);
    return 0;
}

void Program::runFrames(ScenarioRunner* runner) {
    engine::Director& director = engine::Director::getInstance();
    (void)runner;
    (void)director;
}

void Program::tearDown(int status) {
    m_trace.event("exit", TraceWriter::Fields{{"status", status}});
    m_trace.flush();
    engine::Log::setObserver(nullptr);
    engine::Director::getInstance().reset();
    engine::Services::uninstallAll();
}

}  // namespace host
