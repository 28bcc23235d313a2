// sunny-lagoon: the game in a window, or headless for tests and automation (README.md).
#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/memory_policy.h"
#include "host/options.h"
#include "host/program.h"

int main(int argc, char** argv) {
    engine::MemoryPolicy::configure();  // before any thread, so that the arena cap holds
    std::vector<std::string> args(argv + 1, argv + argc);
    host::ParseResult parsed = host::parseOptions(args);
    if (!parsed.options) {
        std::fprintf(stderr, "sunny-lagoon: %s\n%s", parsed.error.c_str(), host::usageText().c_str());
        return 1;
    }
    if (parsed.options->help) {
        std::fputs(host::usageText().c_str(), stdout);
        return 0;
    }
    if (parsed.options->version) {
        std::printf("sunny-lagoon %s\n", host::Program::version());
        return 0;
    }
    return host::Program(*parsed.options).run();
}
