// Drawing figures (release build; figures only, nothing is asserted):
// - the draw overhead of a frame drawn through the node tree against a plain SDL loop issuing the
//   same draws by hand (goal: ratio at most 1.2), both headless at 960 × 640;
// - simulated frames per wall second when nothing asks for pixels (goal: at least 5,000);
// - the time to decode the scene's images.
// The scene: 400 sprites of 64 × 64 images (three quarters axis-aligned, a quarter rotated or scaled,
// some faded or tinted) and two emitters of 150 particles.
#include <benchmark/benchmark.h>
#include <SDL.h>
#include <SDL_image.h>
#include <stdlib.h>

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
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_cache.h"

using namespace engine;

namespace {
constexpr int kImages = 8;
constexpr int kSprites = 400;
constexpr int kParticlesPerEmitter = 150;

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
BENCHMARK(BM_NodeTreeFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The same frame issued by hand on a software renderer of its own: copies, rotated copies and one
// copy per particle (a fixed set at the emitters' steady count).
void BM_HandWrittenSdlFrame(benchmark::State& state) {
    World& w = world();
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 960, 640, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
    std::vector<SDL_Texture*> textures;
    for (int i = 0; i < kImages; ++i) {
        SDL_Surface* loaded = IMG_Load((w.dir + imageName(i)).c_str());
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        textures.push_back(SDL_CreateTextureFromSurface(r, argb));
        SDL_SetTextureBlendMode(textures.back(), SDL_BLENDMODE_BLEND);
        SDL_FreeSurface(loaded);
        SDL_FreeSurface(argb);
    }
    SDL_Surface* dotSurface = IMG_Load((w.dir + "dot.png").c_str());
    SDL_Texture* dot = SDL_CreateTextureFromSurface(r, dotSurface);
    SDL_FreeSurface(dotSurface);
    SDL_SetTextureBlendMode(dot, SDL_BLENDMODE_ADD);
    std::vector<SDL_FRect> particles;
    uint32_t seed = 99;
    for (int i = 0; i < 2 * kParticlesPerEmitter; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const float size = 8.0f + float((seed >> 8) % 16);
        particles.push_back({float(200 + (seed >> 12) % 560), float(120 + (seed >> 4) % 400), size, size});
    }
    for (auto _ : state) {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        for (const HandDraw& d : w.draws) {
            SDL_Texture* t = textures[size_t(d.image)];
            SDL_SetTextureColorMod(t, d.color.r, d.color.g, d.color.b);
            SDL_SetTextureAlphaMod(t, d.color.a);
            if (d.angle == 0.0) SDL_RenderCopyF(r, t, nullptr, &d.dst);
            else SDL_RenderCopyExF(r, t, nullptr, &d.dst, d.angle, nullptr, SDL_FLIP_NONE);
        }
        for (const SDL_FRect& p : particles) {
            SDL_SetTextureColorMod(dot, 255, 204, 51);
            SDL_SetTextureAlphaMod(dot, 128);
            SDL_RenderCopyF(r, dot, nullptr, &p);
        }
        SDL_RenderFlush(r);
    }
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(target);
}
BENCHMARK(BM_HandWrittenSdlFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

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

// Keeps the per-iteration times to print the overhead ratio at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const std::string name = run.benchmark_name();
            m_times[name.substr(0, name.find('/'))] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> m_times;
};
}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double ours = reporter.m_times["BM_NodeTreeFrame"], hand = reporter.m_times["BM_HandWrittenSdlFrame"];
    if (ours > 0.0 && hand > 0.0)
        std::printf("draw overhead: node tree %.1f us, hand-written SDL %.1f us per frame, ratio %.2f (goal <= 1.2)\n",
                    ours, hand, ours / hand);
    benchmark::Shutdown();
    return 0;
}
