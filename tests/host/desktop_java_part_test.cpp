// The desktop Java part's "savePhoto": the gallery holds whole photos or none. Kills aimed at the
// copy (and at the settings store's saves beside it) leave only whole photos, a settings file that
// loads, and no temporary file once the next run has started; a copy that cannot be made leaves
// nothing under a photo's name and says so.
#include "host/desktop_java_part.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "engine/base/log.h"
#include "engine/services/settings/settings_store.h"
#include "test_support/temp_folder.h"

namespace host {
namespace {

namespace fs = std::filesystem;
const std::string kSavePhoto = "{\"calling_method_name\":\"savePhoto\"}";

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// True once the gallery holds a photo under its own name (at most a minute).
bool waitForPhoto(const fs::path& gallery) {
    for (int waited = 0; waited < 60000; ++waited) {
        std::error_code error;
        for (fs::directory_iterator it(gallery, error), end; !error && it != end; it.increment(error))
            if (it->path().filename().string().rfind("photo-", 0) == 0) return true;
        ::usleep(1000);
    }
    return false;
}

TEST(DesktopJavaPartPhotos, KillsDuringSavesLeaveWholePhotosAValidSettingsFileAndNoTemporaryFiles) {
    testing_support::TempFolder folder("sls-photo-kills");
    const fs::path data = folder.path(), gallery = data / "gallery";
    // A picture large enough that a kill often lands inside its copy.
    std::string picture(512 * 1024, '\0');
    for (size_t i = 0; i < picture.size(); ++i) picture[i] = char(i * 131 % 251);
    std::ofstream(data / "GalleryImageName.png", std::ios::binary) << picture;
    const std::string settings = (data / "settings.json").string();

    std::mt19937 random(2024);
    std::uniform_int_distribution<int> delayMicros(0, 4000);
    int wholePhotos = 0;
    for (int round = 0; round < 200; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            engine::Log::setObserver([](const engine::LogRecord&) {});
            DesktopJavaPart java(false, data.string(), 30);
            engine::SettingsStore store(settings);
            for (int32_t n = 0;; ++n) {
                java.send(kSavePhoto);
                store.setInt("n", n);
                store.setText("pad", std::string(size_t(n % 97) * 41, 'p'));
                store.flush();
            }
        }
        if (round % 20 == 19) {
            // Every twentieth kill waits for a finished photo first, so the whole-photo path is
            // checked however slow the disk's syncs are on a loaded machine (a timed delay alone
            // can miss every copy there).
            ASSERT_TRUE(waitForPhoto(gallery)) << "round " << round << ": no photo within 60 s";
        } else {
            ::usleep(static_cast<useconds_t>(delayMicros(random)));
        }
        ::kill(child, SIGKILL);
        ASSERT_EQ(::waitpid(child, nullptr, 0), child);

        // The next start: both sweep what the killed run left.
        DesktopJavaPart next(false, data.string(), 30);
        engine::SettingsStore store(settings);
        ASSERT_TRUE(store.keptCorruptPath().empty()) << "round " << round;
        for (const auto& entry : fs::directory_iterator(data))
            ASSERT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
        if (!fs::exists(gallery)) continue;
        for (const auto& entry : fs::directory_iterator(gallery)) {
            const std::string name = entry.path().filename().string();
            ASSERT_EQ(name.rfind("photo-", 0), 0u) << "round " << round << ": a leftover " << name;
            ASSERT_EQ(readAll(entry.path()), picture) << "round " << round << ": " << name << " is not whole";
            ++wholePhotos;
            fs::remove(entry.path());  // checked; the disk need not fill up
        }
    }
    EXPECT_GT(wholePhotos, 0) << "no run ever finished a photo";
}

TEST(DesktopJavaPartPhotos, ACopyThatCannotBeMadeLeavesNoPhotoAndIsLogged) {
    testing_support::TempFolder folder("sls-photo-fails");
    std::vector<std::string> errors;
    engine::Log::setObserver([&](const engine::LogRecord& r) {
        if (r.level == engine::LogLevel::Error) errors.push_back(r.text);
    });
    DesktopJavaPart java(false, folder.path(), 30);
    java.send(kSavePhoto);  // no picture
    std::ofstream(folder.file("GalleryImageName.png"));  // an empty picture
    java.send(kSavePhoto);
    engine::Log::setObserver(nullptr);
    EXPECT_TRUE(java.lastSavedPhoto().empty());
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("cannot open the picture"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("the picture is empty"), std::string::npos) << errors[1];
    EXPECT_TRUE(fs::is_empty(folder.file("gallery")));
}

}  // namespace
}  // namespace host
