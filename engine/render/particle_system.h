// ParticleSystem: an emitter read from an XML property-list particle file (gravity and radius modes,
// life, size, colour, angle, speed, accelerations, spin, blend, texture by file or embedded data).
// Particles live in the emitter's parent's space where they were emitted: moving the emitter moves
// where new ones appear, not the ones already flying. An emitter emits maxParticles / lifespan
// particles a second while active, for `duration` seconds (−1: until stopped); stopping it lets the
// live particles die out. Randomness comes from the emitter's own generator, seeded from a fixed seed
// and the emitter's creation number, so runs repeat exactly.
// A missing or malformed file logs once and gives an emitter that never emits.
// Depends on: engine/node, engine/render (Texture, Renderer, Plist), engine/files, zlib.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/node/node.h"
#include "engine/render/blend_mode.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

namespace engine {

class ParticleSystem : public Node {
public:
    enum class Mode { Gravity = 0, Radius = 1 };
    static constexpr int kMaxParticles = 10000;
    static constexpr float kDurationInfinity = -1.0f;
    static constexpr float kStartSizeEqualToEndSize = -1.0f;

    static RefPtr<ParticleSystem> create(const std::string& plistFile);

    // Restarts: clears the particles and emits again from the start of the duration.
    void resetSystem();
    // Stops emitting; live particles go on until their life ends.
    void stopSystem();
    bool isActive() const { return m_active; }
    size_t getParticleCount() const { return m_particles.size(); }
    int getTotalParticles() const { return m_maxParticles; }

    void setStartSize(float size) { m_startSize = size; }
    void setStartSizeVar(float variance) { m_startSizeVar = variance; }
    void setEndSize(float size) { m_endSize = size; }
    void setEndSizeVar(float variance) { m_endSizeVar = variance; }
    float getStartSize() const { return m_startSize; }
    float getStartSizeVar() const { return m_startSizeVar; }
    float getEndSize() const { return m_endSize; }
    float getEndSizeVar() const { return m_endSizeVar; }
    void setDuration(float seconds) { m_duration = seconds; }
    float getDuration() const { return m_duration; }
    float getEmissionRate() const { return m_emissionRate; }
    Mode getMode() const { return m_mode; }
    BlendMode getBlendMode() const { return m_blend; }
    void setTexture(Texture* texture) { m_texture = texture; }
    Texture* getTexture() const { return m_texture.get(); }
    // The live particles as the emitter draws them: quads in its parent's space (bottom-left,
    // bottom-right, top-left, top-right), tinted by `opacity` and `color` (benchmarks draw them by hand).
    void collectQuads(uint8_t opacity, Color3B color, std::vector<Renderer::ColoredQuad>& quads) const;
    // Removes the emitter from its parent once it is inactive and its last particle has died.
    void setAutoRemoveOnFinish(bool remove) { m_autoRemoveOnFinish = remove; }
    void setRandomSeed(uint64_t seed) { m_random = seed; }

    void update(float dt) override;
    void draw(Renderer& renderer, const DrawContext& context) override;
    const char* getTypeName() const override { return "ParticleSystem"; }

protected:
    ParticleSystem();

private:
    struct Particle {
        Vec2 pos;        // from the emission point
        Vec2 startPos;   // the emission point, in the parent's space
        float r, g, b, a;
        float dr, dg, db, da;
        float size, deltaSize;
        float rotation, deltaRotation;
        float life;
        // gravity mode
        Vec2 dir;
        float radialAccel, tangentialAccel;
        // radius mode
        float angle, degreesPerSecond, radius, deltaRadius;
    };
    bool load(const std::string& plistFile);
    void addParticle();
    float random11();  // uniform in [−1, 1]

    std::vector<Particle> m_particles;
    uint64_t m_random = 0;
    bool m_active = false;
    bool m_autoRemoveOnFinish = false;
    float m_elapsed = 0.0f;
    float m_emitCounter = 0.0f;

    // Settings, as read from the file (names follow its keys).
    Mode m_mode = Mode::Gravity;
    int m_maxParticles = 0;
    float m_duration = kDurationInfinity;
    float m_life = 0.0f, m_lifeVar = 0.0f;
    float m_emissionRate = 0.0f;
    float m_angle = 0.0f, m_angleVar = 0.0f;
    float m_speed = 0.0f, m_speedVar = 0.0f;
    Vec2 m_posVar;
    Vec2 m_gravity;
    float m_radialAccel = 0.0f, m_radialAccelVar = 0.0f;
    float m_tangentialAccel = 0.0f, m_tangentialAccelVar = 0.0f;
    float m_startSize = 0.0f, m_startSizeVar = 0.0f, m_endSize = 0.0f, m_endSizeVar = 0.0f;
    float m_startColor[4] = {1.0f, 1.0f, 1.0f, 1.0f}, m_startColorVar[4] = {};
    float m_endColor[4] = {1.0f, 1.0f, 1.0f, 0.0f}, m_endColorVar[4] = {};
    float m_startSpin = 0.0f, m_startSpinVar = 0.0f, m_endSpin = 0.0f, m_endSpinVar = 0.0f;
    float m_startRadius = 0.0f, m_startRadiusVar = 0.0f, m_endRadius = 0.0f, m_endRadiusVar = 0.0f;
    float m_rotatePerSecond = 0.0f, m_rotatePerSecondVar = 0.0f;
    BlendMode m_blend = BlendMode::Normal;
    RefPtr<Texture> m_texture;
};

}  // namespace engine
