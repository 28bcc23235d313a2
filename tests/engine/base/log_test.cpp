// Log: every line reaches the observer with its level; the echo to standard error leaves out the
// levels under its threshold (a window run echoes only warnings and errors).
#include "engine/base/log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

TEST(Log, TheEchoThresholdHidesOnlyLowerLevelsAndTheObserverHearsAll) {
    std::vector<LogLevel> heard;
    Log::setObserver([&](const LogRecord& r) { heard.push_back(r.level); });
    Log::setEcho(true);
    Log::setEchoThreshold(LogLevel::Warning);
    ::testing::internal::CaptureStderr();
    Log::info("t", "calm line");
    Log::debug("t", "load next scene crash");
    Log::warning("t", "a look-up failed");
    Log::error("t", "a save failed");
    const std::string echoed = ::testing::internal::GetCapturedStderr();
    Log::setEchoThreshold(LogLevel::Info);
    Log::setObserver({});
    EXPECT_EQ(echoed, "W/t: a look-up failed\nE/t: a save failed\n");
    EXPECT_EQ(heard, (std::vector<LogLevel>{LogLevel::Info, LogLevel::Info, LogLevel::Warning, LogLevel::Error}));
}

}  // namespace
}  // namespace engine
