// Particle emitters: emission while active, dying out once stopped, a finite duration, particles
// staying where they were emitted, and the embedded image in its plain and compressed forms.
#include "engine/render/particle_system.h"

#include <zlib.h>

#include "render_fixture.h"

namespace engine::testing {
namespace {

// Drives particle emitters built from generated plist files, stepping the director in sixtieths of
// a second and then checking particle counts, drawn pixels or collected quads. particleFile writes
// the XML, emitter puts a system using it into the scene, and run advances time. The
// embedded-image tests take a PNG's bytes, compress them when the parameter asks for it, and put
// them into the plist through base64. The expected counts rest on a limit of 50 particles that
// live one second each.
std::string base64(const std::string& bytes) {
    static const char* const kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    // Writing the test as i + 2 < size avoids a subtraction that would wrap round for inputs
    // shorter than two bytes. The three bytes of "Man" become the four symbols "TWFu".
    for (; i + 2 < bytes.size(); i += 3) {
        // The uint8_t casts matter where char is signed: a byte of 0x80 or more would otherwise
        // sign-extend and set the bits of its neighbours.
        uint32_t v = uint32_t(uint8_t(bytes[i])) << 16 | uint32_t(uint8_t(bytes[i + 1])) << 8 | uint8_t(bytes[i + 2]);
        for (int s = 18; s >= 0; s -= 6) out.push_back(kAlphabet[(v >> s) & 63u]);
    }
    // One or two bytes are left over, and padding fills the group to four symbols: "M" gives
    // "TQ==" and "Ma" gives "TWE=".
    if (i < bytes.size()) {
        uint32_t v = uint32_t(uint8_t(bytes[i])) << 16 | (i + 1 < bytes.size() ? uint32_t(uint8_t(bytes[i + 1])) << 8 : 0u);
        out.push_back(kAlphabet[(v >> 18) & 63u]);
        out.push_back(kAlphabet[(v >> 12) & 63u]);
        out.push_back(i + 1 < bytes.size() ? kAlphabet[(v >> 6) & 63u] : '=');
        out.push_back('=');
    }
    return out;
}

// windowBits 15: zlib header; 31: gzip header.
std::string compress(const std::string& in, int windowBits) {
    // Zeroed, so the allocator fields are null and zlib uses its own allocator.
    z_stream zs{};
    deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    // The bound is asked for after deflateInit2, so it takes the chosen wrapper into account. The
    // buffer then holds the whole stream, and one deflate call with Z_FINISH is enough.
    std::string out(deflateBound(&zs, uLong(in.size())) + 32, '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    zs.avail_in = uInt(in.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = uInt(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

class ParticleSystemTest : public RenderFixture {
protected:
    // A white square particle of 20 px that does not move, 50 at most, living `life` seconds.
    std::string particleFile(const std::string& texture, double duration = -1.0, double life = 1.0) {
        // std::to_string writes six decimals, so 50 becomes "50.000000". The out-of-range test
        // searches for that exact text, so another number format here would break it.
        auto real = [](const char* key, double v) {
            return std::string("<key>") + key + "</key><real>" + std::to_string(v) + "</real>";
        };
        return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>" + real("maxParticles", 50) +
               real("particleLifespan", life) + real("duration", duration) + real("startParticleSize", 20) +
               real("finishParticleSize", 20) + real("speed", 0) + "<key>emitterType</key><integer>0</integer>" +
               real("startColorRed", 1) + real("startColorGreen", 1) + real("startColorBlue", 1) +
               real("startColorAlpha", 1) + real("finishColorRed", 1) + real("finishColorGreen", 1) +
               real("finishColorBlue", 1) + real("finishColorAlpha", 1) +
               "<key>blendFuncSource</key><integer>770</integer><key>blendFuncDestination</key><integer>771</integer>" +
               texture + "</dict></plist>";
    }
    RefPtr<ParticleSystem> emitter(double duration = -1.0) {
        writeSolidPng("dot.png", 8, 8, kWhite);
        writeFile("fx.plist", particleFile("<key>textureFileName</key><string>dot.png</string>", duration));
        RefPtr<ParticleSystem> p = ParticleSystem::create("fx.plist");
        p->setPosition(480, 320);
        m_scene->addChild(p);
        return p;
    }
    void run(float seconds) {
        // Adding a half rounds to the nearest frame: 0.7 * 60 may land just under 42 in float, and
        // plain truncation would then run 41 frames.
        for (int i = 0; i < int(seconds * 60.0f + 0.5f); ++i) Director::getInstance().mainLoop(1.0f / 60.0f);
    }
};

TEST_F(ParticleSystemTest, AStartedEmitterEmitsAndAStoppedOneDiesOut) {
    auto p = emitter();
    ASSERT_NE(p->getTexture(), nullptr);
    // 50 particles over a lifespan of one second make 50 births a second.
    EXPECT_FLOAT_EQ(p->getEmissionRate(), 50.0f);
    run(0.5f);
    EXPECT_TRUE(p->isActive());
    // Half a second at that rate gives about 25 particles, well inside both bounds.
    EXPECT_GT(p->getParticleCount(), 15u);
    EXPECT_LE(p->getParticleCount(), 50u);
    render();
    EXPECT_TRUE(near(at(480, 320), kWhite));
    p->stopSystem();
    const size_t live = p->getParticleCount();
    // At the stop the ages run from 0 to about 0.5 s. After 0.7 s more, those older than about 0.3
    // s at the stop are gone and the younger ones remain.
    run(0.7f);  // the oldest have lived their second; none is born
    EXPECT_FALSE(p->isActive());
    EXPECT_LT(p->getParticleCount(), live);
    EXPECT_GT(p->getParticleCount(), 0u);
    // This makes 1.2 s since the stop, longer than any particle lives.
    run(0.5f);
    EXPECT_EQ(p->getParticleCount(), 0u);
    render();
    EXPECT_TRUE(near(at(480, 320), kBlack));
    p->resetSystem();
    run(0.2f);
    EXPECT_TRUE(p->isActive());
    EXPECT_GT(p->getParticleCount(), 0u);
}

TEST_F(ParticleSystemTest, AFiniteDurationStopsEmission) {
    auto p = emitter(0.5);
    // Long enough to pass the duration of 0.5 s, yet shorter than the one-second lifespan, so the
    // emitted particles are still there.
    run(0.6f);
    EXPECT_FALSE(p->isActive());
    EXPECT_GT(p->getParticleCount(), 0u);
}

TEST_F(ParticleSystemTest, ParticlesStayWhereTheyWereEmitted) {
    auto p = emitter();
    // Moved before the first step, so no particle is born at the position emitter() gave it.
    p->setPosition(100, 100);
    run(0.2f);
    p->stopSystem();
    // The emitter moves only after it has stopped, so nothing can be born at the new place; white
    // there would mean that live particles had followed it.
    p->setPosition(800, 500);
    render();
    EXPECT_TRUE(near(at(100, 100), kWhite));
    EXPECT_TRUE(near(at(800, 500), kBlack));
}

TEST_F(ParticleSystemTest, RunsRepeatWithTheSameSeedAndDifferWithAnother) {
    // Particles born anywhere within 200 x 150 of the emitter: where each one is comes from the seed.
    writeSolidPng("dot.png", 8, 8, kWhite);
    writeFile("spread.plist", particleFile("<key>textureFileName</key><string>dot.png</string>"
                                           "<key>sourcePositionVariancex</key><real>200</real>"
                                           "<key>sourcePositionVariancey</key><real>150</real>"));
    auto corners = [&](uint64_t seed) {
        RefPtr<ParticleSystem> p = ParticleSystem::create("spread.plist");
        p->setPosition(480, 320);
        // The seed is set before the first step, so every birth in the run draws from it.
        p->setRandomSeed(seed);
        m_scene->addChild(p);
        run(0.5f);
        std::vector<Renderer::ColoredQuad> quads;
        p->collectQuads(255, Color3B::white(), quads);
        // Taken out of the scene so that the next call steps its own emitter alone.
        p->removeFromParent();
        std::vector<float> xy;
        for (const auto& q : quads) xy.insert(xy.end(), {q.corners[0].x, q.corners[0].y});
        return xy;
    };
    const std::vector<float> first = corners(42);
    // Each quad adds two floats, so this asks for more than 10 particles and keeps the comparisons
    // below from passing on empty lists.
    ASSERT_GT(first.size(), 20u);
    EXPECT_EQ(corners(42), first);
    EXPECT_NE(corners(43), first);
}

class EmbeddedImageTest : public ParticleSystemTest, public ::testing::WithParamInterface<int> {};

TEST_P(EmbeddedImageTest, TheEmbeddedImageIsDecoded) {
    writeSolidPng("img.png", 6, 4, kWhite);
    std::string png = FileUtils::getInstance().getDataFromFile("img.png").bytes;
    // With the file deleted and gone.png never written, the texture can only come from the
    // embedded data.
    std::remove((m_dir + "img.png").c_str());
    const std::string data = GetParam() == 0 ? png : compress(png, GetParam());
    writeFile("e.plist", particleFile("<key>textureFileName</key><string>gone.png</string>"
                                      "<key>textureImageData</key><string>" + base64(data) + "</string>"));
    auto p = ParticleSystem::create("e.plist");
    ASSERT_NE(p->getTexture(), nullptr);
    EXPECT_EQ(p->getTexture()->getPixelsWide(), 6);
    EXPECT_EQ(p->getTexture()->getPixelsHigh(), 4);
}

INSTANTIATE_TEST_SUITE_P(Forms, EmbeddedImageTest, ::testing::Values(0, 15, 31),
                         [](const auto& info) -> std::string {
                             return info.param == 0 ? "Plain" : info.param == 15 ? "Zlib" : "Gzip";
                         });

}  // namespace
}  // namespace engine::testing

namespace engine::testing {
namespace {

// Numbers out of range for what they set are held at its ends, never cast as they stand (the
// sanitizer build checks float-to-integer casts).
TEST_F(ParticleSystemTest, NumbersOutOfRangeAreHeldAtTheEndsOfTheirType) {
    writeSolidPng("dot.png", 8, 8, kWhite);
    std::string file = particleFile("<key>textureFileName</key><string>dot.png</string>");
    // If the searched text is missing, find returns npos and std::string::replace throws, so a
    // change in particleFile's output cannot quietly leave a value unreplaced.
    auto replace = [&](const std::string& from, const std::string& to) { file.replace(file.find(from), from.size(), to); };
    replace("<key>maxParticles</key><real>50.000000</real>", "<key>maxParticles</key><real>1e300</real>");
    replace("<key>blendFuncSource</key><integer>770</integer>", "<key>blendFuncSource</key><real>-1e40</real>");
    replace("<key>blendFuncDestination</key><integer>771</integer>",
            "<key>blendFuncDestination</key><real>9e18</real>");
    replace("<key>speed</key><real>0.000000</real>", "<key>speed</key><real>1e300</real>");
    writeFile("big.plist", file);
    RefPtr<ParticleSystem> p = ParticleSystem::create("big.plist");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->getTotalParticles(), ParticleSystem::kMaxParticles);
    EXPECT_EQ(p->getBlendMode(), BlendMode::Normal);
    m_scene->addChild(p);
    // Nothing is asserted afterwards: the steps are there to put the huge speed through the
    // particle update.
    run(0.2f);
}

}  // namespace
}  // namespace engine::testing
