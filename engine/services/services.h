// Services: the one accessor through which game code reaches the platform services (settings
// store, audio, HTTP client, downloader, open-URL). The host installs them at start-up, headless or
// windowed; tests install what they need. Using a service that was not installed is a programming
// error (assert).
#pragma once

#include <memory>

#include "engine/services/audio/audio_engine.h"
#include "engine/services/net/downloader.h"
#include "engine/services/net/http_client.h"
#include "engine/services/platform/url_opener.h"
#include "engine/services/settings/settings_store.h"

namespace engine {

class Services {
public:
    static SettingsStore& settings();
    static AudioEngine& audio();
    static HttpClient& http();
    static Downloader& downloader();
    static UrlOpener& urlOpener();

    static bool hasSettings();
    static bool hasAudio();

    static void installSettings(std::unique_ptr<SettingsStore> store);
    static void installAudio(std::unique_ptr<AudioEngine> audio);
    static void installHttp(std::unique_ptr<HttpClient> http);
    static void installDownloader(std::unique_ptr<Downloader> downloader);
    static void installUrlOpener(std::unique_ptr<UrlOpener> opener);
    // Flushes the settings and removes every service (exit, and between tests).
    static void uninstallAll();
};

}  // namespace engine
