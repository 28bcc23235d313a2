// PNG writing: lossless (every channel of every pixel, alpha included, read back as written, rows
// padded or not), and whole or absent: a folder that cannot be written or a full disk leaves no file.
#include "engine/render/png_writer.h"

#include <gtest/gtest.h>
#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "test_support/temp_folder.h"

namespace engine::testing {
namespace {

struct Picture {
    int width, height;
    size_t pitch;  // bytes; may exceed width × 4
};

class PngWriterRoundTrip : public ::testing::TestWithParam<Picture> {};

TEST_P(PngWriterRoundTrip, ReadsBackEveryPixelAsWritten) {
    const Picture p = GetParam();
    std::vector<uint8_t> bytes(p.pitch * size_t(p.height));
    std::mt19937 random(7);
    for (uint8_t& b : bytes) b = uint8_t(random());
    // Flat runs too, as the game's art has: what a run-length coder takes a shortcut on.
    for (size_t i = 0; i < bytes.size() / 2; ++i) bytes[i] = uint8_t(i / 4096);
    testing_support::TempFolder folder("png_writer_test");
    const std::string path = folder.file("p.png");
    const PngWriteResult result = writePngFile(path, bytes.data(), p.width, p.height, p.pitch);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_FALSE(std::filesystem::exists(pngPartialPath(path)));

    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(argb, nullptr);
    ASSERT_EQ(argb->w, p.width);
    ASSERT_EQ(argb->h, p.height);
    int differing = 0;
    for (int y = 0; y < p.height; ++y) {
        const auto* written = reinterpret_cast<const uint32_t*>(bytes.data() + size_t(y) * p.pitch);
        const auto* read = reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < p.width; ++x) differing += written[x] != read[x];
    }
    SDL_FreeSurface(argb);
    EXPECT_EQ(differing, 0);
}

INSTANTIATE_TEST_SUITE_P(Shapes, PngWriterRoundTrip,
                         ::testing::Values(Picture{1, 1, 4}, Picture{960, 640, 960 * 4}, Picture{37, 23, 37 * 4 + 12}),
                         [](const auto& info) {
                             const Picture& p = info.param;
                             return std::to_string(p.width) + "x" + std::to_string(p.height) + "Pitch" +
                                    std::to_string(p.pitch);
                         });

TEST(PngWriter, AFolderThatCannotBeWrittenFailsAndSaysWhy) {
    testing_support::TempFolder folder("png_writer_test");
    const uint32_t pixel = 0xff336699u;
    const PngWriteResult result = writePngFile(folder.file("missing/p.png"), &pixel, 1, 1, 4);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.empty());
}

// The temporary file is a link to /dev/full: a disk with no room left. A picture smaller than
// stdio's buffer fails only when flushed; a large one at a write.
class PngWriterFullDisk : public ::testing::TestWithParam<int> {};

TEST_P(PngWriterFullDisk, FailsAndLeavesNothingUnderEitherName) {
    const int side = GetParam();
    testing_support::TempFolder folder("png_writer_test");
    const std::string path = folder.file("p.png");
    ASSERT_EQ(symlink("/dev/full", pngPartialPath(path).c_str()), 0);
    std::vector<uint32_t> pixels(size_t(side) * size_t(side));
    std::mt19937 random(3);
    for (uint32_t& p : pixels) p = random();  // noise: megabytes even compressed
    const PngWriteResult result = writePngFile(path, pixels.data(), side, side, size_t(side) * 4u);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("No space"), std::string::npos) << result.error;
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_FALSE(std::filesystem::is_symlink(pngPartialPath(path)));
}

INSTANTIATE_TEST_SUITE_P(Sizes, PngWriterFullDisk, ::testing::Values(2, 700),
                         [](const auto& info) { return "Side" + std::to_string(info.param); });

}  // namespace
}  // namespace engine::testing
