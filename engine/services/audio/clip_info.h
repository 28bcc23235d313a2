// ClipInfo: what a sound file says about itself without being decoded: how long it plays and the
// comment of its ID3v1 tag (the asset generator writes each sound's kind there). Both audio back
// ends read the same files the same way, so a headless run knows to the sample how long a clip
// would have played in a window.
//
// MP3 (MPEG-1, -2 and -2.5, layers II and III): the frames are walked header by header (an ID3v2
// tag at the start is skipped, an ID3v1 tag at the end ends the walk), each frame adding its samples;
// a leading Xing/Info frame is no audio, and the encoder's delay and padding written in its LAME tag
// are taken off, as a decoder that honours the tag plays it. A file that is not MP3 or cannot be
// read has length 0 (`readable` false).
// Depends on the standard library only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct ClipInfo {
    bool readable = false;
    double seconds = 0.0;
    std::string comment;  // the ID3v1 comment, trailing spaces and NULs removed

    // A file over this size is not measured (no game sound comes near it).
    static constexpr size_t kMaxBytes = 32u * 1024u * 1024u;

    static ClipInfo fromFile(const std::string& path);
    static ClipInfo fromBytes(const std::vector<uint8_t>& bytes);
};

}  // namespace engine
