// Shared by the fuzz targets: a scratch folder of the process's own (removed at exit) for targets
// whose code under test reads files, the log kept quiet, and a check that aborts with a message so
// that both libFuzzer and the standalone driver report it as a crash.
// Depends on: engine/base/log.h, the standard library.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/base/log.h"

namespace fuzz {

// A folder under the system temp folder, made on first use and removed when the process exits.
inline const std::string& scratchFolder() {
    struct Folder {
        std::string path;
        Folder() {
            std::string pattern = (std::filesystem::temp_directory_path() / "sls-fuzz-XXXXXX").string();
            if (!::mkdtemp(pattern.data())) {
                std::fprintf(stderr, "fuzz: cannot make a scratch folder\n");
                std::abort();
            }
            path = pattern;
        }
        ~Folder() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    };
    static const Folder folder;
    return folder.path;
}

// Writes the bytes to a file of that name in the scratch folder and answers its full path.
inline std::string writeScratch(const std::string& name, const uint8_t* data, size_t size) {
    const std::string path = scratchFolder() + "/" + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

// Empties the scratch folder (files a previous input left, e.g. kept-aside settings files).
inline void clearScratch() {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(scratchFolder(), ignored))
        std::filesystem::remove_all(entry.path(), ignored);
}

// Log lines are dropped: millions of inputs would otherwise flood standard error.
inline void quietLog() {
    engine::Log::setEcho(false);
    engine::Log::setObserver(nullptr);
}

inline std::string_view asText(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A property the code under test promises; a broken one is a finding like a crash.
#define SLS_FUZZ_CHECK(condition)                                                                 \
    do {                                                                                          \
        if (!(condition)) {                                                                       \
            std::fprintf(stderr, "fuzz: check failed at %s:%d: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                         \
        }                                                                                         \
    } while (0)

}  // namespace fuzz
