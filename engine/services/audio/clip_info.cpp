// ClipInfo: an MP3 file's length from its frame headers, and its ID3v1 comment.
#include "engine/services/audio/clip_info.h"

#include <algorithm>
#include <cstring>
#include <fstream>

namespace engine {
namespace {

constexpr size_t kId3v1Size = 128;
constexpr size_t kId3v1CommentAt = 97;
constexpr size_t kId3v1CommentSize = 30;

// Kilobits per second by bitrate index (0 is "free format", which we do not measure).
constexpr int kBitratesV1L3[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, -1};
constexpr int kBitratesV1L2[16] = {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, -1};
constexpr int kBitratesV2[16] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, -1};
constexpr int kSampleRatesV1[3] = {44100, 48000, 32000};

struct FrameHeader {
    bool mpeg1 = false;
    bool layer3 = false;
    bool mono = false;
    int sampleRate = 0;
    size_t bytes = 0;
    int samples = 0;
};

// The frame header at `p` (at least four bytes), or false when there is none.
bool parseHeader(const uint8_t* p, FrameHeader& h) {
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return false;
    const int version = (p[1] >> 3) & 3;  // 0: 2.5, 1: reserved, 2: 2, 3: 1
    const int layer = (p[1] >> 1) & 3;    // 1: III, 2: II, 3: I
    const int bitrateIndex = p[2] >> 4;
    const int rateIndex = (p[2] >> 2) & 3;
    if (version == 1 || (layer != 1 && layer != 2) || rateIndex == 3) return false;
    h.mpeg1 = version == 3;
    h.layer3 = layer == 1;
    h.mono = (p[3] >> 6) == 3;
    const int* bitrates = !h.mpeg1 ? kBitratesV2 : h.layer3 ? kBitratesV1L3 : kBitratesV1L2;
    const int kbps = bitrates[bitrateIndex];
    if (kbps <= 0) return false;
    h.sampleRate = kSampleRatesV1[rateIndex] >> (h.mpeg1 ? 0 : version == 2 ? 1 : 2);
    const int padding = (p[2] >> 1) & 1;
    // Layer III of MPEG-2 and -2.5 carries half the samples of a frame, in half the bytes.
    const bool half = h.layer3 && !h.mpeg1;
    h.samples = half ? 576 : 1152;
    h.bytes = size_t((half ? 72000 : 144000) * kbps / h.sampleRate + padding);
    return h.bytes > 4;
}

// Encoder delay and padding from a Xing/Info frame's LAME tag; false when the frame is audio.
bool readInfoFrame(const uint8_t* frame, size_t size, const FrameHeader& h, int& delay, int& padding) {
    const size_t sideInfo = h.layer3 ? (h.mpeg1 ? (h.mono ? 17 : 32) : (h.mono ? 9 : 17)) : 0;
    size_t at = 4 + sideInfo;
    if (at + 8 > size) return false;
    if (std::memcmp(frame + at, "Xing", 4) != 0 && std::memcmp(frame + at, "Info", 4) != 0) return false;
    const uint32_t flags = uint32_t(frame[at + 4]) << 24 | uint32_t(frame[at + 5]) << 16 |
                           uint32_t(frame[at + 6]) << 8 | frame[at + 7];
    at += 8;
    if (flags & 1) at += 4;    // frame count
    if (flags & 2) at += 4;    // byte count
    if (flags & 4) at += 100;  // table of contents
    if (flags & 8) at += 4;    // quality
    // The LAME tag: nine bytes of encoder name, then delay and padding (12 bits each) at 21.
    if (at + 24 <= size && (std::memcmp(frame + at, "LAME", 4) == 0 || std::memcmp(frame + at, "Lavc", 4) == 0)) {
        const uint8_t* d = frame + at + 21;
        delay = (d[0] << 4) | (d[1] >> 4);
        padding = ((d[1] & 0x0F) << 8) | d[2];
    }
    return true;
}

std::string trimmedComment(const uint8_t* p) {
    std::string text(reinterpret_cast<const char*>(p), kId3v1CommentSize);
    const size_t nul = text.find('\0');
    if (nul != std::string::npos) text.resize(nul);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

}  // namespace

ClipInfo ClipInfo::fromBytes(const std::vector<uint8_t>& bytes) {
    ClipInfo info;
    size_t end = bytes.size();
    if (end >= kId3v1Size && std::memcmp(bytes.data() + end - kId3v1Size, "TAG", 3) == 0) {
        end -= kId3v1Size;
        info.comment = trimmedComment(bytes.data() + end + kId3v1CommentAt);
    }
    size_t at = 0;
    if (end >= 10 && std::memcmp(bytes.data(), "ID3", 3) == 0) {
        const uint8_t* s = bytes.data() + 6;  // four bytes of seven bits each
        size_t size = size_t(s[0] & 0x7F) << 21 | size_t(s[1] & 0x7F) << 14 | size_t(s[2] & 0x7F) << 7 | (s[3] & 0x7F);
        const bool footer = (bytes[5] & 0x10) != 0;
        at = 10 + size + (footer ? 10 : 0);
    }
    uint64_t samples = 0;
    int sampleRate = 0;
    int delay = 0;
    int padding = 0;
    bool first = true;
    FrameHeader h;
    while (at + 4 <= end && parseHeader(bytes.data() + at, h)) {
        if (sampleRate != 0 && h.sampleRate != sampleRate) break;  // not one stream: stop measuring
        const size_t size = std::min(h.bytes, end - at);
        if (!(first && readInfoFrame(bytes.data() + at, size, h, delay, padding))) samples += uint64_t(h.samples);
        first = false;
        sampleRate = h.sampleRate;
        at += h.bytes;
    }
    if (sampleRate == 0) return info;
    const uint64_t trimmed = uint64_t(delay) + uint64_t(padding);
    samples = samples > trimmed ? samples - trimmed : 0;
    info.readable = true;
    info.seconds = double(samples) / double(sampleRate);
    return info;
}

ClipInfo ClipInfo::fromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return {};
    const std::streamoff size = in.tellg();
    if (size <= 0 || size_t(size) > kMaxBytes) return {};
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return {};
    return fromBytes(bytes);
}

}  // namespace engine
