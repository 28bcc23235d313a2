// The promotion exit dialog in the real program, headless: a local server serves the sample
// promotion data (tools/promo-sample/, its addresses rewritten to the server's port), the program
// runs with --promo-url pointing there, and the back key opens the dialog with two promoted tiles
// showing cells of the exit sheet, seen in a `dump` of the node tree and in a `shot`; "yes" then
// ends the program with status 0.
// Two runs share one data folder: the first downloads the exit sheet (the dialog of a screen made
// before the download is the plain one), the second shows it.
// Skipped while no startable screen carries the exit dialog.
#include <SDL.h>
#include <SDL_image.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "promotion/promo_server.h"
#include "promotion/promotion.h"

namespace {

namespace fs = std::filesystem;

const std::string kProgram = SLS_BINARY_DIR "/host/sunny-lagoon";
const std::string kAssets = SLS_SOURCE_DIR "/assets";
const std::string kSample = SLS_SOURCE_DIR "/tools/promo-sample/";
const std::string kSampleBase = "http://127.0.0.1:8765";
const std::string kFolder = "/quillbrook_extra/universal/";
// Screens that add the exit dialog, in the order they are tried.
// The screen the runs start on; it carries the exit dialog.
const std::string kHost = "selection";

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string rewritten(std::string text, const std::string& base) {
    for (size_t at = text.find(kSampleBase); at != std::string::npos; at = text.find(kSampleBase, at + base.size()))
        text.replace(at, kSampleBase.size(), base);
    return text;
}

// Runs the program to its end, in the asset folder (its search folders are relative to the current
// folder); -1 when it cannot be started or has not ended after two minutes (then it is stopped).
int runProgram(const std::vector<std::string>& args) {
    std::vector<std::string> all = {kProgram};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        if (::chdir(kAssets.c_str()) == 0) ::execv(kProgram.c_str(), argv.data());
        ::_exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

const nlohmann::json* findNode(const nlohmann::json& node, const std::string& name) {
    if (node.value("name", "") == name) return &node;
    if (auto it = node.find("children"); it != node.end())
        for (const nlohmann::json& child : *it)
            if (const nlohmann::json* found = findNode(child, name)) return found;
    return nullptr;
}

struct Rgb {
    int r, g, b;
};

std::optional<Rgb> pixel(SDL_Surface* s, int x, int y) {
    if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return std::nullopt;
    Uint32 value = 0;
    const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
    std::memcpy(&value, p, s->format->BytesPerPixel);
    Uint8 r, g, b;
    SDL_GetRGB(value, s->format, &r, &g, &b);
    return Rgb{r, g, b};
}

bool near(std::optional<Rgb> a, std::optional<Rgb> b) {
    return a && b && std::abs(a->r - b->r) <= 12 && std::abs(a->g - b->g) <= 12 && std::abs(a->b - b->b) <= 12;
}

class ExitDialogScenarioTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(kProgram)) << "the program is not built: " << kProgram;
        m_dir = fs::temp_directory_path() / ("sls-exit-scenario-" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        const std::string base = m_server.base();
        const std::string rules = readFile(kSample + "start_universal_landscape.txt");
        m_server.set(Promotion::kRulesPath, {200, rewritten(rules, base)});
        m_server.set(Promotion::kExitRulesPath, {200, rewritten(readFile(kSample + "back_exit.xml"), base)});
        for (const char* image : {"adImage.png", "newImage.png", "exitImage.png"})
            m_server.set(kFolder + image, {200, readFile(kSample + image)});
    }
    void TearDown() override {
        if (!m_dir.empty()) fs::remove_all(m_dir);
    }

    // One headless run of `host` with the script; the program's exit status.
    int run(const std::string& host, const std::string& name, const std::string& script) {
        const fs::path file = m_dir / (name + ".txt");
        std::ofstream(file) << script;
        return runProgram({"--headless", "--start", host, "--script", file.string(), "--trace",
                           (m_dir / (name + ".jsonl")).string(), "--data", (m_dir / "data").string(),
                           "--promo-url", m_server.base(), "--java", "silent"});
    }
    std::string path(const std::string& name) const { return (m_dir / name).string(); }
    nlohmann::json dump(const std::string& name) const {
        return nlohmann::json::parse(readFile(m_dir / name), nullptr, false);
    }

    promotion::test::PromoServer m_server;
    fs::path m_dir;
};

TEST_F(ExitDialogScenarioTest, BackKeyShowsTwoPromotedTilesFromTheExitSheet) {
    // While a request is out, a headless run keeps to the wall clock, so the loopback answers arrive
    // within the first frames of each run; every run below is expected to work the first time.
    const std::string& host = kHost;
    fs::remove_all(m_dir / "data");
    ASSERT_EQ(run(host, "fetch", "wait 600\ndump " + path("fetch.json") + "\nquit\n"), 0);
    const nlohmann::json fetched = dump("fetch.json");
    ASSERT_FALSE(fetched.is_discarded());
    ASSERT_TRUE(findNode(fetched, "text") && findNode(fetched, "yes")) << "'" << host << "' shows no exit dialog";
    ASSERT_TRUE(fs::exists(m_dir / "data" / Promotion::kExitImageFile)) << "the exit sheet was not downloaded";

    // The exit rules arrive before the back key: the run waits for them in wall-clock time.
    ASSERT_EQ(run(host, "show",
                  "wait 600\nkey back\nwait 3\nshot " + path("shot.png") + "\ndump " + path("show.json") + "\nquit\n"),
              0);
    const nlohmann::json tree = dump("show.json");
    ASSERT_FALSE(tree.is_discarded());
    const nlohmann::json* tiles[2] = {findNode(tree, "exitAd_0"), findNode(tree, "exitAd_1")};
    ASSERT_TRUE(tiles[0] && tiles[1]) << "the promotion dialog was not shown";

    SDL_Surface* shot = IMG_Load((m_dir / "shot.png").string().c_str());
    SDL_Surface* sheet = IMG_Load((kSample + "exitImage.png").c_str());
    ASSERT_TRUE(shot && sheet);
    // Each tile's centre shows the centre of its cell, both tiles from the same row.
    std::optional<Rgb> shown[2];
    for (int i = 0; i < 2; ++i) {
        const nlohmann::json& box = (*tiles[i])["box"];
        EXPECT_TRUE((*tiles[i])["visible"].get<bool>());
        const float x = box[0].get<float>() + box[2].get<float>() * 0.5f;
        const float y = box[1].get<float>() + box[3].get<float>() * 0.5f;
        EXPECT_GT(box[0].get<float>(), 0.0f);
        EXPECT_LT(box[1].get<float>() + box[3].get<float>(), 640.0f);
        shown[i] = pixel(shot, int(x), shot->h - 1 - int(y));
    }
    bool matched = false;
    for (int row = 0; row < 2; ++row)
        matched = matched || (near(shown[0], pixel(sheet, 100, 100 + 200 * row)) &&
                              near(shown[1], pixel(sheet, 300, 100 + 200 * row)));
    EXPECT_TRUE(matched) << "the tiles do not show one row of the exit sheet";
    SDL_FreeSurface(shot);
    SDL_FreeSurface(sheet);

    // "yes" ends the program with status 0 at once, after its exit event.
    const nlohmann::json* yes = findNode(tree, "yes");
    ASSERT_NE(yes, nullptr);
    const nlohmann::json& box = (*yes)["box"];
    const std::string at = std::to_string(box[0].get<float>() + box[2].get<float>() * 0.5f) + " " +
                           std::to_string(box[1].get<float>() + box[3].get<float>() * 0.5f);
    ASSERT_EQ(run(host, "yes",
                  "wait 600\nkey back\nwait 3\ntap " + at + "\nwait 2\ndump " + path("late.json") + "\nquit\n"),
              0);
    EXPECT_FALSE(fs::exists(m_dir / "late.json"));
    const std::string trace = readFile(m_dir / "yes.jsonl");
    EXPECT_NE(trace.find(R"("ev":"exit","status":0)"), std::string::npos);
}

}  // namespace
