// The fuzz targets' driver for builds without libFuzzer (the gcc presets): feeds every file named
// on the command line, and every file of every folder named there (in name order, not recursive),
// to LLVMFuzzerTestOneInput once, so that ctest replays the committed corpus as a regression.
// A crash or a failed check aborts the process, which ctest reports with the input's name printed
// just before. No inputs at all is a failure too: an empty corpus would test nothing.
// Depends on: the standard library only.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

std::vector<std::filesystem::path> inputsOf(const std::filesystem::path& arg) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    if (std::filesystem::is_directory(arg, ec)) {
        for (const auto& entry : std::filesystem::directory_iterator(arg, ec))
            if (entry.is_regular_file()) files.push_back(entry.path());
        std::sort(files.begin(), files.end());
    } else if (std::filesystem::is_regular_file(arg, ec)) {
        files.push_back(arg);
    } else {
        std::fprintf(stderr, "driver: no such file or folder: %s\n", arg.c_str());
    }
    return files;
}

}  // namespace

int main(int argc, char** argv) {
    size_t count = 0;
    bool missing = false;
    for (int i = 1; i < argc; ++i) {
        std::vector<std::filesystem::path> files = inputsOf(argv[i]);
        missing = missing || files.empty();
        for (const auto& file : files) {
            std::ifstream in(file, std::ios::binary);
            std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            std::fprintf(stderr, "driver: %s (%zu bytes)\n", file.c_str(), bytes.size());
            // A copy of exactly the input's size, so the sanitizers see a read past its end.
            std::vector<uint8_t> exact(bytes);
            static const uint8_t kNothing = 0;  // libFuzzer, too, never hands in a null pointer
            LLVMFuzzerTestOneInput(exact.empty() ? &kNothing : exact.data(), exact.size());
            ++count;
        }
    }
    std::printf("driver: %zu inputs ran\n", count);
    return count > 0 && !missing ? 0 : 1;
}
