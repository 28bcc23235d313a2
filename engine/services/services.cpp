/*
 * Keeps the single set of installed services and hands out references to them. Each install
 * function moves ownership into one shared record, and the accessors dereference its pointers, so
 * a service must be installed before it is used. No lock guards the record.
 */
#include "engine/services/services.h"

#include <cassert>

namespace engine {
namespace {
struct Installed {
    std::unique_ptr<SettingsStore> settings;
    std::unique_ptr<AudioEngine> audio;
    std::unique_ptr<HttpClient> http;
    std::unique_ptr<Downloader> downloader;
    std::unique_ptr<UrlOpener> urlOpener;
};
// A local static is built on first use, so the record exists however early it is asked for.
Installed& installed() {
    static Installed services;
    return services;
}
}  // namespace

SettingsStore& Services::settings() {
    assert(installed().settings);
    return *installed().settings;
}
AudioEngine& Services::audio() {
    assert(installed().audio);
    return *installed().audio;
}
HttpClient& Services::http() {
    assert(installed().http);
    return *installed().http;
}
Downloader& Services::downloader() {
    assert(installed().downloader);
    return *installed().downloader;
}
UrlOpener& Services::urlOpener() {
    assert(installed().urlOpener);
    return *installed().urlOpener;
}

bool Services::hasSettings() { return bool(installed().settings); }
bool Services::hasAudio() { return bool(installed().audio); }

// Replacing a service destroys the former one, and references handed out earlier dangle.
void Services::installSettings(std::unique_ptr<SettingsStore> store) { installed().settings = std::move(store); }
void Services::installAudio(std::unique_ptr<AudioEngine> audio) { installed().audio = std::move(audio); }
void Services::installHttp(std::unique_ptr<HttpClient> http) { installed().http = std::move(http); }
void Services::installDownloader(std::unique_ptr<Downloader> d) { installed().downloader = std::move(d); }
void Services::installUrlOpener(std::unique_ptr<UrlOpener> opener) { installed().urlOpener = std::move(opener); }

// The flush is needed because the store's destructor does not save changed values still in memory.
// Both network services drop their outstanding work before any service is destroyed. Empty slots
// are skipped, so a second call does no harm.
void Services::uninstallAll() {
    Installed& s = installed();
    if (s.settings) s.settings->flush();
    if (s.http) s.http->shutdown();
    if (s.downloader) s.downloader->shutdown();
    s = Installed{};
}

}  // namespace engine
