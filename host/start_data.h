// Start data: what a run reads from its data folder when it starts (the settings file and the
// promotion images the settings name), kept beside a recording and put back for its replay.
// Depends on: promotion/promotion.h (the image file names), nlohmann-json (the settings file).
#pragma once

#include <filesystem>
#include <string>

namespace host {

// The folder beside a recording that holds its starting data: "<recording's file name>.start".
std::string startDataName(const std::string& recording);

// Copies the data folder's starting files into `keptDir`, made afresh. False (and `error`) when it
// cannot.
bool keepStartData(const std::string& dataDir, const std::filesystem::path& keptDir, std::string& error);

// Makes `dataDir` start as the recorded run's did: each starting file is replaced by the kept one,
// or removed when none was kept. The settings name files by the recorded folder's full path
// (`recordedDataDir`); those paths are moved into `dataDir`.
bool restoreStartData(const std::filesystem::path& keptDir, const std::string& recordedDataDir,
                      const std::string& dataDir, std::string& error);

}  // namespace host
