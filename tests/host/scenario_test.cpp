// Scenario scripts: parsing (every line kind, comments, errors naming the line) and the frame
// timing the runner gives each step.
#include "host/scenario.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "host/monkey.h"
#include "host/scenario_runner.h"
#include "test_support/case_name.h"

namespace host {
namespace {

TEST(ScenarioParse, ReadsEveryKindOfLine) {
    ScenarioParse p = parseScenario(
        "# a comment\n"
        "wait 0.5   # trailing comment\n"
        "tap 480 320\n"
        "drag 100 100 300 100 0.2\n"
        "key back\n"
        "key backspace\n"
        "reply returnFromBanner {\"bundleid\":\"90\"}\n"
        "reply onCloseReturn\n"
        "raw {not json # kept}\n"
        "\n"
        "background\nforeground\nshot a.png\ndump a.json\nquit\n");
    // These two checks are ASSERTs because the lines below index into steps; after a failed parse
    // the vector may be too short to read.
    ASSERT_TRUE(p.ok()) << p.error;
    ASSERT_EQ(p.steps.size(), 13u);
    EXPECT_DOUBLE_EQ(p.steps[0].seconds, 0.5);
    EXPECT_EQ(p.steps[1].from, engine::Vec2(480, 320));
    EXPECT_EQ(p.steps[2].to, engine::Vec2(300, 100));
    EXPECT_EQ(p.steps[5].name, "returnFromBanner");
    EXPECT_EQ(p.steps[5].text, "{\"bundleid\":\"90\"}");
    // A reply without a payload is accepted and leaves text empty.
    EXPECT_EQ(p.steps[6].text, "");
    // The rest of a raw line is taken as it stands: its # starts no comment, unlike the one after
    // wait, and it need not be JSON, unlike the payload of a reply.
    EXPECT_EQ(p.steps[7].text, "{not json # kept}");
    EXPECT_EQ(p.steps[7].line, 9);
}

TEST(ScenarioParse, ReadsTheNetworksRecordedAnswers) {
    using K = ScenarioStep::Kind;
    // Answers are numbered from 1, and a download line names either a quoted id or the bare word
    // batch. The quotes matter: inside them a # is text and \" stands for a quote character.
    ScenarioParse p = parseScenario(
        "http 1 200 rec.txt.answers/http-1.body\n"
        "http 2 404\n"
        "http 3 error \"Couldn't connect # to \\\"server\\\"\"\n"
        "download 1 \"ad image\" progress 512 1024\n"
        "download 1 \"ad image\" ok bug report.txt.answers/download-1-1\n"
        "download 1 \"exit#2\" error \"404\"\n"
        "download 1 batch error \"1 of 2 files failed\"\n"
        "download 2 batch ok\n");
    ASSERT_TRUE(p.ok()) << p.error;
    ASSERT_EQ(p.steps.size(), 8u);
    EXPECT_EQ(p.steps[0].kind, K::Http);
    EXPECT_EQ(p.steps[0].number, 1u);
    EXPECT_EQ(p.steps[0].status, 200);
    EXPECT_EQ(p.steps[0].text, "rec.txt.answers/http-1.body");
    // A status with no file after it is a valid answer with an empty text.
    EXPECT_EQ(p.steps[1].text, "");
    EXPECT_TRUE(p.steps[2].failed);
    EXPECT_EQ(p.steps[2].error, "Couldn't connect # to \"server\"");
    EXPECT_EQ(p.steps[3].kind, K::DownloadProgress);
    EXPECT_EQ(p.steps[3].name, "ad image");
    EXPECT_EQ(p.steps[3].received, 512u);
    EXPECT_EQ(p.steps[3].total, 1024u);
    EXPECT_EQ(p.steps[4].kind, K::DownloadFile);
    // The file path is unquoted yet holds a space, so it has to run to the end of the line rather
    // than stop at the next word.
    EXPECT_EQ(p.steps[4].text, "bug report.txt.answers/download-1-1");
    EXPECT_EQ(p.steps[5].name, "exit#2");
    EXPECT_EQ(p.steps[5].error, "404");
    EXPECT_EQ(p.steps[6].kind, K::DownloadBatch);
    EXPECT_TRUE(p.steps[6].failed);
    EXPECT_FALSE(p.steps[7].failed);
}

// Touch lines name their touch by a leading id; without one they are touch 0.
TEST(ScenarioParse, TouchLinesNameTheirTouch) {
    using K = ScenarioStep::Kind;
    // The count of numbers decides whether the first is an id: "drag 7 1 2 3 4 0.5" has six, so 7
    // is the touch, while "drag 1 2 3 4 0.5" has five and is touch 0. 9999 is the largest id
    // accepted here; the bad lines below refuse 10000.
    ScenarioParse p = parseScenario(
        "down 480 320\ndown 2 10 20\nmove 2 11 21\ncancel 2 12 22\nup 0 480 320\n"
        "tap 9999 5 6\ndrag 7 1 2 3 4 0.5\ndrag 1 2 3 4 0.5\n");
    ASSERT_TRUE(p.ok()) << p.error;
    ASSERT_EQ(p.steps.size(), 8u);
    const std::vector<int> ids = {0, 2, 2, 2, 0, 9999, 7, 0};
    // Each line of this script makes one step, so i + 1 is the script's line number in a failure
    // message.
    for (size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(p.steps[i].touch, ids[i]) << "line " << i + 1;
    EXPECT_EQ(p.steps[1].from, engine::Vec2(10, 20));
    EXPECT_EQ(p.steps[3].kind, K::Cancel);
    EXPECT_EQ(p.steps[6].from, engine::Vec2(1, 2));
    EXPECT_EQ(p.steps[6].to, engine::Vec2(3, 4));
    EXPECT_EQ(p.steps[7].from, engine::Vec2(1, 2));

    // A finger line must give its id, and its position is a fraction from 0 to 1 with both ends
    // allowed, not a design point like 480 320.
    p = parseScenario("finger down 3 0.25 1\nfinger up 3 0 0.5\n");
    ASSERT_TRUE(p.ok()) << p.error;
    EXPECT_EQ(p.steps[0].kind, K::Finger);
    EXPECT_EQ(p.steps[0].touch, 3);
    EXPECT_EQ(p.steps[0].from, engine::Vec2(0.25f, 1.0f));
    // Phase 2 is up, the same number that play() below turns into "up".
    EXPECT_EQ(p.steps[1].phase, 2);
}

// One refused line and a piece of the message it must produce. The message is searched for as a
// substring, so an entry may hold just the part that tells its case apart.
struct BadLine {
    const char* text;
    const char* message;
};

class ScenarioBadLine : public ::testing::TestWithParam<BadLine> {};

TEST_P(ScenarioBadLine, NamesTheLine) {
    // The bad line follows a good one, so the error must count lines properly and say 2, not 1.
    ScenarioParse p = parseScenario(std::string("wait 1\n") + GetParam().text + "\n");
    EXPECT_FALSE(p.ok());
    // One bad line discards the whole script: even the valid wait before it leaves no step.
    EXPECT_TRUE(p.steps.empty());
    // rfind with start position 0 can match only at the beginning, which makes this a prefix test.
    EXPECT_EQ(p.error.rfind("line 2: ", 0), 0u) << p.error;
    EXPECT_NE(p.error.find(GetParam().message), std::string::npos) << p.error;
}

// Several entries sit just outside a limit: id 10000, finger coordinate 1.5, answer number 0,
// status 2000. Others have one argument too many or too few. The last argument builds each test's
// name from its script text, and GoogleTest needs those names to be unique.
INSTANTIATE_TEST_SUITE_P(Scenario, ScenarioBadLine,
                         ::testing::Values(BadLine{"jump 1 2", "unknown command"},
                                           BadLine{"wait", "expected 'wait S'"},
                                           BadLine{"wait -2", "expected 'wait S'"},
                                           BadLine{"wait 1 2", "expected 'wait S'"},
                                           BadLine{"tap 1", "expected 'tap X Y'"},
                                           BadLine{"key back sideways", "expected 'key back [down|up]'"},
                                           BadLine{"tap 1 2 3 4", "expected 'tap X Y'"},
                                           BadLine{"down 1.5 2 3", "'down ID X Y'"},
                                           BadLine{"move -1 2 3", "'move ID X Y'"},
                                           BadLine{"up 10000 2 3", "'up ID X Y'"},
                                           BadLine{"cancel 1", "expected 'cancel X Y'"},
                                           BadLine{"drag 1 2 3 4", "expected 'drag X1 Y1 X2 Y2 S'"},
                                           BadLine{"finger lift 1 0.5 0.5", "expected 'finger down|move|up"},
                                           BadLine{"finger down 1 1.5 0.5", "expected 'finger down|move|up"},
                                           BadLine{"finger down 0.5 0.5", "expected 'finger down|move|up"},
                                           BadLine{"drag x 1 2 3 4 5", "'drag ID X1 Y1 X2 Y2 S'"},
                                           BadLine{"key home", "expected 'key back'"},
                                           BadLine{"reply x {oops", "not JSON"},
                                           BadLine{"shot", "expected 'shot FILE'"},
                                           BadLine{"quit now", "takes no arguments"},
                                           BadLine{"http 0 200", "expected 'http N STATUS"},
                                           BadLine{"http 1 2000", "expected 'http N STATUS"},
                                           BadLine{"http 1 error unquoted", "expected 'http N STATUS"},
                                           BadLine{"download 1 id ok", "expected 'download N"},
                                           BadLine{"download 1 \"id\" progress 5", "expected 'download N"},
                                           BadLine{"download 1 \"id\" done", "expected 'download N"},
                                           BadLine{"download 1 \"open", "expected 'download N"}),
                         [](const auto& info) { return testing_support::caseName(info.param.text); });

// Runs the runner to its end and records what it sends, by frame.
std::vector<std::string> play(const std::string& script) {
    ScenarioParse p = parseScenario(script);
    EXPECT_TRUE(p.ok()) << p.error;
    std::vector<std::string> events;
    // The hooks capture this counter by reference, so each event is stamped with the frame being
    // played when it fires.
    int frame = 0;
    ScenarioRunner::Hooks hooks;
    // Touch 0 is written without an id and others as "#id". Only x is recorded, cut to a whole
    // number, so the expected lists say nothing about y.
    hooks.touch = [&](int id, engine::Vec2 pt, int phase) {
        static const char* names[] = {"down", "move", "up", "cancel"};
        events.push_back(std::to_string(frame) + " " + names[phase] + (id ? "#" + std::to_string(id) : "") + " " +
                         std::to_string(int(pt.x)));
    };
    hooks.key = [&](bool backspace) { events.push_back(std::to_string(frame) + (backspace ? " bksp" : " back")); };
    hooks.shot = [&](const std::string& f) { events.push_back(std::to_string(frame) + " shot " + f); };
    // Only touch, key and shot hooks are filled in, so scripts given to play() keep to steps that
    // need no other hook.
    ScenarioRunner runner(p.steps, hooks);
    // beforeFrame() does the work inside the condition. When it returns false the counter is not
    // advanced, so "end N" names the frame on which the script ran out. The 1000 limit stops a
    // script that never ends from hanging the test.
    for (frame = 1; runner.beforeFrame() && frame < 1000; ++frame) {
    }
    events.push_back("end " + std::to_string(frame));
    return events;
}

TEST(ScenarioRunner, StepsLandOnExactFrames) {
    // At 30 frames a second, 0.1 s is three frames, so the tap lands on frame 4 and lifts on frame
    // 5. Key and shot take no frame of their own and share frame 5 with the lift.
    EXPECT_EQ(play("wait 0.1\ntap 10 10\nkey back\nshot x.png\n"),
              (std::vector<std::string>{"4 down 10", "5 up 10", "5 back", "5 shot x.png", "end 5"}));
    // A wait is rounded to the nearest frame: 7.5 frames are 8, 3.3 are 3.
    EXPECT_EQ(play("wait 0.25\ntap 10 10\n"), (std::vector<std::string>{"9 down 10", "10 up 10", "end 10"}));
    EXPECT_EQ(play("wait 0.11\ntap 10 10\n"), (std::vector<std::string>{"4 down 10", "5 up 10", "end 5"}));
    // The 0.1 s drag makes three moves of 90 / 3 = 30 after its down, then lifts on a frame of its
    // own. A zero wait adds no frame, and quit keeps the shot after it from running.
    EXPECT_EQ(play("drag 0 0 90 0 0.1\nwait 0\nquit\nshot never.png\n"),
              (std::vector<std::string>{"1 down 0", "2 move 30", "3 move 60", "4 move 90", "5 up 90", "end 5"}));
    // A drag of no time still moves once.
    EXPECT_EQ(play("drag 0 0 90 0 0\n"), (std::vector<std::string>{"1 down 0", "2 move 90", "3 up 90", "end 3"}));
    // Two fingers: one held while the other drags, lifted first; a cancel ends a touch too.
    EXPECT_EQ(play("down 1 10 10\ndrag 2 20 0 80 0 0.05\nup 1 10 10\ndown 3 5 5\ncancel 3 5 5\n"),
              (std::vector<std::string>{"1 down#1 10", "1 down#2 20", "2 move#2 50", "3 move#2 80", "4 up#2 80",
                                        "4 up#1 10", "4 down#3 5", "4 cancel#3 5", "end 4"}));
}

TEST(Monkey, SameSeedSameSteps) {
    auto a = makeMonkeySteps(40, 11), b = makeMonkeySteps(40, 11), c = makeMonkeySteps(40, 12);
    ASSERT_EQ(a.size(), b.size());
    bool same = true, differs = false;
    for (size_t i = 0; i < a.size(); ++i) {
        same = same && a[i].kind == b[i].kind && a[i].from == b[i].from && a[i].seconds == b[i].seconds &&
               a[i].touch == b[i].touch;
        // One differing start point is enough to show that the seed matters; seeds 11 and 12 may
        // still agree on some steps.
        differs = differs || a[i].from != c[i].from;
    }
    EXPECT_TRUE(same);
    EXPECT_TRUE(differs);
}

// Long runs cost no memory for their length: the runner takes a step from its source only when it
// is due (a monkey of a million events is made as it goes), and a script is read a line at a time.
TEST(ScenarioStreaming, StepsAreMadeAndReadAsTheRunAsksForThem) {
    MonkeySteps monkey(1000000, 3);
    int made = 0;
    ScenarioRunner::Hooks hooks;
    // The hooks do nothing, but they are set so that the runner can call them for whatever the
    // monkey produces.
    hooks.touch = [](int, engine::Vec2, int) {};
    hooks.key = [](bool) {};
    hooks.keyEdge = [](bool, bool) {};
    hooks.reply = [](const std::string&, const std::string&) {};
    hooks.raw = [](const std::string&) {};
    hooks.background = [] {};
    hooks.foreground = [] {};
    // This runner is given a function instead of a list of steps, and the counter shows how many
    // steps it has pulled so far.
    ScenarioRunner runner([&]() -> std::optional<ScenarioStep> { ++made; return monkey.next(); }, hooks);
    for (int frame = 0; frame < 3000; ++frame) ASSERT_TRUE(runner.beforeFrame());
    // Each event takes at least two frames (the step and its pause), so about 1,500 at most.
    EXPECT_LE(made, 3000);
    // The lower bound shows that the runner really moves through steps, so the upper bound is not
    // met by a run that stands still.
    EXPECT_GT(made, 100);

    // A script of 200,000 lines: the first step is had after reading a sliver of it.
    std::string text;
    for (int i = 0; i < 200000; ++i) text += "tap 5 5\n";
    std::istringstream in(text);
    ScenarioReader reader(in);
    ASSERT_TRUE(reader.next().has_value());
    // Each line is 8 bytes, so a position under 64 means fewer than eight of the 200,000 lines
    // were consumed for the first step.
    EXPECT_LT(static_cast<size_t>(in.tellg()), 64u) << "the reader read ahead";
    // Starts at 1 for the step already taken above.
    int steps = 1;
    while (reader.next()) ++steps;
    EXPECT_EQ(steps, 200000);
    // The loop stops whenever next() gives nothing, so the empty error confirms that the text
    // ended rather than that a line was refused.
    EXPECT_TRUE(reader.error().empty());
}

// Waits and drags longer than a day are refused naming the line (a frame count from them could
// overflow, or a replay never end); a day is accepted.
TEST(ScenarioLimits, WaitsAndDragsAreAtMostADay) {
    // 86400.01 is just over the limit. At 30 frames a second 1e9 s would be 3e10 frames, too many
    // for a 32-bit count, and 1e300 fits no built-in integer type.
    for (const char* line : {"wait 86400.01", "wait 1e9", "wait 1e300", "drag 0 0 1 1 86401"}) {
        ScenarioParse p = parseScenario(std::string("wait 1\n") + line + "\n");
        EXPECT_EQ(p.error.rfind("line 2: ", 0), 0u) << line << ": " << p.error;
        EXPECT_NE(p.error.find("at most 86400 s"), std::string::npos) << p.error;
    }
    EXPECT_TRUE(parseScenario("wait 86400\ndrag 0 0 1 1 86400\n").ok());
}

// The monkey's two-finger events: the second lands while the first is held, each touch ends exactly
// once (lifted or cancelled), in either order, and never moves before it is down or after its end.
TEST(Monkey, TwoFingersOverlapAndEachEndsOnce) {
    using K = ScenarioStep::Kind;
    // Whether each touch id is held. Looking up an id for the first time inserts it as false, so
    // an unseen touch counts as up.
    std::map<int, bool> down;
    int overlaps = 0, cancels = 0, secondLeavesFirst = 0;
    for (const ScenarioStep& s : makeMonkeySteps(2000, 5)) {
        if (s.kind == K::Tap || s.kind == K::Drag) {
            // The map is ordered by id, so begin() is the lowest id seen so far; that touch must
            // be up before a tap or drag.
            EXPECT_TRUE(down.empty() || !down.begin()->second);
        }
        if (s.kind == K::Down) {
            EXPECT_FALSE(down[s.touch]);
            // Counts a touch other than 0 that lands while touch 0 is held.
            overlaps += s.touch != 0 && down[0];
            down[s.touch] = true;
        } else if (s.kind == K::Move) {
            EXPECT_TRUE(down[s.touch]);
        } else if (s.kind == K::Up || s.kind == K::Cancel) {
            EXPECT_TRUE(down[s.touch]);
            cancels += s.kind == K::Cancel;
            // A touch other than 0 ends while touch 0 is still down, so the second finger left
            // first.
            secondLeavesFirst += s.touch != 0 && down[0];
            down[s.touch] = false;
        }
    }
    // The sequence must not stop halfway through a two-finger event, leaving a touch held.
    for (const auto& [id, isDown] : down) EXPECT_FALSE(isDown) << id;
    // These minimums keep the checks above from passing merely because the monkey made few
    // two-finger events. The seed is fixed, so the counts repeat from run to run.
    EXPECT_GT(overlaps, 50);
    EXPECT_GT(cancels, 10);
    EXPECT_GT(secondLeavesFirst, 10);
    // With 60 overlaps, for example, at most 49 may end with the second finger leaving first.
    EXPECT_LT(secondLeavesFirst, overlaps - 10);  // and the first leaves first as often
}

}  // namespace
}  // namespace host
