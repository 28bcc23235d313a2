// LogCapture: collects debug log lines for one test (echo off), restoring the log afterwards.
#pragma once

#include <string>
#include <vector>

#include "engine/base/log.h"

namespace engine::test {

class LogCapture {
public:
    LogCapture() {
        Log::setEcho(false);
        Log::setObserver([this](const LogRecord& r) { m_lines.push_back(r.tag + ": " + r.text); });
    }
    ~LogCapture() {
        Log::setObserver(nullptr);
        Log::setEcho(true);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return m_lines; }
    int countContaining(const std::string& part) const {
        int n = 0;
        for (const auto& l : m_lines) n += l.find(part) != std::string::npos;
        return n;
    }

private:
    std::vector<std::string> m_lines;
};

}  // namespace engine::test
