// Start data: copying the starting files out and back, and moving the folder's paths in settings.
#include "host/start_data.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "promotion/promotion.h"

namespace host {
namespace {

namespace fs = std::filesystem;

// Both directions walk this one list, so a name added here is kept and restored alike.
const char* const kStartDataFiles[] = {"settings.json", Promotion::kAdImageFile, Promotion::kNewImageFile,
                                       Promotion::kExitImageFile};

// Recurses through arrays and objects and rewrites string values in place; object keys, numbers,
// booleans and nulls stay as they are.
void movePaths(nlohmann::json& value, const std::string& from, const std::string& to) {
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        // The added slash keeps a sibling folder out: with from "/a/data" and to "/b",
        // "/a/data/x.png" becomes "/b/x.png", while "/a/data2/x.png" is untouched.
        if (text.rfind(from + "/", 0) == 0) value = to + text.substr(from.size());
    } else if (value.is_structured()) {
        for (auto& item : value) movePaths(item, from, to);
    }
}

}  // namespace

std::string startDataName(const std::string& recording) { return fs::path(recording).filename().string() + ".start"; }

bool keepStartData(const std::string& dataDir, const fs::path& keptDir, std::string& error) {
    std::error_code ec;
    fs::remove_all(keptDir, ec);
    fs::create_directories(keptDir, ec);
    for (const char* name : kStartDataFiles) {
        const fs::path from = fs::path(dataDir) / name;
        // The first error stops later copies, since a successful copy would clear ec and hide it.
        // A file absent from the data folder is skipped without error.
        if (!ec && fs::is_regular_file(from)) fs::copy_file(from, keptDir / name, ec);
    }
    if (ec) error = "cannot keep the starting data beside the recording in '" + keptDir.string() + "'";
    return !ec;
}

bool restoreStartData(const fs::path& keptDir, const std::string& recordedDataDir, const std::string& dataDir,
                      std::string& error) {
    if (!fs::is_directory(keptDir)) {
        error = "the recording's starting data '" + keptDir.string() + "' is missing";
        return false;
    }
    std::error_code ec;
    for (const char* name : kStartDataFiles) {
        const fs::path target = fs::path(dataDir) / name;
        // Removed first because copy_file without options fails on an existing target, and because
        // a file that was not kept must not linger.
        fs::remove(target, ec);
        if (!fs::is_regular_file(keptDir / name)) continue;
        fs::copy_file(keptDir / name, target, ec);
        if (ec) {
            error = "cannot restore '" + target.string() + "': " + ec.message();
            return false;
        }
    }
    // A settings file that is not JSON stays as it is: the store says what it says about it, as
    // it did in the recorded run.
    const fs::path settings = fs::path(dataDir) / "settings.json";
    if (recordedDataDir.empty() || !fs::is_regular_file(settings)) return true;
    std::ifstream in(settings, std::ios::binary);
    // With exceptions off, bad JSON gives a discarded value instead of a throw.
    nlohmann::json values = nlohmann::json::parse(in, nullptr, false);
    // Closed before the same file is opened again and truncated below.
    in.close();
    if (values.is_discarded()) return true;
    movePaths(values, recordedDataDir, dataDir);
    std::ofstream(settings, std::ios::binary | std::ios::trunc) << values.dump(2) << "\n";
    return true;
}

}  // namespace host
