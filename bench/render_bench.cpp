// Drawing figures (release build; figures only, nothing is asserted):
// - the draw overhead of a frame drawn through the node tree against a plain loop issuing the same
//   draws by hand (goal: ratio at most 1.2), both headless at 960 × 640: the hand loop draws the
//   decoded pixels with the drawing code the headless frame uses (AffineBlitter, placed as SDL
//   places copies; the emitters' own particles as quads), so the ratio is the node tree's own
//   cost. The two frames must agree within the tolerance below, checked before timing. The ratio
//   printed is that of the medians over the repetitions;
// - simulated frames per wall second when nothing asks for pixels (goal: at least 5,000);
// - the time to decode the scene's images.
// The scene: 400 sprites of 64 × 64 images (three quarters axis-aligned, a quarter rotated or scaled,
// some faded or tinted) and two emitters of 150 particles.
#include <benchmark/benchmark.h>
#include <SDL.h>
#include <SDL_image.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/director/director.h"
#include "engine/files/file_utils.h"
#include "engine/node/scene.h"
#include "engine/render/affine_blitter.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_cache.h"

using namespace engine;

namespace {
constexpr int kImages = 8;
constexpr int kSprites = 400;
constexpr int kParticlesPerEmitter = 150;
// The tolerance: every pixel within 2 levels per channel, except at most 0.1 % of them: edge pixels
// of turned copies, which land a pixel apart when the engine's angle (taken from the node's float
// transform) differs from the hand loop's in the last digits.
constexpr int kPixelTolerance = 2;
constexpr size_t kEdgePixelsPerMillion = 1000;
constexpr int kRepetitions = 9;

std::string imageName(int i) { return "img" + std::to_string(i) + ".png"; }

// One sprite's draw as a developer would issue it by hand.
struct HandDraw {
    int image;
    SDL_FRect dst;
    double angle;
    Color4B color;
};

struct World {
    std::string dir;
    std::unique_ptr<Renderer> renderer;
    RefPtr<Scene> scene;
    std::vector<HandDraw> draws;
    std::vector<RefPtr<ParticleSystem>> emitters;

    World() {
        char pattern[] = "/tmp/render_bench_XXXXXX";
        dir = std::string(mkdtemp(pattern)) + "/";
        for (int i = 0; i < kImages; ++i) {
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
            SDL_FillRect(s, nullptr, 0);
            SDL_Rect body{4, 4, 56, 56};  // an opaque body with a transparent border, as cut-out art has
            SDL_FillRect(s, &body, SDL_MapRGBA(s->format, Uint8(40 * i), Uint8(255 - 30 * i), 128, 255));
            IMG_SavePNG(s, (dir + imageName(i)).c_str());
            SDL_FreeSurface(s);
        }
        SDL_Surface* dot = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(dot, nullptr, SDL_MapRGBA(dot->format, 255, 255, 255, 200));
        IMG_SavePNG(dot, (dir + "dot.png").c_str());
        SDL_FreeSurface(dot);
        std::ofstream(dir + "fx.plist")
            << "<plist><dict><key>maxParticles</key><real>150</real><key>particleLifespan</key><real>1.5</real>"
               "<key>particleLifespanVariance</key><real>0.3</real><key>duration</key><real>-1</real>"
               "<key>angle</key><real>90</real><key>angleVariance</key><real>180</real><key>speed</key>"
               "<real>80</real><key>speedVariance</key><real>20</real><key>gravityy</key><real>-40</real>"
               "<key>startParticleSize</key><real>24</real><key>finishParticleSize</key><real>8</real>"
               "<key>startColorRed</key><real>1</real><key>startColorGreen</key><real>0.8</real>"
               "<key>startColorBlue</key><real>0.2</real><key>startColorAlpha</key><real>1</real>"
               "<key>finishColorAlpha</key><real>0</real><key>blendFuncSource</key><integer>770</integer>"
               "<key>blendFuncDestination</key><integer>1</integer>"
               "<key>textureFileName</key><string>dot.png</string></dict></plist>";

        Director& director = Director::getInstance();
        director.getView().setDesignResolutionSize(960.0f, 640.0f, ResolutionPolicy::ExactFit);
        FileUtils::getInstance().addSearchPath(dir);
        renderer = Renderer::createHeadless(960, 640);
        renderer->attach(director);
        scene = Scene::create();
        uint32_t seed = 12345;
        auto next = [&seed](uint32_t n) {
            seed = seed * 1664525u + 1013904223u;
            return (seed >> 8) % n;
        };
        for (int i = 0; i < kSprites; ++i) {
            const int image = int(next(kImages));
            RefPtr<Sprite> s = Sprite::create(imageName(image));
            const float x = float(next(960)), y = float(next(640));
            s->setPosition(x, y);
            HandDraw d{image, {x - 32.0f, 640.0f - y - 32.0f, 64.0f, 64.0f}, 0.0, {255, 255, 255, 255}};
            if (i % 4 == 3) {  // a quarter rotated or scaled
                const float angle = float(next(360));
                const float scale = 0.6f + 0.1f * float(next(8));
                s->setRotation(angle);
                s->setScale(scale);
                d.angle = angle;
                d.dst = {x - 32.0f * scale, 640.0f - y - 32.0f * scale, 64.0f * scale, 64.0f * scale};
            }
            if (i % 5 == 0) {
                s->setOpacity(160);
                d.color.a = 160;
            }
            if (i % 7 == 0) {
                s->setColor({255, 200, 120});
                d.color.r = 255, d.color.g = 200, d.color.b = 120;
            }
            scene->addChild(s);
            draws.push_back(d);
        }
        for (Vec2 at : {Vec2{300, 200}, Vec2{660, 420}}) {
            RefPtr<ParticleSystem> p = ParticleSystem::create("fx.plist");
            p->setPosition(at);
            scene->addChild(p, 10);
            emitters.push_back(p);
        }
        director.runWithScene(scene);
        for (int i = 0; i < 240; ++i) director.mainLoop(1.0f / 60.0f);  // emitters reach their steady count
    }
    ~World() {
        Director::getInstance().reset();
        scene = nullptr;
        emitters.clear();
        TextureCache::getInstance().removeAllTextures();
        renderer.reset();
        std::filesystem::remove_all(dir);
    }
};

World& world() {
    static World w;
    return w;
}

void BM_NodeTreeFrame(benchmark::State& state) {
    World& w = world();
    for (auto _ : state) w.renderer->renderFrame();
    state.counters["commands"] = double(w.renderer->getLastCommandCount());
    state.counters["particles"] = double(w.emitters[0]->getParticleCount() + w.emitters[1]->getParticleCount());
}
BENCHMARK(BM_NodeTreeFrame)->Unit(benchmark::kMicrosecond)->MinTime(0.5)->Repetitions(kRepetitions);

// The same frame issued by hand into a frame of its own: copies (unscaled on SDL's whole pixel,
// turned and scaled about their centre) of the decoded images, and each emitter's particles (as
// the emitters hold them now: frames are timed without stepping the emitters) as additive quads.
struct HandDrawer {
    SDL_Surface* target = nullptr;
    std::vector<SDL_Surface*> images;
    SDL_Surface* dot = nullptr;
    std::vector<std::vector<Renderer::ColoredQuad>> particles;  // per emitter, in scene space

    explicit HandDrawer(World& w) {
        target = SDL_CreateRGBSurfaceWithFormat(0, 960, 640, 32, SDL_PIXELFORMAT_ARGB8888);
        auto load = [&](const std::string& file) {
            SDL_Surface* loaded = IMG_Load(file.c_str());
            SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(loaded);
            return argb;
        };
        for (int i = 0; i < kImages; ++i) images.push_back(load(w.dir + imageName(i)));
        dot = load(w.dir + "dot.png");
        for (const auto& e : w.emitters) {
            particles.emplace_back();
            e->collectQuads(255, Color3B::white(), particles.back());
        }
    }
    ~HandDrawer() {
        for (SDL_Surface* s : images) SDL_FreeSurface(s);
        SDL_FreeSurface(dot);
        SDL_FreeSurface(target);
    }
    static AffineBlitter::Texels texels(const SDL_Surface* s) {
        return {static_cast<const uint32_t*>(s->pixels), s->w, s->h, s->pitch};
    }
    void frame(const World& w) {
        SDL_FillRect(target, nullptr, 0xFF000000u);
        const AffineBlitter::Frame f{static_cast<uint32_t*>(target->pixels), 960, 640, target->pitch};
        for (const HandDraw& d : w.draws) {
            AffineBlitter::Quad q;
            const double r = d.angle * 3.14159265358979323846 / 180.0, cs = std::cos(r), sn = std::sin(r);
            double cx = d.dst.x + 0.5 * d.dst.w, cy = d.dst.y + 0.5 * d.dst.h;
            if (d.angle == 0.0 && d.dst.w == 64.0f)  // unscaled: on the whole pixel of its corner
                cx = double(int(d.dst.x)) + 32.0, cy = double(int(d.dst.y)) + 32.0;
            auto at = [&](double dx, double dy) {
                return AffineBlitter::Point{float(cx + dx * cs - dy * sn), float(cy + dx * sn + dy * cs)};
            };
            const double h = 0.5 * d.dst.w;
            q.corner[0] = at(-h, -h), q.corner[1] = at(h, -h), q.corner[2] = at(-h, h);
            q.texel[0] = {0.0f, 0.0f}, q.texel[1] = {64.0f, 0.0f}, q.texel[2] = {0.0f, 64.0f};
            AffineBlitter::draw(f, texels(images[size_t(d.image)]), q, d.color, BlendMode::Normal);
        }
        for (const auto& quads : particles)
            for (const Renderer::ColoredQuad& p : quads) {
                AffineBlitter::Quad q;
                for (int k = 0; k < 3; ++k) q.corner[k] = {p.corners[k].x, 640.0f - p.corners[k].y};
                q.texel[0] = {0.0f, 16.0f}, q.texel[1] = {16.0f, 16.0f}, q.texel[2] = {0.0f, 0.0f};
                AffineBlitter::draw(f, texels(dot), q, p.color, BlendMode::Additive);
            }
    }
};

// The two frames, channel by channel: the largest difference and how many pixels differ at all.
void compareFrames(World& w) {
    HandDrawer hand(w);
    hand.frame(w);
    w.renderer->renderFrame();
    int worst = 0;
    size_t differing = 0;
    for (int y = 0; y < 640; ++y) {
        for (int x = 0; x < 960; ++x) {
            const Color4B ours = w.renderer->readPixel(x, y);
            const uint32_t p = *reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(hand.target->pixels) +
                                                                  size_t(y) * size_t(hand.target->pitch) + size_t(x) * 4u);
            const int d = std::max({std::abs(int(ours.r) - int((p >> 16) & 0xff)), std::abs(int(ours.g) - int((p >> 8) & 0xff)),
                                    std::abs(int(ours.b) - int(p & 0xff))});
            worst = std::max(worst, d);
            if (d > kPixelTolerance) ++differing;
        }
    }
    const size_t allowed = size_t(960 * 640) * kEdgePixelsPerMillion / 1000000;
    std::printf("same pixels: %s (%zu of %d pixels differ by more than %d levels, at most %zu may; largest "
                "difference %d levels)\n",
                differing <= allowed ? "yes" : "NO", differing, 960 * 640, kPixelTolerance, allowed, worst);
}

void BM_HandWrittenFrame(benchmark::State& state) {
    World& w = world();
    HandDrawer hand(w);
    for (auto _ : state) hand.frame(w);
}
BENCHMARK(BM_HandWrittenFrame)->Unit(benchmark::kMicrosecond)->MinTime(0.5)->Repetitions(kRepetitions);

// Frames of the scene (actions, schedules, particles) with nothing asking for pixels.
void BM_HeadlessSimulatedFrames(benchmark::State& state) {
    world();
    Director& director = Director::getInstance();
    for (auto _ : state) director.mainLoop(1.0f / 60.0f);
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_HeadlessSimulatedFrames);

void BM_DecodeSceneImages(benchmark::State& state) {
    world();
    for (auto _ : state) {
        for (int i = 0; i < kImages; ++i) benchmark::DoNotOptimize(Texture::createFromFile(imageName(i)));
        benchmark::DoNotOptimize(Texture::createFromFile("dot.png"));
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * (kImages + 1));
}
BENCHMARK(BM_DecodeSceneImages)->Unit(benchmark::kMicrosecond);

// Keeps each repetition's time per frame, to print min / median / max and the ratio of medians.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration) m_times[run.run_name.function_name].push_back(run.GetAdjustedRealTime());
        ConsoleReporter::ReportRuns(runs);
    }
    // min, median, max; zeros when the benchmark did not run.
    std::array<double, 3> figures(const std::string& name) {
        std::vector<double>& t = m_times[name];
        if (t.empty()) return {0.0, 0.0, 0.0};
        std::sort(t.begin(), t.end());
        const size_t n = t.size();
        return {t.front(), n % 2 ? t[n / 2] : 0.5 * (t[n / 2 - 1] + t[n / 2]), t.back()};
    }
    std::map<std::string, std::vector<double>> m_times;
};
}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    compareFrames(world());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto ours = reporter.figures("BM_NodeTreeFrame"), hand = reporter.figures("BM_HandWrittenFrame");
    if (ours[1] > 0.0 && hand[1] > 0.0) {
        std::printf("node tree frame %.1f / %.1f / %.1f us, hand-written frame %.1f / %.1f / %.1f us "
                    "(min / median / max)\n",
                    ours[0], ours[1], ours[2], hand[0], hand[1], hand[2]);
        std::printf("draw overhead: ratio of medians %.2f (goal <= 1.2)\n", ours[1] / hand[1]);
    }
    benchmark::Shutdown();
    return 0;
}
