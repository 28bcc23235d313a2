// The window on a virtual X server, seen from outside as a person sees it: resized mid-game to a
// wide and a tall shape, the 3:2 frame keeps its shape in the middle with black bars around it
// (checked on a screenshot), a click on a bar does nothing, and a click at a button's centre still
// reaches that button (the notice's OK, then play, which opens the activity selection). And the
// window keeps its size and place for the next run, and is never smaller than 480 x 320.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "test_support/virtual_display.h"
#include "window/support/virtual_display.h"

namespace {

namespace fs = std::filesystem;
using window_test::Child;
using window_test::Screenshot;
using window_test::VirtualDisplay;
using window_test::readFile;
using window_test::kWindowTitle;


// The box of the pixels that are not the bars' black (x0, y0 inclusive; x1, y1 exclusive).
struct Box {
    int x0, y0, x1, y1;
};
Box painted(const Screenshot& shot) {
    Box b{shot.width, shot.height, 0, 0};
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            const uint32_t p = shot.at(x, y);
            if (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) <= 24) continue;
            b.x0 = std::min(b.x0, x), b.y0 = std::min(b.y0, y);
            b.x1 = std::max(b.x1, x + 1), b.y1 = std::max(b.y1, y + 1);
        }
    return b;
}

class WindowFit : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_display = new VirtualDisplay(1600, 1000); }
    static void TearDownTestSuite() {
        delete s_display;
        s_display = nullptr;
    }
    void SetUp() override {
        if (s_display->display().empty()) SLS_NO_WINDOW(s_display->whyNot());
        m_dir = fs::temp_directory_path() /
                ("sls-window-fit-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "data");
        std::ofstream(m_dir / "lsan.supp") << "leak:libdbus-1.so\nleak:libX11.so\n";
    }
    void TearDown() override {
        if (!m_dir.empty()) fs::remove_all(m_dir);
    }
    // The game in a window on the main menu for `seconds` of game time; the window's id.
    std::string start(Child& game, double seconds, const std::string& name) {
        game.start({std::string(SLS_BINARY_DIR) + "/host/sunny-lagoon", "--start", "main", "--data",
                    (m_dir / "data").string(), "--trace", (m_dir / (name + ".jsonl")).string(), "--record",
                    (m_dir / (name + ".txt")).string(), "--seconds", std::to_string(seconds)},
                   {"DISPLAY=" + s_display->display(), "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy",
                    "LSAN_OPTIONS=suppressions=" + (m_dir / "lsan.supp").string()},
                   (m_dir / (name + ".log")).string());
        const std::string id = s_display->waitForWindow(kWindowTitle, 40.0);
        VirtualDisplay::pause(1.5);  // shown at its first size, before anything changes it
        return id;
    }
    // Sets the window's size and waits until the server has it.
    void resize(const std::string& id, int w, int h) {
        s_display->xdotool("windowsize " + id + " " + std::to_string(w) + " " + std::to_string(h));
        for (int tries = 0; tries < 50; ++tries) {
            const std::vector<int> g = s_display->geometry(id);
            if (g[2] == w && g[3] == h) break;
            VirtualDisplay::pause(0.1);
        }
        VirtualDisplay::pause(0.8);  // a few frames drawn at the new size
    }
    void click(const std::string& id, int x, int y) {
        s_display->xdotool("mousemove --window " + id + " " + std::to_string(x) + " " + std::to_string(y) +
                           " mousedown 1");
        VirtualDisplay::pause(0.1);
        s_display->xdotool("mouseup 1");
    }
    // The touches the game received so far, as the recording of the run "fit" has them.
    std::vector<std::pair<float, float>> downs() {
        std::vector<std::pair<float, float>> found;
        std::istringstream lines(readFile(m_dir / "fit.txt"));
        for (std::string line; std::getline(lines, line);) {
            float x = 0, y = 0;
            int id = 0;
            if (std::sscanf(line.c_str(), "down %d %f %f", &id, &x, &y) == 3) found.emplace_back(x, y);
        }
        return found;
    }
    bool traceHas(const std::string& name, const std::string& text) { return readFile(m_dir / name).find(text) != std::string::npos; }

    static VirtualDisplay* s_display;
    fs::path m_dir;
};

VirtualDisplay* WindowFit::s_display = nullptr;

struct Shape {
    int width, height;
    Box frame;             // where the 960 x 640 design area must be drawn
    float buttonX, buttonY;  // the design centre of the button tapped at this size
};

TEST_F(WindowFit, FrameKeepsItsShapeCentredAndTapsReachTheirButtonsAcrossResizes) {
    Child game;
    const std::string id = start(game, 40.0, "fit");
    ASSERT_FALSE(id.empty()) << readFile(m_dir / "fit.log");
    VirtualDisplay::pause(1.0);  // the menu and its notice for grown-ups are up
    const Shape shapes[] = {
        {1200, 600, {150, 0, 1050, 600}, 480.0f, 180.0f},  // wide: the notice's OK
        {500, 700, {0, 183, 500, 516}, 355.0f, 222.0f},    // tall: play
    };
    for (const Shape& s : shapes) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        resize(id, s.width, s.height);
        // Everything drawn lies in the frame, and the frame is drawn to its edges: the game's
        // picture, whole, in the middle, with black bars beside it. (A loaded machine may take a
        // moment to draw the first frame at the new size.)
        Screenshot shot;
        Box b{};
        auto fits = [&] {
            return std::abs(b.x0 - s.frame.x0) <= 1 && std::abs(b.x1 - s.frame.x1) <= 1 &&
                   std::abs(b.y0 - s.frame.y0) <= 1 && std::abs(b.y1 - s.frame.y1) <= 1;
        };
        for (int tries = 0; tries < 50; ++tries) {
            shot = s_display->screenshot(id);
            if (shot.width == s.width && shot.height == s.height && (b = painted(shot), fits())) break;
            VirtualDisplay::pause(0.1);
        }
        ASSERT_EQ(shot.width, s.width);
        ASSERT_EQ(shot.height, s.height);
        EXPECT_NEAR(b.x0, s.frame.x0, 1);
        EXPECT_NEAR(b.x1, s.frame.x1, 1);
        EXPECT_NEAR(b.y0, s.frame.y0, 1);
        EXPECT_NEAR(b.y1, s.frame.y1, 1);
        EXPECT_NEAR(double(b.x1 - b.x0) / double(b.y1 - b.y0), 1.5, 0.01);
        EXPECT_NEAR(b.x0, s.width - b.x1, 1);   // centred across
        EXPECT_NEAR(b.y0, s.height - b.y1, 1);  // and down
        // A click on a bar is no touch at all.
        const bool wide = s.frame.x0 > 0;
        click(id, wide ? s.frame.x0 / 2 : s.width / 2, wide ? s.height / 2 : s.frame.y0 / 2);
        VirtualDisplay::pause(0.3);
        // The button's centre, through the frame's own scale.
        const double scale = double(s.frame.x1 - s.frame.x0) / 960.0;
        click(id, int(std::lround(s.frame.x0 + s.buttonX * scale)),
              int(std::lround(s.frame.y0 + (640.0 - s.buttonY) * scale)));
        // The tap is in (the recording writes each input as the game receives it) before the
        // window changes again.
        const size_t taps = size_t(&s - shapes) + 1;
        for (int tries = 0; tries < 200 && downs().size() < taps; ++tries) VirtualDisplay::pause(0.05);
        VirtualDisplay::pause(1.0);
    }
    for (int tries = 0; tries < 200 && !traceHas("fit.jsonl", "\"GamePlaySceneSelection\",\"phase\":\"created\""); ++tries)
        VirtualDisplay::pause(0.05);
    game.wait(0.0);  // the selection is open: the run has shown what it had to
    EXPECT_TRUE(traceHas("fit.jsonl", "\"GamePlaySceneSelection\",\"phase\":\"created\"")) << readFile(m_dir / "fit.log");
    // The game heard exactly the two button taps, each at its button's centre (to a design pixel).
    const std::vector<std::pair<float, float>> taps = downs();
    ASSERT_EQ(taps.size(), 2u) << readFile(m_dir / "fit.txt");
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_NEAR(taps[i].first, shapes[i].buttonX, 1.5);
        EXPECT_NEAR(taps[i].second, shapes[i].buttonY, 1.5);
    }
}

TEST_F(WindowFit, KeepsItsSizeAndPlaceForTheNextRunAndIsNeverTooSmall) {
    {
        Child game;
        const std::string id = start(game, 120.0, "first");
        ASSERT_FALSE(id.empty()) << readFile(m_dir / "first.log");
        resize(id, 300, 200);
        const std::vector<int> small = s_display->geometry(id);
        EXPECT_EQ(small[2], 480);
        EXPECT_EQ(small[3], 320);
        resize(id, 700, 500);
        s_display->xdotool("windowmove " + id + " 100 80");
        for (int tries = 0; tries < 100 && s_display->geometry(id) != std::vector<int>{100, 80, 700, 500}; ++tries)
            VirtualDisplay::pause(0.05);
        VirtualDisplay::pause(0.5);  // the program has seen the move
        // Ended as a desktop ends a program (SDL turns SIGTERM into a quit): it saves on the way out.
        game.terminate();
        ASSERT_EQ(game.wait(60.0), 0) << readFile(m_dir / "first.log");
    }
    // The program's own file, apart from the game's settings.
    const nlohmann::json kept = nlohmann::json::parse(readFile(m_dir / "data" / "window.json"), nullptr, false);
    ASSERT_TRUE(kept.is_object()) << readFile(m_dir / "data" / "window.json");
    EXPECT_EQ(kept.value("width", 0), 700);
    EXPECT_EQ(kept.value("height", 0), 500);
    EXPECT_EQ(readFile(m_dir / "data" / "settings.json").find("width"), std::string::npos);
    EXPECT_EQ(readFile(m_dir / "first.jsonl").find("window"), std::string::npos);  // nothing of it in the trace

    Child again;
    const std::string id = start(again, 3.0, "second");
    ASSERT_FALSE(id.empty()) << readFile(m_dir / "second.log");
    EXPECT_EQ(s_display->geometry(id), (std::vector<int>{100, 80, 700, 500}));
    EXPECT_EQ(again.wait(120.0), 0) << readFile(m_dir / "second.log");
}

}  // namespace
