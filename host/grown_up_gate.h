// GrownUpGate: the desktop platform's grown-up check, shown over the game before a link leaves it.
// Three digits are written out as words ("seven, two, nine"); a grown-up taps them in order on a
// row of numbered keys. A pre-reader cannot read the words, and random tapping fails: a wrong key
// closes the gate. "Back to the game" and the back key close it too. While it is open the program
// gives it every touch that begins and every key; the game hears none of them.
// The gate draws itself (a node set as the renderer's overlay, design coordinates); it runs no
// actions and keeps no clock. Its texts are in the game's language: the asset generator writes
// them for every language (Texts::load), the built-in English ones stand in for what is missing. Its answer goes to the program, which traces it and tells the link
// opener (engine::UrlOpener::answerGate).
// Depends on: engine/node, engine/render (Renderer, Label), engine/director (window size),
// engine/files (the texts' file), nlohmann-json.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <random>
#include <string>

#include "engine/math/rect.h"
#include "engine/node/node.h"

namespace engine {
class Label;
}

namespace host {

class GrownUpGate : public engine::Node {
public:
    static constexpr int kDigits = 3;
    using Challenge = std::array<int, kDigits>;  // digits 1 to 9, all different
    enum class Result { Passed, Cancelled };
    using Answer = std::function<void(const std::string& url, Result result)>;

    // What the gate says: its title, the instruction, the way back and the digits 1 to 9 as words.
    struct Texts {
        static constexpr const char* kFile = "gate/lines.json";  // in misc/, and in each language's
        std::string title = "For grown-ups";
        std::string instruction = "To leave the game, tap these numbers in order:";
        std::string back = "Back to the game";
        std::array<std::string, 9> words = {"one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};
        // The file's texts (looked up as any asset, so in the game's language first): a JSON object
        // with "title", "instruction", "back" (strings) and "words" (nine strings). A missing or bad
        // file, or member, is a warning in the log and keeps the English text.
        static Texts load(const std::string& file = kFile);
    };

    // The same seed gives the same challenges in the same order (scripted runs use a fixed one).
    static engine::RefPtr<GrownUpGate> create(uint32_t seed, Answer answer);  // in English
    static engine::RefPtr<GrownUpGate> create(uint32_t seed, Answer answer, Texts texts);
    // The n-th challenge (from 0) of a gate made with this seed.
    static Challenge challengeFor(uint32_t seed, int n);
    // Where things are, in design pixels: the key of a digit (1 to 9) and the way back.
    static engine::Rect keyRect(int digit);
    static engine::Rect backRect();

    // Shows the gate for the link with a new challenge.
    void open(const std::string& url);
    bool isOpen() const { return m_open; }
    const Challenge& challenge() const { return m_challenge; }
    int entered() const { return m_entered; }
    // The challenge as written on the panel ("nine,  three,  one").
    const std::string& words() const;
    // A finger that went down while the gate is open, in design pixels.
    void touchBegan(engine::Vec2 point);
    // The back key (Escape) released while the gate is open: back to the game.
    void backKey();

    const char* getTypeName() const override { return "GrownUpGate"; }
    void draw(engine::Renderer& renderer, const engine::DrawContext& context) override;

private:
    GrownUpGate(uint32_t seed, Answer answer, Texts texts);
    static Challenge nextChallenge(std::minstd_rand& random);
    engine::Label* addLabel(const std::string& text, float size, engine::Vec2 at);
    void close(Result result);

    std::minstd_rand m_random;
    Answer m_answer;
    Texts m_texts;
    bool m_open = false;
    std::string m_url;
    Challenge m_challenge{};
    int m_entered = 0;  // digits tapped right so far
    engine::Label* m_words = nullptr;
};

}  // namespace host
