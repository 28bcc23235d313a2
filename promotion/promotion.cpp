/*
 * Fetches two rules texts from a configured server and downloads the images they name into the
 * writable folder, with the app settings carrying the results to the rest of the program.
 * callForLinks starts the requests; each usable answer is stored, parsed and passed to startImage,
 * which leads to downloadImageFromUrl. When a batch ends, its id leads back through jobForBatch to
 * its ImageJob, and imageReady decides whether it counts as a success. setBaseUrl has to come
 * before callForLinks, because with an empty base each request is answered as offline. The state
 * lives in the singleton, the settings and the separately held base URL.
 */
#include "promotion/promotion.h"

#include <cassert>
#include <filesystem>
#include <fstream>

#include "engine/base/log.h"
#include "engine/base/main_thread_queue.h"
#include "engine/files/file_utils.h"
#include "engine/render/texture.h"
#include "engine/render/texture_cache.h"
#include "engine/services/services.h"
#include "settings/settings_keys.h"

namespace {

// A function-local static is built on first use, so the URL can be set at any point of start-up.
// It lies outside the Promotion object, which is why resetForTest clears it separately.
std::string& baseUrlSlot() {
    static std::string url;
    return url;
}

// The name is appended with no separator, so the writable path has to end with its own.
std::string writableFile(const char* name) { return engine::FileUtils::getInstance().getWritablePath() + name; }

// What each image download uses; the three differ only in these.
struct ImageJob {
    const char* fileName;
    // Set false when the download starts and true only after the file has decoded as an image.
    app::BoolKey completeKey;
    // Receives the full file path before the download begins, so a filled path does not mean the
    // file exists; completeKey tells that.
    app::TextKey pathKey;
    const char* batchId;
};
constexpr ImageJob kAdJob{Promotion::kAdImageFile, app::kDownloadAdImageComplete,
                          app::kAdImagePath, Promotion::kPromotionLoader};
constexpr ImageJob kThumbJob{Promotion::kNewImageFile, app::kDownloadThumbImageComplete,
                             app::kNewImagePath, Promotion::kThumbLoader};
constexpr ImageJob kExitJob{Promotion::kExitImageFile, app::kDownloadExitImageComplete,
                            app::kExitImagePath, Promotion::kExitLoader};

// Compares the text of the ids, not their pointers. Null means a batch that is not one of the
// three image jobs, and callers must allow for it.
const ImageJob* jobForBatch(const std::string& id) {
    for (const ImageJob* job : {&kAdJob, &kThumbJob, &kExitJob})
        if (id == job->batchId) return job;
    return nullptr;
}

}  // namespace

Promotion* Promotion::instance() {
    static Promotion* s_instance = new Promotion();  // never destroyed: queued call-backs may name it
    return s_instance;
}

void Promotion::setBaseUrl(const std::string& url) {
    std::string u = url.substr(0, promotion::kMaxValueBytes);
    while (!u.empty() && u.back() == '/') u.pop_back();
    baseUrlSlot() = u;
}
const std::string& Promotion::baseUrl() { return baseUrlSlot(); }
// An empty result, rather than a bare path, is what sendRequest recognises as no server.
std::string Promotion::rulesUrl() { return baseUrl().empty() ? std::string() : baseUrl() + kRulesPath; }
std::string Promotion::exitRulesUrl() { return baseUrl().empty() ? std::string() : baseUrl() + kExitRulesPath; }

void Promotion::sendRequest(const std::string& url, engine::HttpClient::Callback handler) {
    if (url.empty()) {
        // Posted rather than called here, so the handler never runs inside sendRequest, and the
        // caller meets a missing server as an ordinary failed answer.
        engine::MainThreadQueue::instance().post([handler = std::move(handler)] {
            engine::HttpResponse offline;
            offline.tag = kRequestTag;
            offline.error = "no promotion server configured";
            handler(offline);
        });
        return;
    }
    engine::HttpClient& http = engine::Services::http();
    // The client is shared, so its current options are copied and only the connect timeout is
    // changed; the others keep their values.
    engine::HttpOptions options = http.options();
    options.connectTimeoutSeconds = kConnectTimeoutSeconds;
    http.setOptions(options);
    http.get(url, kRequestTag, std::move(handler));
}

void Promotion::callForLinks() {
    if (!app::Settings::get(app::kDownloadExitImageComplete))
        sendRequest(exitRulesUrl(), [this](const engine::HttpResponse& r) { onHttpRequestCompleted(&r); });
    // The rules request is skipped only when both flags are true. With the image complete but the
    // loading flag false, as a failed answer leaves it, the rules are asked for again.
    if (!(app::Settings::get(app::kDownloadAdImageComplete) && app::Settings::get(app::kLaodingImages)))
        sendRequest(rulesUrl(), [this](const engine::HttpResponse& r) { onHttpRequestCompleted2(&r); });
}

namespace {
// Why the answer cannot be used, or empty when it can. The parsers read only kMaxTextBytes of a
// text, so a longer body is refused rather than stored whole in the settings.
std::string answerProblem(const engine::HttpResponse* response) {
    if (!response) return "no response";
    // Tested before the status because the offline answer from sendRequest fills in an error and
    // no status.
    if (!response->error.empty()) return response->error;
    // Only 200 passes; another success code such as 204 is refused too.
    if (response->status != 200) return "status " + std::to_string(response->status);
    // A body of exactly kMaxTextBytes is still accepted.
    if (response->body.size() > promotion::kMaxTextBytes)
        return "body of " + std::to_string(response->body.size()) + " bytes, more than " +
               std::to_string(promotion::kMaxTextBytes);
    return {};
}
}  // namespace

void Promotion::onHttpRequestCompleted(const engine::HttpResponse* response) {
    // On a problem the stored text and the parsed rules stay as they were; only the loading flag
    // is cleared.
    if (const std::string problem = answerProblem(response); !problem.empty()) {
        engine::Log::debug("promotion", "exit rules: no answer (%s)", problem.c_str());
        app::Settings::set(app::kLaodingImages, false);
        return;
    }
    app::Settings::set(app::kRulesExitMetaResponce, response->body);
    // Parsed from the settings rather than from the body, so the rules in memory match the text
    // that later readers of the setting get.
    m_exitRules = promotion::parseExitRules(app::Settings::get(app::kRulesExitMetaResponce));
    downLoadImageExit();
}

void Promotion::onHttpRequestCompleted2(const engine::HttpResponse* response) {
    if (const std::string problem = answerProblem(response); !problem.empty()) {
        engine::Log::debug("promotion", "rules: no answer (%s)", problem.c_str());
        app::Settings::set(app::kLaodingImages, false);
        return;
    }
    app::Settings::set(app::kRulesMetaResponce, response->body);
    m_rules = promotion::parsePromotionRules(app::Settings::get(app::kRulesMetaResponce));
    app::Settings::set(app::kUseCase, m_rules.useCase);
    app::Settings::set(app::kLoad, m_rules.loadTime);
    app::Settings::set(app::kShow, m_rules.showDelay);
    // A rules text may leave out either image; an empty address starts no download and leaves that
    // image's flags and path untouched.
    if (!m_rules.thumbnailUrl.empty()) downLoadImageThumb();
    if (!m_rules.panelImageUrl.empty()) downLoadImagePro();
}

namespace {
// The shared steps of the three image downloads; `started` is that image's once-flag.
void startImage(bool& started, const ImageJob& job, const std::string& url) {
    // The flag is a member of the singleton and is not cleared on failure, so each image is
    // started at most once per run, however often the rules arrive.
    if (started) return;
    started = true;
    // Cleared before the download starts, so a true value from an earlier run cannot vouch for a
    // file that is about to be replaced.
    app::Settings::set(job.completeKey, false);
    app::Settings::set(job.pathKey, writableFile(job.fileName));
    Promotion::instance()->downloadImageFromUrl({url}, {job.fileName}, job.batchId);
}
}  // namespace

void Promotion::downLoadImagePro() { startImage(m_adImageStarted, kAdJob, m_rules.panelImageUrl); }
void Promotion::downLoadImageThumb() { startImage(m_thumbImageStarted, kThumbJob, m_rules.thumbnailUrl); }
void Promotion::downLoadImageExit() { startImage(m_exitImageStarted, kExitJob, m_exitRules.imageUrl); }

void Promotion::downloadImageFromUrl(const std::vector<std::string>& urls, const std::vector<std::string>& fileNames,
                                     const std::string& batchId) {
    assert(urls.size() == fileNames.size());
    app::Settings::set(app::kLaodingImages, true);
    std::vector<engine::DownloadItem> items;
    // Addresses and names are paired by position. The assert catches unequal lists in debug
    // builds; without it the loop stops at the shorter one.
    for (size_t i = 0; i < urls.size() && i < fileNames.size(); ++i) {
        engine::DownloadItem item{urls[i], engine::FileUtils::getInstance().getWritablePath() + fileNames[i], urls[i]};
        // Decoded on the downloader's thread as soon as it is complete, so that neither imageReady
        // nor the panel's sprite decodes an outside file on the main thread. Never refused here:
        // the file arrives as downloaded, and imageReady decides.
        item.verify = [](const std::string& file, const std::string& path) {
            engine::TextureCache::decodeAhead(file, path, kMaxImagePixels, kMaxImageFileBytes);
            return std::string();
        };
        items.push_back(std::move(item));
    }

    engine::Downloader& downloader = engine::Services::downloader();
    engine::DownloadOptions options = downloader.options();
    options.connectTimeoutSeconds = kConnectTimeoutSeconds;
    downloader.setOptions(options);
    engine::DownloadCallbacks callbacks;
    // Capturing this is sound because the singleton is never destroyed. The jobForBatch test comes
    // first because imageReady requires a known id; other batches go straight to successCallback.
    callbacks.onSuccess = [this](const std::string& id) {
        // A batch whose file is not an image is a failed download.
        if (jobForBatch(id) && !imageReady(id))
            errorCallback(id, "not an image");
        else
            successCallback(id);
    };
    callbacks.onError = [this](const std::string& id, const std::string& error) { errorCallback(id, error); };
    callbacks.onProgress = [this](const std::string& id, uint64_t received, uint64_t total) {
        progressCallback(id, received, total);
    };
    downloader.download(std::move(items), batchId, std::move(callbacks));
}

bool Promotion::imageReady(const std::string& batchId) const {
    // The id must belong to one of the three jobs: the pointer is used below without a further
    // check.
    const ImageJob* job = jobForBatch(batchId);
    assert(job);
    const std::string path = writableFile(job->fileName);
    // Decoded when it arrived (the downloader's verify step); a file put there otherwise is decoded
    // now, opened as it is: never a file of that name in an asset folder.
    std::optional<std::string> failure = engine::TextureCache::decodedAheadFailure(path);
    // Three results are told apart: no value means no decode is on record for this path, an empty
    // text means it decoded, and any other text is the reason it failed.
    if (!failure) {
        engine::TextureCache::decodeAhead(path, path, kMaxImagePixels, kMaxImageFileBytes);
        failure = engine::TextureCache::decodedAheadFailure(path);
    }
    if (failure && failure->empty()) return true;
    engine::Log::warning("promotion", "%s: \"%s\" is not an image (%s); removed", batchId.c_str(), path.c_str(),
                         failure ? failure->c_str() : "?");
    // The error code overload keeps a failed removal from throwing; the answer is false either
    // way.
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    return false;
}

void Promotion::successCallback(const std::string& customId) {
    ++m_callbackCount;
    // This flag is what callForLinks reads next time to decide whether to ask again. An unknown
    // batch id changes only the count.
    if (const ImageJob* job = jobForBatch(customId)) app::Settings::set(job->completeKey, true);
}

void Promotion::errorCallback(const std::string& customId, const std::string& error) {
    ++m_callbackCount;
    engine::Log::debug("promotion", "download \"%s\" failed: %s", customId.c_str(), error.c_str());
    if (m_callbackCount == 1) {
        app::Settings::set(app::kRulesExitMetaResponce, kNone);
        app::Settings::set(app::kDownloadExitImageComplete, false);
    } else if (m_callbackCount == 2) {
        app::Settings::set(app::kRulesMetaResponce, kNone);
        app::Settings::set(app::kDownloadAdImageComplete, false);
    }
}

void Promotion::progressCallback(const std::string&, uint64_t, uint64_t) {}

// Assigning a fresh object keeps the singleton's address, so pointers and call-backs already
// handed out stay valid. The once-flags and parsed rules start over, while values in the settings
// are not touched.
void Promotion::resetForTest() {
    *this = Promotion();
    setBaseUrl("");
}
