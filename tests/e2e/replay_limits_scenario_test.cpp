// A script's limits in the real program: a wait longer than a day is refused naming its line, and
// a recorded answer that is not a regular file within the network's caps (a FIFO, a device, a
// file over the HTTP body cap) gives its request an error instead of blocking or filling memory,
// and the run ends.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "e2e/support/program_run.h"
#include "test_support/temp_folder.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// (The parser's cases are in tests/host/scenario_test.cpp; here the program's answer to one.)
TEST(ReplayLimits, AWaitOverADayEndsTheProgramNamingTheLine) {
    testing_support::TempFolder folder("sls-replay-limits");
    std::ofstream(folder.file("s.txt")) << "wait 1\nwait 1e300\nwait 1\n";
    ProgramRun run({"", {"--start", "splash", "--script", folder.file("s.txt")}});
    EXPECT_EQ(run.status(), 1);
    std::ifstream err(run.folder() / "stderr.txt");
    const std::string text((std::istreambuf_iterator<char>(err)), {});
    EXPECT_NE(text.find("line 2: a wait is at most 86400 s"), std::string::npos) << text;
}

struct AnswerCase {
    const char* name;
    const char* error;  // in the request's trace event
};
void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

class RecordedAnswerTest : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(RecordedAnswerTest, OnlyRegularFilesWithinTheCapAreAnswers) {
    testing_support::TempFolder folder("sls-replay-answer");
    const std::string answer = folder.file("answer");
    const std::string which = GetParam().name;
    if (which == "Fifo") {
        ASSERT_EQ(::mkfifo(answer.c_str(), 0600), 0);
    }
    if (which == "Device") fs::create_symlink("/dev/zero", answer);
    if (which == "OverTheBodyCap") std::ofstream(answer) << std::string(1024 * 1024 + 1, 'x');
    if (which == "Folder") fs::create_directory(answer);
    // The splash asks for the two promotion texts; the script answers both.
    std::ofstream(folder.file("s.txt")) << "wait 0.2\nhttp 1 200 answer\nhttp 2 404\nwait 0.5\n";
    ProgramRun run({"", {"--start", "splash", "--promo-url", "http://127.0.0.1:9", "--script", folder.file("s.txt")}, 5.0});
    ASSERT_EQ(run.status(), 0) << run.folder();
    const std::vector<Event> answers = run.events("http", [](const Event& e) { return e.contains("error") || e.contains("status"); });
    ASSERT_EQ(answers.size(), 2u);
    int refused = 0;
    for (const Event& e : answers)
        if (e.contains("error") && e["error"].get<std::string>().find(GetParam().error) != std::string::npos) ++refused;
    EXPECT_EQ(refused, 1) << run.traceText();
}

INSTANTIATE_TEST_SUITE_P(Files, RecordedAnswerTest,
                         ::testing::Values(AnswerCase{"Fifo", "cannot be read"}, AnswerCase{"Device", "cannot be read"},
                                           AnswerCase{"Folder", "cannot be read"},
                                           AnswerCase{"OverTheBodyCap", "body larger than 1048576 bytes"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
