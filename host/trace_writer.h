// TraceWriter: the program's trace as JSON Lines, one object per event with the frame number `f`,
// the frame-exact game time `t` and the event kind `ev`, then the event's own members in order.
#pragma once

#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

namespace host {

class TraceWriter {
public:
    using Fields = nlohmann::ordered_json;

    TraceWriter() = default;
    ~TraceWriter();
    TraceWriter(const TraceWriter&) = delete;
    TraceWriter& operator=(const TraceWriter&) = delete;

    // Returns false (and stays closed) when the file cannot be created.
    bool open(const std::string& path);
    bool isOpen() const { return m_file != nullptr; }
    // `frames per second` turns frame numbers into exact times (frame / fps).
    void setFrameRate(int framesPerSecond) { m_fps = framesPerSecond; }
    void setFrame(uint64_t frame) { m_frame = frame; }
    void event(const char* ev, const Fields& fields = Fields::object());
    void flush();

private:
    std::FILE* m_file = nullptr;
    uint64_t m_frame = 0;
    int m_fps = 30;
};

}  // namespace host
