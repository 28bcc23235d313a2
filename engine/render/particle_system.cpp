// ParticleSystem: file reading (with the embedded image: base64, optionally gzip or zlib
// compressed), emission, the per-frame step and the quads drawn.
#include "engine/render/particle_system.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/log.h"
#include "engine/files/file_utils.h"
#include "engine/math/angles.h"
#include "engine/node/draw_context.h"
#include "engine/render/plist.h"
#include "engine/render/renderer.h"
#include "engine/render/texture_cache.h"

namespace engine {
namespace {
// Both caps bound memory before an image exists: the first goes to the file read in load(), the
// second stops inflateBytes() when a small stream unpacks to far more than its own size.
constexpr size_t kMaxParticleFileBytes = 4u * 1024u * 1024u;
constexpr size_t kMaxInflatedBytes = 16u * 1024u * 1024u;
constexpr uint64_t kBaseSeed = 0x5eed5a17c0ffee01ull;
constexpr float kDegToRad = kDegreesToRadians;
// Incremented before use, so the first emitter gets 1. Multiplying by an odd constant and xoring
// are both reversible on 64 bits, so two emitters with different numbers never start from the same
// seed.
uint64_t g_emittersMade = 0;

// GL blend factors as the files write them.
constexpr int kGlOne = 1;
constexpr int kGlSrcAlpha = 770;

// Each letter adds six bits to the buffer, and a byte leaves as soon as eight are waiting. For
// "TWFu", T (19) and W (22) make 1238 in 12 bits; 1238 >> 4 is 77, 'M', and four bits wait for the
// next letter. Old bits shifted out of the top of the buffer have been written already. Both the
// standard and the URL-safe alphabet are read.
std::string decodeBase64(const std::string& text) {
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+' || c == '-') return 62;
        if (c == '/' || c == '_') return 63;
        return -1;
    };
    std::string out;
    out.reserve(text.size() * 3 / 4);
    uint32_t buffer = 0;
    int bits = 0;
    for (char c : text) {
        // Padding ends the data; the two or four bits left over at that point are not a byte and
        // are dropped.
        if (c == '=') break;
        const int v = value(c);
        if (v < 0) continue;  // line breaks and blanks inside <data>
        buffer = (buffer << 6) | uint32_t(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(char((buffer >> bits) & 0xffu));
        }
    }
    return out;
}

// gzip or zlib stream to bytes; empty on error or beyond the cap.
std::string inflateBytes(const std::string& in) {
    z_stream zs{};
    if (inflateInit2(&zs, 32 + MAX_WBITS) != Z_OK) return {};  // 32: either header
    // zlib declares its input pointer non-const by default but does not write through it, which is
    // what makes the cast acceptable.
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    zs.avail_in = uInt(in.size());
    std::string out;
    char chunk[16384];
    int status = Z_OK;
    while (status == Z_OK) {
        zs.next_out = reinterpret_cast<Bytef*>(chunk);
        zs.avail_out = sizeof chunk;
        // A stream cut short runs out of input and makes inflate return Z_BUF_ERROR, which leaves
        // the loop; the final test for Z_STREAM_END then discards the partial output.
        status = inflate(&zs, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) break;
        out.append(chunk, sizeof chunk - zs.avail_out);
        // Checked after each chunk, so the output never grows more than one chunk (16384 bytes)
        // beyond the cap.
        if (out.size() > kMaxInflatedBytes) break;
    }
    inflateEnd(&zs);
    return status == Z_STREAM_END ? out : std::string();
}

// gzip is known by its two magic bytes, zlib by 0x78 and a header that, read as a big-endian
// number, divides by 31: 0x789c is 30876 = 31 * 996. Anything else is passed on by load() as the
// image itself.
bool isCompressed(const std::string& b) {
    if (b.size() < 2) return false;
    const auto b0 = uint8_t(b[0]), b1 = uint8_t(b[1]);
    return (b0 == 0x1f && b1 == 0x8b) || (b0 == 0x78 && (uint32_t(b0) * 256u + b1) % 31u == 0u);
}
}  // namespace

ParticleSystem::ParticleSystem() : m_random(kBaseSeed ^ (0x9e3779b97f4a7c15ull * ++g_emittersMade)) {}

// The caller gets an emitter even when loading fails: it is scheduled like any other, but stays
// inactive with m_maxParticles at 0, so update() emits nothing.
RefPtr<ParticleSystem> ParticleSystem::create(const std::string& plistFile) {
    RefPtr<ParticleSystem> system(new ParticleSystem);
    system->setAnchorPoint({0.5f, 0.5f});
    if (system->load(plistFile)) system->m_active = true;
    system->scheduleUpdate();
    return system;
}

// Returns false only before any setting is touched, so a refused file leaves the defaults. A
// missing image is not a failure.
bool ParticleSystem::load(const std::string& plistFile) {
    FileUtils& files = FileUtils::getInstance();
    const std::string path = files.fullPathForFilename(plistFile);
    FileData data = files.getDataFromFile(plistFile, kMaxParticleFileBytes);
    std::string error = data.error;
    std::optional<PlistValue> doc;
    if (data) doc = PlistValue::parse(data.bytes, &error);
    if (doc && !doc->isDict()) error = "not a dictionary";
    if (!doc || !doc->isDict() || doc->number("maxParticles") <= 0.0) {
        Log::warning("engine", "ParticleSystem: particle file \"%s\" unusable (%s)", plistFile.c_str(),
                   error.empty() ? "no particles" : error.c_str());
        return false;
    }
    const PlistValue& d = *doc;
    // Numbers come from a file: out of range for the type they go to, they are held at its ends
    // (NaN at the fallback), never cast as they are (which is undefined behaviour).
    auto f = [&](const char* key, double fallback = 0.0) {
        const double v = d.number(key, fallback);
        if (std::isnan(v)) return float(fallback);
        return float(std::clamp(v, double(-std::numeric_limits<float>::max()), double(std::numeric_limits<float>::max())));
    };
    auto whole = [&](const char* key, double fallback, int lo, int hi) {
        const double v = d.number(key, fallback);
        return std::isnan(v) ? lo : int(std::clamp(v, double(lo), double(hi)));
    };
    // Exactly 1 selects radius mode; a missing key reads as 0 and gives gravity mode.
    m_mode = d.number("emitterType") == 1.0 ? Mode::Radius : Mode::Gravity;
    m_maxParticles = whole("maxParticles", 0.0, 0, kMaxParticles);
    m_duration = f("duration", kDurationInfinity);
    m_life = std::max(0.0f, f("particleLifespan"));
    m_lifeVar = f("particleLifespanVariance");
    // Uses the count after it was held to kMaxParticles: 100 particles living 2 seconds give 50 a
    // second. A lifespan of zero gives a rate of 0, which update() takes as no emission and which
    // avoids the division.
    m_emissionRate = m_life > 0.0f ? float(m_maxParticles) / m_life : 0.0f;
    m_angle = f("angle");
    m_angleVar = f("angleVariance");
    m_speed = f("speed");
    m_speedVar = f("speedVariance");
    m_posVar = {f("sourcePositionVariancex"), f("sourcePositionVariancey")};
    m_gravity = {f("gravityx"), f("gravityy")};
    m_radialAccel = f("radialAcceleration");
    m_radialAccelVar = f("radialAccelVariance");
    m_tangentialAccel = f("tangentialAcceleration");
    m_tangentialAccelVar = f("tangentialAccelVariance");
    m_startSize = f("startParticleSize");
    m_startSizeVar = f("startParticleSizeVariance");
    // Without this key the size stays constant: addParticle() compares with the marker exactly and
    // sets no size change.
    m_endSize = f("finishParticleSize", kStartSizeEqualToEndSize);
    m_endSizeVar = f("finishParticleSizeVariance");
    static const char* const kChannels[4] = {"Red", "Green", "Blue", "Alpha"};
    for (int i = 0; i < 4; ++i) {
        const std::string ch = kChannels[i];
        m_startColor[i] = f(("startColor" + ch).c_str(), 1.0);
        m_startColorVar[i] = f(("startColorVariance" + ch).c_str());
        // A missing finish alpha is 0 while the other channels default to 1, so particles fade out
        // unless the file says otherwise.
        m_endColor[i] = f(("finishColor" + ch).c_str(), i == 3 ? 0.0 : 1.0);
        m_endColorVar[i] = f(("finishColorVariance" + ch).c_str());
    }
    m_startSpin = f("rotationStart");
    m_startSpinVar = f("rotationStartVariance");
    m_endSpin = f("rotationEnd");
    m_endSpinVar = f("rotationEndVariance");
    // Radius mode runs from the file's maximum radius to its minimum, so particles spiral inwards
    // when the maximum is the larger.
    m_startRadius = f("maxRadius");
    m_startRadiusVar = f("maxRadiusVariance");
    m_endRadius = f("minRadius");
    m_endRadiusVar = f("minRadiusVariance");
    m_rotatePerSecond = f("rotatePerSecond");
    m_rotatePerSecondVar = f("rotatePerSecondVariance");
    const int src = whole("blendFuncSource", kGlSrcAlpha, -1, 0xFFFF);
    const int dst = whole("blendFuncDestination", 771, -1, 0xFFFF);
    // Only a destination factor of 1 with source 770 or 1 becomes additive; every other pair is
    // drawn with the normal blend.
    m_blend = (dst == kGlOne && (src == kGlSrcAlpha || src == kGlOne)) ? BlendMode::Additive : BlendMode::Normal;
    // update() emits only while the count is below m_maxParticles, so this one allocation lasts
    // for the emitter's life.
    m_particles.reserve(size_t(m_maxParticles));

    // The image: a file beside the particle file or in the search folders, else the embedded data.
    const std::string image = d.string("textureFileName");
    if (!image.empty() && !FileUtils::isAbsolutePath(image) && !FileUtils::escapesFolder(image)) {
        const std::string beside = FileUtils::folderOf(path) + image;
        // Taken only when the lookup resolves to this very path; a match found elsewhere is left
        // to the search by plain name below.
        if (files.fullPathForFilename(beside) == beside) m_texture = TextureCache::getInstance().addImage(beside);
    }
    if (!m_texture && !image.empty() && files.isFileExist(image)) m_texture = TextureCache::getInstance().addImage(image);
    if (!m_texture) {
        std::string bytes = decodeBase64(d.string("textureImageData"));
        // A failed inflate gives an empty string, which skips the texture creation and ends in the
        // warning below.
        if (isCompressed(bytes)) bytes = inflateBytes(bytes);
        if (!bytes.empty()) m_texture = Texture::createFromMemory(bytes.data(), bytes.size(), plistFile + " (embedded)");
        if (!m_texture)
            Log::warning("engine", "ParticleSystem: no usable image in \"%s\"; drawing plain squares", plistFile.c_str());
    }
    return true;
}

// The top 24 bits of the mixed state, which a float holds exactly, are divided by 2^23 and shifted
// down by 1: 0 gives -1, 2^23 gives 0, and the largest value falls just short of 1.
float ParticleSystem::random11() {
    // splitmix64: small, fast and the same on every machine
    uint64_t z = (m_random += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    z ^= z >> 31;
    return float(z >> 40) / float(1u << 23) - 1.0f;
}

// The generator is not rewound, so a restarted emitter goes on with new random values instead of
// repeating its first run.
void ParticleSystem::resetSystem() {
    if (m_maxParticles == 0) return;  // an emitter from a bad file stays dormant
    m_active = true;
    m_elapsed = 0.0f;
    m_emitCounter = 0.0f;
    m_particles.clear();
}

void ParticleSystem::stopSystem() {
    m_active = false;
    m_elapsed = m_duration;
    m_emitCounter = 0.0f;
}

// Draws every random value of a particle in a fixed order; adding, removing or reordering a draw
// changes all later particles of the same seed.
void ParticleSystem::addParticle() {
    Particle p{};
    p.life = m_life + m_lifeVar * random11();
    // Must come before the rates of change below, which divide by the life. The caller still
    // charges this attempt an interval, so its loop moves on.
    if (p.life <= 0.0f) return;
    // The anchor point carried into the parent's space, fixed at birth; pos is kept relative to
    // it.
    p.startPos = getNodeToParentTransform().apply(getAnchorPointInPoints());
    p.pos = {m_posVar.x * random11(), m_posVar.y * random11()};
    float start[4], end[4];
    for (int i = 0; i < 4; ++i) {
        start[i] = std::clamp(m_startColor[i] + m_startColorVar[i] * random11(), 0.0f, 1.0f);
        end[i] = std::clamp(m_endColor[i] + m_endColorVar[i] * random11(), 0.0f, 1.0f);
    }
    p.r = start[0], p.g = start[1], p.b = start[2], p.a = start[3];
    p.dr = (end[0] - start[0]) / p.life, p.dg = (end[1] - start[1]) / p.life;
    p.db = (end[2] - start[2]) / p.life, p.da = (end[3] - start[3]) / p.life;
    p.size = std::max(0.0f, m_startSize + m_startSizeVar * random11());
    if (m_endSize == kStartSizeEqualToEndSize) {
        p.deltaSize = 0.0f;
    } else {
        const float endSize = std::max(0.0f, m_endSize + m_endSizeVar * random11());
        p.deltaSize = (endSize - p.size) / p.life;
    }
    const float spinStart = m_startSpin + m_startSpinVar * random11();
    const float spinEnd = m_endSpin + m_endSpinVar * random11();
    p.rotation = spinStart;
    p.deltaRotation = (spinEnd - spinStart) / p.life;
    const float angle = (m_angle + m_angleVar * random11()) * kDegToRad;
    if (m_mode == Mode::Gravity) {
        const float speed = m_speed + m_speedVar * random11();
        p.dir = Vec2{std::cos(angle), std::sin(angle)} * speed;
        p.radialAccel = m_radialAccel + m_radialAccelVar * random11();
        p.tangentialAccel = m_tangentialAccel + m_tangentialAccelVar * random11();
    } else {
        const float startRadius = m_startRadius + m_startRadiusVar * random11();
        const float endRadius = m_endRadius + m_endRadiusVar * random11();
        p.radius = startRadius;
        p.deltaRadius = (endRadius - startRadius) / p.life;
        p.angle = angle;
        // Held in radians per second, since update() adds it to an angle that goes straight to cos
        // and sin.
        p.degreesPerSecond = (m_rotatePerSecond + m_rotatePerSecondVar * random11()) * kDegToRad;
    }
    m_particles.push_back(p);
}

void ParticleSystem::update(float dt) {
    // Written as a negation so that NaN is refused along with zero and negative steps.
    if (!(dt > 0.0f) || !std::isfinite(dt)) return;
    if (m_active && m_emissionRate > 0.0f) {
        const float interval = 1.0f / m_emissionRate;
        if (m_particles.size() < size_t(m_maxParticles)) m_emitCounter += dt;
        // Time not yet spent carries over: at 50 a second the interval is 0.02, so a step of 0.05
        // emits two particles and keeps 0.01.
        while (m_particles.size() < size_t(m_maxParticles) && m_emitCounter > interval) {
            addParticle();
            m_emitCounter -= interval;
        }
        // Time does not pile up while the emitter is full; otherwise the first free places would
        // be filled in a burst.
        if (m_particles.size() >= size_t(m_maxParticles)) m_emitCounter = 0.0f;
        m_elapsed += dt;
        // Tested after emission, so even a duration of 0 emits during one step.
        if (m_duration != kDurationInfinity && m_duration < m_elapsed) stopSystem();
    }
    // New particles are stepped here too, by the whole dt, in the same call that emitted them.
    // After a removal the index stays put, because the particle moved into the slot has not been
    // stepped yet.
    for (size_t i = 0; i < m_particles.size();) {
        Particle& p = m_particles[i];
        p.life -= dt;
        if (p.life <= 0.0f) {
            p = m_particles.back();  // order does not matter: all particles share one blend
            m_particles.pop_back();
            continue;
        }
        if (m_mode == Mode::Gravity) {
            const float len = p.pos.length();
            // A particle exactly on the emission point has no outward direction; only gravity acts
            // on it, and the division by zero is avoided.
            const Vec2 radial = len > 0.0f ? p.pos / len : Vec2{};
            const Vec2 tangential{-radial.y, radial.x};
            const Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + m_gravity;
            // Velocity changes before position, so the new velocity already counts in this step.
            p.dir += accel * dt;
            p.pos += p.dir * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            // Replaces pos outright, including the random offset given at birth. The minus signs
            // put angle 0 on the left: a radius of 10 gives (-10, 0).
            p.pos = {-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius};
        }
        // Colours may drift slightly past 0 or 1 here; collectQuads() clamps them when it converts
        // them to bytes.
        p.r += p.dr * dt, p.g += p.dg * dt, p.b += p.db * dt, p.a += p.da * dt;
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }
    // Kept last because the parent may hold the final reference, after which no member may be
    // touched. An emitter whose file failed is inactive and empty, so it goes at its first valid
    // step.
    if (m_autoRemoveOnFinish && !m_active && m_particles.empty() && getParent()) removeFromParent();
}

void ParticleSystem::collectQuads(uint8_t opacity, Color3B color, std::vector<Renderer::ColoredQuad>& quads) const {
    auto channel = [](float v, unsigned scale) {
        // Rounds to a byte, then scales by the tint: 0.5 becomes 128, and with a scale of 128
        // gives 128 * 128 / 255 = 64.
        return uint8_t(unsigned(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)) * scale / 255u);
    };
    quads.clear();
    for (const Particle& p : m_particles) {
        const float h = p.size * 0.5f;
        const Vec2 c = p.startPos + p.pos;
        Renderer::ColoredQuad& q = quads.emplace_back();
        if (p.rotation == 0.0f) {
            q.corners[0] = {c.x - h, c.y - h};
            q.corners[1] = {c.x + h, c.y - h};
            q.corners[2] = {c.x - h, c.y + h};
            q.corners[3] = {c.x + h, c.y + h};
        } else {  // clockwise, as node rotations
            // At 90 degrees cs is 0 and sn is 1, so the bottom-left corner (-h, -h) lands at (-h,
            // h), the top left: a clockwise turn with y pointing up.
            const float r = p.rotation * kDegToRad, cs = std::cos(r), sn = std::sin(r);
            const Vec2 corner[4] = {{-h, -h}, {h, -h}, {-h, h}, {h, h}};
            for (int k = 0; k < 4; ++k)
                q.corners[k] = {c.x + corner[k].x * cs + corner[k].y * sn, c.y - corner[k].x * sn + corner[k].y * cs};
        }
        q.color = {channel(p.r, color.r), channel(p.g, color.g), channel(p.b, color.b), channel(p.a, opacity)};
    }
}

void ParticleSystem::draw(Renderer& renderer, const DrawContext& context) {
    if (m_particles.empty() || context.opacity == 0) return;
    const AffineTransform toParent = getNodeToParentTransform();
    // A zero determinant has no inverse, and the next line needs one.
    if (toParent.a * toParent.d - toParent.b * toParent.c == 0.0f) return;  // scaled to nothing
    // context.toFrame starts from the emitter's own space, but the quads are in its parent's.
    // Undoing the emitter's transform first keeps flying particles in place when it moves or
    // turns.
    const AffineTransform parentToFrame = context.toFrame.concat(toParent.inverted());
    // Shared by all emitters drawn on this thread and keeps its capacity between draws;
    // collectQuads() clears it before filling.
    static thread_local std::vector<Renderer::ColoredQuad> quads;
    collectQuads(context.opacity, context.color, quads);
    renderer.drawQuads(m_texture.get(), m_blend, parentToFrame, quads.data(), quads.size());
}

}  // namespace engine
