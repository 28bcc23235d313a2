// Log: formats lines, echoes them and hands them to the observer. Main thread only, like the game.
#include "engine/base/log.h"

#include <cstdio>
#include <vector>

namespace engine {
namespace {
Log::Observer g_observer;
bool g_echo = true;
LogLevel g_echoThreshold = LogLevel::Info;

// Turns a level into a number so that emit can compare it with the threshold. With the threshold
// at Warning (1), Info (0) is not echoed and Error (2) is.
int rank(LogLevel level) {
    switch (level) {
        case LogLevel::Warning: return 1;
        case LogLevel::Error: return 2;
        case LogLevel::Info: break;
    }
    return 0;
}

// The device log's one-letter priorities, for the echo.
char levelLetter(LogLevel level) {
    switch (level) {
        case LogLevel::Warning: return 'W';
        case LogLevel::Error: return 'E';
        case LogLevel::Info: break;
    }
    return 'D';
}
}  // namespace

const char* logLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
        case LogLevel::Info: break;
    }
    return "info";
}

void Log::debug(const char* tag, const char* format, ...) {
    va_list args;
    va_start(args, format);
    write(LogLevel::Info, tag, format, args);
    va_end(args);
}

void Log::info(const char* tag, const char* format, ...) {
    va_list args;
    va_start(args, format);
    write(LogLevel::Info, tag, format, args);
    va_end(args);
}

void Log::warning(const char* tag, const char* format, ...) {
    va_list args;
    va_start(args, format);
    write(LogLevel::Warning, tag, format, args);
    va_end(args);
}

void Log::error(const char* tag, const char* format, ...) {
    va_list args;
    va_start(args, format);
    write(LogLevel::Error, tag, format, args);
    va_end(args);
}

// Formats in two passes: the first only measures the length, the second writes into a buffer of
// that size. A measuring error or an empty result leaves the text empty, and the record is still
// emitted.
void Log::write(LogLevel level, const char* tag, const char* format, va_list args) {
    va_list copy;
    // vsnprintf uses up the list it is given, so the measuring pass gets a copy and args stays
    // fresh for the second.
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    if (n > 0) {
        // One extra char for the terminating zero: "abc" measures 3, needs 4, and 3 are kept.
        std::vector<char> buffer(static_cast<size_t>(n) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        text.assign(buffer.data(), static_cast<size_t>(n));
    }
    while (!text.empty() && text.back() == '\n') text.pop_back();
    // A null tag becomes empty text, because building a std::string from null is undefined.
    emit({LogRecord::Kind::Debug, tag ? tag : "", std::move(text), level});
}

void Log::errorStream(const std::string& text) {
    // Error has the highest rank, so this text is echoed under any threshold while echo is on.
    emit({LogRecord::Kind::ErrorStream, "", text, LogLevel::Error});
}

void Log::setObserver(Observer observer) { g_observer = std::move(observer); }
void Log::setEcho(bool echo) { g_echo = echo; }
void Log::setEchoThreshold(LogLevel lowest) { g_echoThreshold = lowest; }

void Log::emit(LogRecord record) {
    if (g_echo && rank(record.level) >= rank(g_echoThreshold)) {
        if (record.kind == LogRecord::Kind::Debug)
            std::fprintf(stderr, "%c/%s: %s\n", levelLetter(record.level), record.tag.c_str(), record.text.c_str());
        else
            std::fputs(record.text.c_str(), stderr);
    }
    if (g_observer) g_observer(record);
}

}  // namespace engine
