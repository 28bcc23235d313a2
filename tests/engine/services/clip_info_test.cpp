// ClipInfo: an MP3 file's length from its frames (an Info frame and the encoder's delay and
// padding taken off, tags skipped) and its ID3v1 comment; a real asset of the game to the sample
// count the encoder's own decoder gives; what is not MP3 measures nothing.
#include "engine/services/audio/clip_info.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using engine::ClipInfo;

// A frame header and its body of zeros: MPEG-2 layer III, 22050 Hz mono, 40 kbit/s (the game's
// voices) or MPEG-1 layer III, 44100 Hz stereo, 128 kbit/s.
struct Format {
    const char* name;
    uint8_t header[4];
    size_t bytes;
    int samples;
    int rate;
    size_t infoAt;  // where a Xing/Info header sits in the first frame
};
constexpr Format kVoice{"Mpeg2Mono", {0xFF, 0xF3, 0x50, 0xC4}, 130, 576, 22050, 4 + 9};
constexpr Format kMusic{"Mpeg1Stereo", {0xFF, 0xFB, 0x90, 0x04}, 417, 1152, 44100, 4 + 32};

void appendFrames(Bytes& out, const Format& f, int count) {
    for (int i = 0; i < count; ++i) {
        out.insert(out.end(), f.header, f.header + 4);
        out.insert(out.end(), f.bytes - 4, 0);
    }
}

// An Info frame whose LAME tag gives the encoder's delay and padding.
void appendInfoFrame(Bytes& out, const Format& f, int delay, int padding) {
    Bytes frame(f.header, f.header + 4);
    frame.resize(f.bytes, 0);
    std::memcpy(frame.data() + f.infoAt, "Info", 4);
    frame[f.infoAt + 7] = 0x01;  // a frame count follows
    const size_t lame = f.infoAt + 8 + 4;
    std::memcpy(frame.data() + lame, "LAME3.100", 9);
    frame[lame + 21] = uint8_t(delay >> 4);
    frame[lame + 22] = uint8_t((delay & 0x0F) << 4 | padding >> 8);
    frame[lame + 23] = uint8_t(padding & 0xFF);
    out.insert(out.end(), frame.begin(), frame.end());
}

void appendId3v1(Bytes& out, const std::string& comment) {
    Bytes tag(128, 0);
    std::memcpy(tag.data(), "TAG", 3);
    std::memcpy(tag.data() + 97, comment.data(), comment.size());
    out.insert(out.end(), tag.begin(), tag.end());
}

class ClipLengthTest : public ::testing::TestWithParam<Format> {};

TEST_P(ClipLengthTest, FramesCountInfoFrameAndEncoderPaddingDoNot) {
    const Format& f = GetParam();
    Bytes plain;
    appendFrames(plain, f, 40);
    ClipInfo info = ClipInfo::fromBytes(plain);
    EXPECT_TRUE(info.readable);
    EXPECT_DOUBLE_EQ(info.seconds, 40.0 * f.samples / f.rate);
    EXPECT_EQ(info.comment, "");

    // An ID3v2 tag before, an Info frame with delay and padding, an ID3v1 tag after.
    Bytes tagged = {'I', 'D', '3', 4, 0, 0, 0, 0, 0x01, 0x02};  // 130 bytes of tag follow
    tagged.resize(tagged.size() + 130, 0xFF);                  // sync-like bytes inside the tag are skipped
    appendInfoFrame(tagged, f, 576, 1000);
    appendFrames(tagged, f, 40);
    appendId3v1(tagged, "sls:voice");
    info = ClipInfo::fromBytes(tagged);
    EXPECT_TRUE(info.readable);
    EXPECT_DOUBLE_EQ(info.seconds, (40.0 * f.samples - 1576.0) / f.rate);
    EXPECT_EQ(info.comment, "sls:voice");
}

INSTANTIATE_TEST_SUITE_P(Formats, ClipLengthTest, ::testing::Values(kVoice, kMusic),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ClipInfo, WhatIsNotMp3MeasuresNothing) {
    Bytes text(500, 'a');
    EXPECT_FALSE(ClipInfo::fromBytes(text).readable);
    EXPECT_FALSE(ClipInfo::fromBytes({}).readable);
    Bytes cut(kVoice.header, kVoice.header + 3);  // shorter than a header
    EXPECT_FALSE(ClipInfo::fromBytes(cut).readable);
    EXPECT_FALSE(ClipInfo::fromFile("/nonexistent/clip.mp3").readable);
    // A stream whose rate changes is measured up to the change, not beyond.
    Bytes mixed;
    appendFrames(mixed, kVoice, 10);
    appendFrames(mixed, kMusic, 10);
    EXPECT_DOUBLE_EQ(ClipInfo::fromBytes(mixed).seconds, 10.0 * 576 / 22050);
}

TEST(ClipInfo, AGameVoiceMeasuresAsItsDecoderPlaysIt) {
    // lame --decode gives 58223 samples at 22050 Hz; the file has no Info frame, so the frame walk
    // counts the decoder's delay too (under two frames).
    const ClipInfo info = ClipInfo::fromFile(std::string(SLS_SOURCE_DIR) + "/assets/sounds/repairing/s-start.mp3");
    ASSERT_TRUE(info.readable);
    EXPECT_NEAR(info.seconds, 58223.0 / 22050.0, 2.0 * 576.0 / 22050.0);
    EXPECT_EQ(info.comment, "sls:voice narrator");
}

}  // namespace
