// The debug log: the stand-in for the device's debug log. Every line goes to the observer (the
// trace); it is echoed to standard error when echo is on (window runs). Text that the game writes
// to standard error (parse errors of the bridge) goes through `errorStream`, so the observer sees it.
#pragma once

#include <functional>
#include <string>

namespace engine {

struct LogRecord {
    enum class Kind { Debug, ErrorStream };
    Kind kind = Kind::Debug;
    std::string tag;   // empty for ErrorStream
    std::string text;  // without a trailing newline for Debug; as written for ErrorStream
};

class Log {
public:
    using Observer = std::function<void(const LogRecord&)>;

    // printf-style debug line under a tag.
    static void debug(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Text the game writes to standard error, as it stands.
    static void errorStream(const std::string& text);

    static void setObserver(Observer observer);
    static void setEcho(bool echo);

private:
    static void emit(LogRecord record);
};

}  // namespace engine
