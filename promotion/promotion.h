// Promotion: fetches the maker's cross-promotion data once per run — the rules text, the exit rules
// and the three images they name — and leaves the raw texts, the local image paths and completion
// flags in the settings store, where the main-menu panel and the exit dialog pick them up. Started
// by the splash and again by every exit dialog (callForLinks). One process-wide object, used on the
// main thread only; every HTTP and download call-back arrives there.
// Depends on: settings/settings_keys.h (the stored keys), engine/services (settings, HTTP client, downloader), engine/files (writable folder),
// engine/render (Texture, to check that a downloaded image decodes), promotion_rules.h.
//
// Server: the base URL ("http://host[:port][/prefix]") is given by the host program through
// setBaseUrl, from its --promo-url option; no host name is built in. With no base URL no request is
// made: callForLinks delivers both answers as failures through the ordinary error path, on the main
// thread in a later frame, so the game behaves exactly as when it is offline.
//
// Time-outs: every text request and every download batch goes out with a 4 s connect time-out (it is
// set on the client just before the send, so it bounds that request too; it stays set afterwards).
// The total time-out of a text request is the HTTP client's own.
//
// Images: a finished image batch counts as complete only when the file decodes as an image within
// kMaxImagePixels (the panel and the sheets are drawn a few hundred pixels a side); a file that
// does not is removed and handled as a failed download (errorCallback).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/services/net/http_client.h"
#include "promotion/promotion_rules.h"

class Promotion {
public:
    static constexpr const char* kRulesPath = "/quillbrook_extra/universal/start_universal_landscape.txt";
    static constexpr const char* kExitRulesPath = "/quillbrook_extra/universal/back_exit.xml";
    static constexpr const char* kRequestTag = "Get Response";
    static constexpr double kConnectTimeoutSeconds = 4.0;
    // What a missing promotion text or image path is stored as.
    static constexpr const char* kNone = "NULL";
    // What a downloaded image may be: its file size, and width × height from its header.
    static constexpr size_t kMaxImageFileBytes = 8u * 1024u * 1024u;
    static constexpr uint64_t kMaxImagePixels = 1024ull * 1024ull;

    static constexpr const char* kAdImageFile = "adImage.png";
    static constexpr const char* kNewImageFile = "newImage.png";
    static constexpr const char* kExitImageFile = "exitImage.png";
    static constexpr const char* kPromotionLoader = "promotionLoader";
    static constexpr const char* kThumbLoader = "thumbLoader";
    static constexpr const char* kExitLoader = "exitLoader";

    // The singleton, made on first use and never destroyed.
    static Promotion* instance();

    // Set by the host program (from --promo-url) before the first scene; a trailing "/" is dropped.
    // Empty: no server, every request fails at once.
    static void setBaseUrl(const std::string& url);
    static const std::string& baseUrl();
    // The two request URLs; empty when there is no base URL. The panel and the exit dialog send their
    // reachability checks to the same URLs.
    static std::string rulesUrl();
    static std::string exitRulesUrl();
    // Sends a GET with the request tag and the 4 s connect time-out; with no base URL (empty `url`)
    // the handler gets a failed response in a later frame instead. Shared with the panel and the
    // exit dialog.
    static void sendRequest(const std::string& url, engine::HttpClient::Callback handler);

    // Starts the text requests still needed.
    void callForLinks();
    // The exit-rules answer and the rules answer; null means no response at all.
    void onHttpRequestCompleted(const engine::HttpResponse* response);
    void onHttpRequestCompleted2(const engine::HttpResponse* response);

    // Each starts its image download at most once per run.
    void downLoadImagePro();
    void downLoadImageThumb();
    void downLoadImageExit();
    // One batch: urls[i] is stored as the writable folder + fileNames[i]; the lists have equal length.
    void downloadImageFromUrl(const std::vector<std::string>& urls, const std::vector<std::string>& fileNames,
                              const std::string& batchId);

    // The downloader's call-backs. `customId` is a file's URL or, for the batch's own report, the
    // batch identifier.
    void successCallback(const std::string& customId);
    void errorCallback(const std::string& customId, const std::string& error);
    void progressCallback(const std::string& customId, uint64_t received, uint64_t total);

    int callbackCount() const { return m_callbackCount; }
    const promotion::PromotionRules& rules() const { return m_rules; }
    const promotion::ExitRules& exitRules() const { return m_exitRules; }

    // Back to the state of a new object, base URL included (tests only: the real object lives for
    // the process). Call-backs of an earlier run must have been abandoned (services shut down).
    void resetForTest();

private:
    Promotion() = default;
    // True when the batch's file decodes as an image; otherwise removes it.
    bool imageReady(const std::string& batchId) const;

    int m_callbackCount = 0;
    bool m_adImageStarted = false;
    bool m_thumbImageStarted = false;
    bool m_exitImageStarted = false;
    promotion::ExitRules m_exitRules;
    promotion::PromotionRules m_rules;
};
