// The debug log: the stand-in for the device's log. Every line has a level and goes to the
// observer (the trace); it is echoed to standard error when echo is on (window runs). Text that the
// game writes to standard error (parse errors of the bridge) goes through `errorStream`, so the
// observer sees it too. Levels: info for the game's own diagnostics (`debug`, the device log's
// debug priority), warning for a failed look-up of a node, an asset or an animation and for a
// refused value, error for a failure of the platform (no window, a file that cannot be saved).
#pragma once

#include <cstdarg>
#include <functional>
#include <string>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// "info", "warning", "error": the names the trace uses.
const char* logLevelName(LogLevel level);

struct LogRecord {
    enum class Kind { Debug, ErrorStream };
    Kind kind = Kind::Debug;
    std::string tag;   // empty for ErrorStream
    std::string text;  // without a trailing newline for Debug; as written for ErrorStream
    LogLevel level = LogLevel::Info;  // Error for ErrorStream
};

class Log {
public:
    using Observer = std::function<void(const LogRecord&)>;

    // printf-style line under a tag, at info level.
    static void debug(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));
    static void info(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));
    static void warning(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));
    static void error(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Text the game writes to standard error, as it stands.
    static void errorStream(const std::string& text);

    static void setObserver(Observer observer);
    static void setEcho(bool echo);
    // The lowest level echoed (info at first); the observer hears every level whatever it is.
    static void setEchoThreshold(LogLevel lowest);

private:
    static void write(LogLevel level, const char* tag, const char* format, va_list args);
    static void emit(LogRecord record);
};

}  // namespace engine
