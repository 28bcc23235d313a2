// The grown-up gate on its own: the right digits in order pass it, a wrong key, the way back and
// the back key close it, a touch elsewhere does nothing, and challenges are three different digits
// that follow from the seed. Its texts come from the language's file, English where that fails.
#include "host/grown_up_gate.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "engine/base/log.h"
#include "engine/files/file_utils.h"
#include "engine/math/rect.h"
#include "test_support/temp_folder.h"

namespace host {
namespace {

// The callback holds this object's address, so a GateRun must stay where it was built: a copy's
// gate would still report to the first one. The gate is also built before answers and destroyed
// after it, so the callback may run only between construction and destruction, as it does when a
// test presses keys.
struct GateRun {
    engine::RefPtr<GrownUpGate> gate = GrownUpGate::create(7, [this](const std::string& url, GrownUpGate::Result r) {
        answers.emplace_back(url, r);
    });
    std::vector<std::pair<std::string, GrownUpGate::Result>> answers;

    static engine::Vec2 centre(engine::Rect r) { return {r.midX(), r.midY()}; }
    // Sends only the start of a touch, at the middle of the key: the gate acts on the press and
    // needs no release.
    void press(int digit) { gate->touchBegan(centre(GrownUpGate::keyRect(digit))); }
};

TEST(GrownUpGate, TheDigitsInOrderPassIt) {
    GateRun run;
    run.gate->open("market://details?id=a.b");
    EXPECT_TRUE(run.gate->isVisible());
    const GrownUpGate::Challenge c = run.gate->challenge();
    // The seed is the 7 given to create, and the second argument counts openings from 0: this
    // first opening shows challenge 0 and the next one below shows challenge 1.
    EXPECT_EQ(c, GrownUpGate::challengeFor(7, 0));
    run.gate->touchBegan({480.0f, 500.0f});  // the title: nothing
    run.press(c[0]);
    run.press(c[1]);
    // Two, not three or zero: the touch on the title was neither counted as a digit nor taken as a
    // mistake. No answer may come before the third digit.
    EXPECT_EQ(run.gate->entered(), 2);
    EXPECT_TRUE(run.answers.empty());
    run.press(c[2]);
    EXPECT_FALSE(run.gate->isOpen());
    EXPECT_FALSE(run.gate->isVisible());
    ASSERT_EQ(run.answers.size(), 1u);
    EXPECT_EQ(run.answers[0], std::make_pair(std::string("market://details?id=a.b"), GrownUpGate::Result::Passed));
    // The next opening asks something new, from the start.
    run.gate->open("https://x.test/");
    EXPECT_EQ(run.gate->challenge(), GrownUpGate::challengeFor(7, 1));
    EXPECT_EQ(run.gate->entered(), 0);
}

enum class Way { WrongKey, BackButton, BackKey };

class GrownUpGateClose : public ::testing::TestWithParam<Way> {};

// Each way is tried after one right digit, so closing is checked halfway through a challenge and
// not only on a fresh one.
TEST_P(GrownUpGateClose, EveryWayBackCancels) {
    GateRun run;
    run.gate->open("market://details?id=a.b");
    const GrownUpGate::Challenge c = run.gate->challenge();
    run.press(c[0]);
    switch (GetParam()) {
        case Way::WrongKey: run.press(c[0]); break;  // the digits differ: the first again is wrong
        case Way::BackButton: run.gate->touchBegan(GateRun::centre(GrownUpGate::backRect())); break;
        case Way::BackKey: run.gate->backKey(); break;
    }
    EXPECT_FALSE(run.gate->isOpen());
    ASSERT_EQ(run.answers.size(), 1u);
    EXPECT_EQ(run.answers[0].second, GrownUpGate::Result::Cancelled);
    // This is the digit that would have been right next, so silence here shows that a closed gate
    // ignores its keys. The count must stay at one, since each opening gives a single answer.
    run.press(c[1]);  // closed: nothing more is heard
    EXPECT_EQ(run.answers.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Ways, GrownUpGateClose, ::testing::Values(Way::WrongKey, Way::BackButton, Way::BackKey),
                         [](const auto& info) -> std::string {
                             switch (info.param) {
                                 case Way::WrongKey: return "WrongKey";
                                 case Way::BackButton: return "BackButton";
                                 case Way::BackKey: return "BackKey";
                             }
                             // Control gets here only for a value outside the enumerators; the
                             // lambda has a declared return type and must return a string on every
                             // path.
                             return "Unknown";
                         });

// The file lookup and the log observer are shared by the whole process, so SetUp points both at
// this fixture and TearDown puts them back. Otherwise a later test would search a removed folder,
// or log into a destroyed warnings list.
class GrownUpGateTexts : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(m_folder.path() + "/gate");
        engine::FileUtils::getInstance().reset();
        // The temporary folder is the only search path, so the texts can come from no other
        // gate/lines.json than the one write() makes.
        engine::FileUtils::getInstance().setSearchPaths({m_folder.path()});
        engine::Log::setObserver([this](const engine::LogRecord& r) {
            if (r.level == engine::LogLevel::Warning) warnings.push_back(r.text);
        });
    }
    void TearDown() override {
        engine::Log::setObserver(nullptr);
        engine::FileUtils::getInstance().reset();
    }
    // The stream is a temporary that closes at the end of the statement, so the text is on file
    // before the next load. Each call replaces the former content.
    void write(const std::string& text) { std::ofstream(m_folder.path() + "/gate/lines.json") << text; }
    testing_support::TempFolder m_folder{"gate_texts_test"};
    std::vector<std::string> warnings;
};

TEST_F(GrownUpGateTexts, TheFilesTextsAreWrittenOnThePanel) {
    write(R"({"title": "Para adultos", "instruction": "Para salir, toca estos n\u00fameros en orden:",
              "back": "Volver al juego",
              "words": ["uno", "dos", "tres", "cuatro", "cinco", "seis", "siete", "ocho", "nueve"]})");
    const GrownUpGate::Texts texts = GrownUpGate::Texts::load();
    EXPECT_EQ(texts.title, "Para adultos");
    EXPECT_EQ(texts.instruction, "Para salir, toca estos n\xc3\xbameros en orden:");
    EXPECT_EQ(texts.back, "Volver al juego");
    // front() is evaluated only when the check fails, and then the list has an entry.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    engine::RefPtr<GrownUpGate> gate = GrownUpGate::create(7, nullptr, texts);
    gate->open("market://details?id=a.b");
    const GrownUpGate::Challenge c = gate->challenge();
    // Digits run from 1 to 9 and the words from index 0, hence the minus one. A challenge of 3, 1,
    // 9 would read "tres,  uno,  nueve", with two spaces after each comma.
    EXPECT_EQ(gate->words(), texts.words[size_t(c[0] - 1)] + ",  " + texts.words[size_t(c[1] - 1)] + ",  " +
                                 texts.words[size_t(c[2] - 1)]);
}

TEST_F(GrownUpGateTexts, WhatTheFileLacksStaysEnglishAndIsAWarning) {
    const GrownUpGate::Texts english;
    // Three separate faults: a title of the wrong type, no instruction, and two words where nine
    // are needed. The valid "back" is still taken, so one bad entry does not spoil the others.
    write(R"({"title": 7, "back": "Volver al juego", "words": ["uno", "dos"]})");
    GrownUpGate::Texts texts = GrownUpGate::Texts::load();
    EXPECT_EQ(texts.title, english.title);
    EXPECT_EQ(texts.instruction, english.instruction);
    EXPECT_EQ(texts.back, "Volver al juego");
    // The words are replaced as a whole or not at all: "uno" and "dos" are not mixed into the
    // English list.
    EXPECT_EQ(texts.words, english.words);
    EXPECT_EQ(warnings.size(), 3u);  // the title, the instruction, the words

    // An array, a cut-off object and an empty file are faults of the whole file, so each gives one
    // warning and not one for each text.
    for (const char* bad : {"[1, 2]", "{\"title\": ", ""}) {
        write(bad);
        warnings.clear();
        texts = GrownUpGate::Texts::load();
        EXPECT_EQ(texts.title, english.title) << bad;
        EXPECT_EQ(warnings.size(), 1u) << bad;
    }
    std::filesystem::remove(m_folder.path() + "/gate/lines.json");
    warnings.clear();
    EXPECT_EQ(GrownUpGate::Texts::load().words, english.words);
    // An assertion, because the next line reads the first warning and must not run on an empty
    // list.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("not found"), std::string::npos) << warnings[0];
}

TEST(GrownUpGate, ChallengesAreThreeDifferentDigitsFromTheSeed) {
    std::set<GrownUpGate::Challenge> seen;
    for (int n = 0; n < 50; ++n) {
        const GrownUpGate::Challenge c = GrownUpGate::challengeFor(3, n);
        EXPECT_EQ(std::set<int>(c.begin(), c.end()).size(), 3u);
        for (int d : c) EXPECT_TRUE(d >= 1 && d <= 9);
        seen.insert(c);
    }
    // There are 9 * 8 * 7 = 504 ordered challenges, so a few repeats among 50 are to be expected;
    // asking for 50 different ones would be too strict.
    EXPECT_GT(seen.size(), 40u);  // not one challenge over and over
    EXPECT_NE(GrownUpGate::challengeFor(3, 0), GrownUpGate::challengeFor(4, 0));
    // The keys lie side by side and apart from the way back.
    for (int d = 1; d < 9; ++d) EXPECT_LT(GrownUpGate::keyRect(d).maxX(), GrownUpGate::keyRect(d + 1).minX());
    EXPECT_FALSE(GrownUpGate::keyRect(5).intersectsRect(GrownUpGate::backRect()));
}

}  // namespace
}  // namespace host
