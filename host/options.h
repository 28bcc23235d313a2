// Options: the command line of `sunny-lagoon`, parsed into values, or a message naming the fault.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace host {

struct Options {
    bool headless = false;
    std::string start = "policy";
    std::string scriptFile;
    std::string traceFile;
    std::string dataDir;  // empty: the user's data folder
    std::string promoUrl;  // empty: the stored setting
    enum class Java { Auto, Silent } java = Java::Auto;
    std::optional<double> seconds;
    int monkeyEvents = 0;
    unsigned long seed = 0;
    int frameWidth = 960;
    int frameHeight = 640;
    std::optional<bool> grownUpGate;  // empty: the program's setting, else on in a window, off headless
    std::string recordFile;  // a window run's input written as a scenario (session_recorder.h)
    // Whether these were given: a replayed recording takes the recorded ones otherwise.
    bool startGiven = false;
    bool frameGiven = false;
    bool fullscreen = false;  // a window run starts in full screen (F11 switches either way)
    bool help = false;
    bool version = false;
};

struct ParseResult {
    std::optional<Options> options;
    std::string error;  // set when options is empty
};

// The first scene names `--start` accepts.
const std::vector<std::string>& startSceneNames();

ParseResult parseOptions(const std::vector<std::string>& args);
std::string usageText();

}  // namespace host
