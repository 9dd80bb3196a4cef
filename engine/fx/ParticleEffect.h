#pragma once
// ParticleEffect: a burst of small camera-facing quads, simulated on the CPU in world space.
//
// Emission: bursts (a count at a time after Play) and a steady rate per second, for Duration
// seconds (again and again when looping). Each particle starts at the effect's position, flies
// off in a cone around the effect's up axis (ConeAngle degrees from it) at a speed drawn from
// StartSpeed, falls with Gravity (times 9.81 down), slows with Drag, and turns from a random start
// rotation at a random spin. Size and colour follow curves over its life (0 = born, 1 = dies):
// the size curve multiplies the start size, the colour gradient multiplies the start colour,
// which is drawn from StartColors. Every draw comes from the world's seeded Random.
//
// Confetti: several bright start colours, a wide cone, low gravity with drag, oblong quads
// (Aspect) and a flutter that flips each scrap as it falls. A puff of smoke or dust: Disc
// particles, soft round blobs instead of square scraps.

#include "engine/core/Component.h"
#include "engine/core/Curve.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Engine {

class FieldVisitor;
struct EnumName;

// What a particle looks like: a flat square scrap, or a round blob whose edge fades out.
enum class ParticleShape : std::int32_t { Square, Disc };
// "Square", "Disc": how content names the shapes.
std::span<const EnumName> EnumNamesOf(ParticleShape);

struct ParticleBurst {
    float Time = 0.0f;  // seconds after Play
    std::int32_t Count = 10;
    void VisitFields(FieldVisitor& v);
};

struct GradientKey {
    float Time = 0.0f;
    Color Value{};
    void VisitFields(FieldVisitor& v);
};

// A colour over 0..1, linear between keys; no keys is white.
struct ColorGradient {
    std::vector<GradientKey> Keys;
    Color Evaluate(float t) const;
    void VisitFields(FieldVisitor& v);
};

struct Particle {
    Vec3 Position{0.0f};
    Vec3 Velocity{0.0f};
    float Rotation = 0.0f;         // degrees, in the camera plane
    float AngularVelocity = 0.0f;  // degrees per second
    float FlutterPhase = 0.0f;     // radians
    float StartSize = 1.0f;
    Color StartColor{};
    float Age = 0.0f;
    float Lifetime = 1.0f;

    float NormalizedAge() const { return Lifetime > 0.0f ? Age / Lifetime : 1.0f; }
};

// One camera-facing quad of a particle: four corners in world space (lower-left, lower-right,
// upper-right, upper-left) and its colour.
struct ParticleQuad {
    Vec3 Corners[4];
    Color Tint;
    ParticleShape Shape = ParticleShape::Square;
};

class ParticleEffect final : public Component {
public:
    // Starts emitting from the beginning (bursts again); particles already flying go on.
    void Play();
    // Stops emitting; flying particles live out their lives.
    void Stop();
    // Stops and removes every particle.
    void Clear();
    bool IsPlaying() const { return _playing; }
    // Playing, or particles still in the air.
    bool IsAlive() const { return _playing || !_particles.empty(); }

    std::size_t ParticleCount() const { return _particles.size(); }
    std::span<const Particle> Particles() const { return _particles; }
    // Size and colour of a particle as drawn now.
    float SizeOf(const Particle& p) const;
    Color ColorOf(const Particle& p) const;
    // The live particles as quads facing a camera with these world axes.
    std::vector<ParticleQuad> BuildQuads(Vec3 cameraRight, Vec3 cameraUp) const;

    // Authored settings; ranges are (min, max).
    float Duration() const { return _duration; }
    void SetDuration(float seconds) { _duration = seconds; }
    bool Looping() const { return _looping; }
    void SetLooping(bool on) { _looping = on; }
    bool PlayOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool on) { _playOnAwake = on; }
    void SetEmissionRate(float perSecond) { _emissionRate = perSecond; }
    void SetBursts(std::vector<ParticleBurst> bursts) { _bursts = std::move(bursts); }
    void SetStartLifetime(Vec2 range) { _startLifetime = range; }
    void SetStartSpeed(Vec2 range) { _startSpeed = range; }
    void SetStartSize(Vec2 range) { _startSize = range; }
    void SetStartSpin(Vec2 degreesPerSecond) { _startSpin = degreesPerSecond; }
    void SetConeAngle(float degrees) { _coneAngle = degrees; }
    void SetGravity(float multiplier) { _gravity = multiplier; }
    void SetDrag(float perSecond) { _drag = perSecond; }
    void SetStartColors(std::vector<Color> colors) { _startColors = std::move(colors); }
    void SetSizeOverLife(Curve c) { _sizeOverLife = std::move(c); }
    void SetColorOverLife(ColorGradient g) { _colorOverLife = std::move(g); }
    void SetAspect(float heightOverWidth) { _aspect = heightOverWidth; }
    void SetFlutter(float turnsPerSecond) { _flutter = turnsPerSecond; }
    ParticleShape Shape() const { return _shape; }
    void SetShape(ParticleShape shape) { _shape = shape; }
    void SetMaxParticles(std::int32_t n) { _maxParticles = n; }

    // Settings of a confetti burst, ready to play.
    void MakeConfetti();

    void Start() override;
    void Update() override;
    void VisitFields(FieldVisitor& v) override;

    static constexpr float GravityAcceleration = 9.81f;

private:
    void Emit(int count);
    void Simulate(float dt);

    // Settings
    float _duration = 1.0f;
    bool _looping = false;
    bool _playOnAwake = false;
    float _emissionRate = 0.0f;
    std::vector<ParticleBurst> _bursts;
    Vec2 _startLifetime{1.0f, 1.0f};
    Vec2 _startSpeed{5.0f, 5.0f};
    Vec2 _startSize{0.1f, 0.1f};
    Vec2 _startSpin{0.0f, 0.0f};
    float _coneAngle = 25.0f;
    float _gravity = 0.0f;
    float _drag = 0.0f;
    std::vector<Color> _startColors;
    Curve _sizeOverLife;
    ColorGradient _colorOverLife;
    float _aspect = 1.0f;
    float _flutter = 0.0f;
    ParticleShape _shape = ParticleShape::Square;
    std::int32_t _maxParticles = 1000;

    // State
    std::vector<Particle> _particles;
    bool _playing = false;
    float _time = 0.0f;
    float _emitDebt = 0.0f;
    std::size_t _nextBurst = 0;
};

}  // namespace Engine
