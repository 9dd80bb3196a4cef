/*
 * Emits, moves and ages particles on the CPU and turns them into camera-facing quads. Play resets
 * the emission clock and fires the opening bursts; each Update first simulates the living
 * particles, then emits the steady rate and the bursts that have come due. Size and colour over
 * life are not stored but worked out from a particle's age when BuildQuads runs. Stopping ends
 * emission only, so particles already in the air live out their time.
 */
#include "engine/fx/ParticleEffect.h"

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Engine {

namespace {

constexpr std::array<EnumName, 2> ShapeNames{{
    {"Square", static_cast<std::int32_t>(ParticleShape::Square)},
    {"Disc", static_cast<std::int32_t>(ParticleShape::Disc)},
}};

}  // namespace

// The argument's value is ignored; its type selects the overload. The span stays valid because the
// table has static storage.
std::span<const EnumName> EnumNamesOf(ParticleShape) {
    return ShapeNames;
}

void ParticleBurst::VisitFields(FieldVisitor& v) {
    v.Field("Time", Time);
    v.Field("Count", Count);
}

void GradientKey::VisitFields(FieldVisitor& v) {
    v.Field("Time", Time);
    v.Field("Value", Value);
}

void ColorGradient::VisitFields(FieldVisitor& v) {
    v.Field("Keys", Keys);
}

// Times outside the keys take the nearest end's value. Keys are read in list order and not sorted,
// so they must be in ascending time. Two keys at the same time make a hard step: the earlier one
// holds up to and at that time, the later one after it. Between alpha 1 at 0.75 and alpha 0 at 1,
// t = 0.875 gives alpha 0.5.
Color ColorGradient::Evaluate(float t) const {
    if (Keys.empty()) {
        return {};
    }
    if (t <= Keys.front().Time) {
        return Keys.front().Value;
    }
    for (std::size_t i = 1; i < Keys.size(); ++i) {
        if (t <= Keys[i].Time) {
            const GradientKey& a = Keys[i - 1];
            const GradientKey& b = Keys[i];
            const float span = b.Time - a.Time;
            const float u = span > 0.0f ? (t - a.Time) / span : 1.0f;
            const Vec4 c = glm::mix(a.Value.ToVec4(), b.Value.ToVec4(), u);
            return {c.x, c.y, c.z, c.w};
        }
    }
    return Keys.back().Value;
}

// Particles from an earlier play are kept, so repeated calls overlap up to the particle limit.
void ParticleEffect::Play() {
    _playing = true;
    _time = 0.0f;
    _emitDebt = 0.0f;
    _nextBurst = 0;
    // _nextBurst walks the list once by index, which works only in time order. The stable sort
    // keeps bursts of equal time in their given order.
    std::stable_sort(_bursts.begin(), _bursts.end(),
                     [](const ParticleBurst& a, const ParticleBurst& b) { return a.Time < b.Time; });
    // A burst at time 0 leaves with the call, so a burst played on a frame is seen on that frame.
    while (_nextBurst < _bursts.size() && _bursts[_nextBurst].Time <= 0.0f) {
        Emit(_bursts[_nextBurst++].Count);
    }
}

void ParticleEffect::Stop() {
    _playing = false;
}

void ParticleEffect::Clear() {
    _playing = false;
    _particles.clear();
}

void ParticleEffect::Start() {
    if (_playOnAwake) {
        Play();
    }
}

// Particles start at the effect's world position and keep no link to it, so moving the object
// later does not drag them along. Whatever exceeds _maxParticles is dropped, not postponed.
void ParticleEffect::Emit(int count) {
    Random& random = GetWorld().GetRandom();
    const Transform& t = GetTransform();
    const Vec3 origin = t.Position();
    const Quat rotation = t.Rotation();
    // An angle of 0 sends everything straight along the up axis, 90 fills the half sphere and 180
    // the whole one. At 60, cosMax is 0.5, and a random value of 0.5 gives a cosTheta of 0.75,
    // about 41 degrees off the axis.
    const float cosMax = std::cos(std::clamp(_coneAngle, 0.0f, 180.0f) * DegToRad);
    for (int i = 0; i < count && static_cast<std::int32_t>(_particles.size()) < _maxParticles; ++i) {
        Particle p;
        p.Position = origin;
        // Uniform over the cone's cap of the unit sphere, around the effect's up axis.
        const float cosTheta = 1.0f - random.Value() * (1.0f - cosMax);
        // Rounding could push the difference just below zero, and the square root would then be
        // NaN.
        const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
        const float phi = random.Value() * 6.2831853f;
        const Vec3 local(sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi));
        p.Velocity = rotation * local * random.Range(_startSpeed.x, _startSpeed.y);
        p.Lifetime = random.Range(_startLifetime.x, _startLifetime.y);
        p.StartSize = random.Range(_startSize.x, _startSize.y);
        p.Rotation = random.Range(0.0f, 360.0f);
        // The range gives the spin's magnitude; the second draw picks the direction, half of them
        // each way.
        p.AngularVelocity = random.Range(_startSpin.x, _startSpin.y) * (random.Value() < 0.5f ? -1.0f : 1.0f);
        p.FlutterPhase = random.Range(0.0f, 6.2831853f);
        if (!_startColors.empty()) {
            const int last = static_cast<int>(_startColors.size()) - 1;
            p.StartColor = _startColors[static_cast<std::size_t>(random.RangeInclusive(0, last))];
        }
        _particles.push_back(p);
    }
}

void ParticleEffect::Simulate(float dt) {
    const Vec3 gravity(0.0f, -GravityAcceleration * _gravity, 0.0f);
    // The exponential makes the drag independent of the frame rate: a drag of 1.5 leaves about 22%
    // of the speed after one second, in one step or in sixty.
    const float damping = _drag > 0.0f ? std::exp(-_drag * dt) : 1.0f;
    for (Particle& p : _particles) {
        p.Age += dt;
        p.Velocity = (p.Velocity + gravity * dt) * damping;
        // Uses the velocity just updated, so gravity and drag act on the position within the same
        // step.
        p.Position += p.Velocity * dt;
        p.Rotation += p.AngularVelocity * dt;
        p.FlutterPhase += _flutter * 6.2831853f * dt;
    }
    std::erase_if(_particles, [](const Particle& p) { return p.Age >= p.Lifetime; });
}

void ParticleEffect::Update() {
    const float dt = GetWorld().GetTime().DeltaTime();
    // Runs before any emission, so new particles are first seen at age zero at their origin, and
    // runs even when not playing, so the last ones can finish.
    Simulate(dt);
    if (!_playing) {
        return;
    }
    _time += dt;
    // The steady rate, carried over in fractions so 2.5 per second makes 5 in 2 seconds.
    _emitDebt += _emissionRate * dt;
    // Whole particles leave now and the fraction waits: at 2.5 per second, a step of 0.5 s adds
    // 1.25, emits 1 and keeps 0.25.
    const int count = static_cast<int>(_emitDebt);
    _emitDebt -= static_cast<float>(count);
    Emit(count);
    // Bursts whose time has come, cycle by cycle when looping.
    for (;;) {
        if (_duration <= 0.0f) {
            _playing = false;  // nothing but the opening bursts
            break;
        }
        // Capped at the cycle's end, so a burst timed after _duration never fires, while one
        // exactly on it does.
        const float cycleTime = std::min(_time, _duration);
        while (_nextBurst < _bursts.size() && _bursts[_nextBurst].Time <= cycleTime) {
            Emit(_bursts[_nextBurst++].Count);
        }
        if (_time < _duration) {
            break;
        }
        if (!_looping) {
            _playing = false;
            break;
        }
        // The overshoot carries into the next cycle. With a duration of 1 and _time at 2.3, the
        // loop finishes this cycle, runs a full one, then stops at 0.3 with the bursts due by
        // then.
        _time -= _duration;
        _nextBurst = 0;
    }
}

float ParticleEffect::SizeOf(const Particle& p) const {
    return p.StartSize * (_sizeOverLife.Empty() ? 1.0f : _sizeOverLife.Evaluate(p.NormalizedAge()));
}

Color ParticleEffect::ColorOf(const Particle& p) const {
    const Color over = _colorOverLife.Evaluate(p.NormalizedAge());
    return {p.StartColor.R * over.R, p.StartColor.G * over.G, p.StartColor.B * over.B,
            p.StartColor.A * over.A};
}

// Corners are in world space and run lower left, lower right, upper right, upper left along the
// given axes before rotation. A particle's size is its full width, hence the halves; _aspect
// scales the height, so size 0.2 with aspect 0.55 is 0.11 high.
std::vector<ParticleQuad> ParticleEffect::BuildQuads(Vec3 cameraRight, Vec3 cameraUp) const {
    std::vector<ParticleQuad> quads;
    quads.reserve(_particles.size());
    for (const Particle& p : _particles) {
        const float size = SizeOf(p);
        const float angle = p.Rotation * DegToRad;
        const Vec3 right = (cameraRight * std::cos(angle) + cameraUp * std::sin(angle)) * (size * 0.5f);
        // A scrap of paper flipping over looks thinner and thicker as it turns.
        const float flip = _flutter > 0.0f ? std::abs(std::cos(p.FlutterPhase)) : 1.0f;
        const Vec3 up =
            (cameraUp * std::cos(angle) - cameraRight * std::sin(angle)) * (size * 0.5f * _aspect * flip);
        ParticleQuad q;
        q.Corners[0] = p.Position - right - up;
        q.Corners[1] = p.Position + right - up;
        q.Corners[2] = p.Position + right + up;
        q.Corners[3] = p.Position - right + up;
        q.Tint = ColorOf(p);
        q.Shape = _shape;
        quads.push_back(q);
    }
    return quads;
}

// Only overwrites settings: it neither starts playback nor removes living particles, and it leaves
// the shape, particle limit and play-on-awake flag as they were. The single burst sits at time 0,
// so all 80 pieces leave inside Play, if the limit allows.
void ParticleEffect::MakeConfetti() {
    _duration = 1.0f;
    _looping = false;
    _emissionRate = 0.0f;
    _bursts = {{0.0f, 80}};
    _startLifetime = {2.0f, 3.0f};
    _startSpeed = {6.0f, 10.0f};
    _startSize = {0.12f, 0.2f};
    _startSpin = {180.0f, 540.0f};
    _coneAngle = 35.0f;
    _gravity = 0.35f;
    _drag = 1.5f;
    _aspect = 0.55f;
    _flutter = 2.0f;
    _startColors = {{0.96f, 0.26f, 0.21f, 1}, {1.0f, 0.76f, 0.03f, 1},  {0.3f, 0.69f, 0.31f, 1},
                    {0.13f, 0.59f, 0.95f, 1}, {0.61f, 0.15f, 0.69f, 1}, {1.0f, 0.34f, 0.13f, 1}};
    // Full colour for most of the fall, then fading out.
    _colorOverLife.Keys = {{0.0f, {1, 1, 1, 1}}, {0.75f, {1, 1, 1, 1}}, {1.0f, {1, 1, 1, 0}}};
    _sizeOverLife = Curve();
}

// Visits the settings only; the clock, emission debt, burst index and living particles are running
// state and stay out.
void ParticleEffect::VisitFields(FieldVisitor& v) {
    v.Field("_duration", _duration);
    v.Field("_looping", _looping);
    v.Field("_playOnAwake", _playOnAwake);
    v.Field("_emissionRate", _emissionRate);
    v.Field("_bursts", _bursts);
    v.Field("_startLifetime", _startLifetime);
    v.Field("_startSpeed", _startSpeed);
    v.Field("_startSize", _startSize);
    v.Field("_startSpin", _startSpin);
    v.Field("_coneAngle", _coneAngle);
    v.Field("_gravity", _gravity);
    v.Field("_drag", _drag);
    v.Field("_startColors", _startColors);
    v.Field("_sizeOverLife", _sizeOverLife);
    v.Field("_colorOverLife", _colorOverLife);
    v.Field("_aspect", _aspect);
    v.Field("_shape", _shape);
    v.Field("_flutter", _flutter);
    v.Field("_maxParticles", _maxParticles);
}

}  // namespace Engine
