// PNG decoding (release build; figures only): every shipped PNG decoded on one thread, by the fast
// path (libdeflate and our own unfiltering) and, beside it in the same run, by libpng with our row
// conversions (the decoder before the fast path), checksums skipped as for own assets. Then the
// fast path's time split into its steps on the same files: the inflate alone (libdeflate into a
// buffer of the image's size) against zlib's, to show what each step costs.
// Prints min / median / max of the repetitions and the ratio of the medians.
// Depends on: engine/render (image_decoder), libdeflate, zlib, SDL2.
#include <SDL.h>
#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render/image_decoder.h"

using namespace engine;

namespace {

constexpr int kRepetitions = 15;

struct Asset {
    std::string bytes;
    std::string compressed;  // the IDAT chunks joined
    size_t inflatedBytes = 0;
};

uint32_t be32(const unsigned char* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

std::vector<Asset> loadAssets() {
    std::vector<Asset> assets;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(SLS_SOURCE_DIR "/assets")) {
        if (entry.path().extension() != ".png") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        Asset a;
        a.bytes.assign(std::istreambuf_iterator<char>(in), {});
        const auto* d = reinterpret_cast<const unsigned char*>(a.bytes.data());
        const uint32_t w = be32(d + 16), h = be32(d + 20);
        const int bpp = d[25] == 6 ? 4 : d[25] == 2 ? 3 : 1;
        a.inflatedBytes = size_t(h) * (size_t(w) * bpp + 1);
        for (size_t at = 8; at + 12 <= a.bytes.size();) {
            const uint32_t length = be32(d + at);
            if (std::string(a.bytes, at + 4, 4) == "IDAT") a.compressed.append(a.bytes, at + 8, length);
            at += size_t(length) + 12;
        }
        assets.push_back(std::move(a));
    }
    return assets;
}

double timeMs(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

struct Spread {
    std::vector<double> v;
    double median() {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    }
    void print(const char* what) {
        const double m = median();
        std::printf("  %-48s %7.1f / %7.1f / %7.1f ms\n", what, v.front(), m, v.back());
    }
};

}  // namespace

int main() {
    const std::vector<Asset> assets = loadAssets();
    double pixels = 0;
    for (const Asset& a : assets) {
        DecodedImage d = decodeImage(a.bytes.data(), a.bytes.size(), false);
        if (d.surface) pixels += double(d.surface->w) * d.surface->h, SDL_FreeSurface(d.surface);
    }
    std::printf("decoding the %zu shipped PNGs (%.1f Mpx) on one thread, %d repetitions; min / median / max\n",
                assets.size(), pixels / 1e6, kRepetitions);
    Spread fast, libpng, deflate, zlib;
    libdeflate_decompressor* decompressor = libdeflate_alloc_decompressor();
    std::vector<unsigned char> out;
    for (int r = 0; r < kRepetitions; ++r) {
        fast.v.push_back(timeMs([&] {
            for (const Asset& a : assets) SDL_FreeSurface(decodeImage(a.bytes.data(), a.bytes.size(), false).surface);
        }));
        libpng.v.push_back(timeMs([&] {
            for (const Asset& a : assets)
                SDL_FreeSurface(decodeImageThroughLibpng(a.bytes.data(), a.bytes.size(), false).surface);
        }));
        deflate.v.push_back(timeMs([&] {
            for (const Asset& a : assets) {
                out.resize(a.inflatedBytes);
                libdeflate_zlib_decompress(decompressor, a.compressed.data(), a.compressed.size(), out.data(),
                                           out.size(), nullptr);
            }
        }));
        zlib.v.push_back(timeMs([&] {
            for (const Asset& a : assets) {
                out.resize(a.inflatedBytes);
                uLongf made = uLongf(out.size());
                uncompress(out.data(), &made, reinterpret_cast<const Bytef*>(a.compressed.data()),
                           uLong(a.compressed.size()));
            }
        }));
    }
    libdeflate_free_decompressor(decompressor);
    fast.print("fast path (libdeflate, own unfiltering)");
    libpng.print("reference: libpng and our row conversions");
    deflate.print("inflate alone: libdeflate");
    zlib.print("inflate alone: zlib");
    std::printf("fast path / reference, medians: %.2f; libdeflate / zlib: %.2f\n", fast.median() / libpng.median(),
                deflate.median() / zlib.median());
    return 0;
}
