/*
 * Runs a particle effect on the CPU, from emission through motion to the action taken when it
 * ends. Play rewinds the cycle, and each Update passes the frame time to Simulate, which ages and
 * moves live particles, then emits bursts and the steady rate through Emit. Colour and size over
 * life are not stored but worked out from a particle's age when asked for. The `finished` flag
 * makes the stop action run once per run, and Play or Emit arms it again.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"

namespace engine {

namespace {

constexpr float GRAVITY = -9.81f;

// Equal ends return without drawing a random number, so turning a constant into a range shifts
// every later draw of the same seed.
float Pick(Random& r, const FloatRange& range) {
  return range.min == range.max ? range.min : r.Range(range.min, range.max);
}

// Keys must be in ascending time; outside them the end values hold. With keys 0.2 → 1 and 0.6 → 3,
// t = 0.3 is a quarter of the way and gives 1.5.
template <typename Key, typename Value, typename Get>
Value Evaluate(const std::vector<Key>& keys, float t, Value none, Get get) {
  if (keys.empty()) return none;
  if (t <= keys.front().time) return get(keys.front());
  for (size_t i = 1; i < keys.size(); ++i) {
    if (t <= keys[i].time) {
      float span = keys[i].time - keys[i - 1].time;
      float f = span > 0 ? (t - keys[i - 1].time) / span : 1.0f;
      return get(keys[i - 1]) + (get(keys[i]) - get(keys[i - 1])) * f;
    }
  }
  return get(keys.back());
}

}  // namespace

void ParticleSystem::Awake() {
  if (playOnAwake) Play();
}

void ParticleSystem::Play() {
  // The clamp matters because a negative count would turn into a huge size_t.
  particles.reserve(size_t(std::max(0, maxParticles)));
  // Simulate walks the bursts with a single index and stops at the first one not yet due, so they
  // must be in time order.
  std::sort(bursts.begin(), bursts.end(),
            [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
  cycleTime = 0;
  emitAccumulator = 0;
  nextBurst = 0;
  playing = true;
  finished = false;
}

void ParticleSystem::Stop() { playing = false; }

// Leaves `finished` alone, so clearing a stopped system lets the next Simulate take the stop
// action.
void ParticleSystem::Clear() { particles.clear(); }

// Works while stopped too; the stop action then waits for these particles to die.
void ParticleSystem::Emit(int count) {
  if (count > 0) finished = false;
  for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
  // A full system drops the new particle without using any random numbers.
  if (int(particles.size()) >= maxParticles) return;
  Random& r = Engine::Get().GetRandom();
  glm::vec3 position(0), direction(0, 1, 0);
  switch (shape) {
    case ParticleShape::Cone: {
      // Uniform over the cone's cap of directions: cos(theta) uniform between cos(angle) and 1.
      float cosMax = std::cos(glm::radians(std::clamp(coneAngle, 0.0f, 180.0f)));
      float c = r.Range(cosMax, 1.0f);
      float s = std::sqrt(std::max(0.0f, 1.0f - c * c));
      float a = r.Range(0.0f, glm::two_pi<float>());
      direction = {std::cos(a) * s, c, std::sin(a) * s};
      // The square root spreads starts evenly over the disc: a draw of 0.25 lands at half the
      // radius. Sharing angle `a` with the direction makes particles fan outward.
      float d = radius > 0 ? radius * std::sqrt(r.Value()) : 0.0f;
      position = {std::cos(a) * d, 0, std::sin(a) * d};
      break;
    }
    case ParticleShape::Sphere: {
      float z = r.Range(-1.0f, 1.0f);
      float a = r.Range(0.0f, glm::two_pi<float>());
      float s = std::sqrt(std::max(0.0f, 1.0f - z * z));
      direction = {std::cos(a) * s, z, std::sin(a) * s};
      // The cube root does the same for a ball's volume: a draw of 0.125 lands at half the radius.
      position = direction * (radius * std::cbrt(r.Value()));
      break;
    }
    case ParticleShape::Box:
      position = {r.Range(-0.5f, 0.5f) * boxSize.x, r.Range(-0.5f, 0.5f) * boxSize.y,
                  r.Range(-0.5f, 0.5f) * boxSize.z};
      break;
  }
  Particle p;
  p.velocity = direction * Pick(r, startSpeed);
  p.position = position;
  // World particles are converted once, at birth. The velocity is only rotated, so the node's
  // scale does not change the speed.
  if (simulationSpace == SimulationSpace::World) {
    const Node& n = GetNode();
    p.position = n.TransformPoint(position);
    p.velocity = n.GetRotation() * p.velocity;
  }
  p.startColor = glm::mix(startColorA, startColorB, r.Value());
  p.startSize = Pick(r, startSize);
  p.rotation = Pick(r, startRotation);
  p.angularVelocity = Pick(r, angularVelocity);
  p.age = 0;
  // The floor keeps age / lifetime from dividing by zero.
  p.lifetime = std::max(1e-4f, Pick(r, startLifetime));
  particles.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
  if (dt < 0) dt = 0;
  // Age and move the live particles first, so ones born this step start at their origin.
  glm::vec3 gravity(0, GRAVITY * gravityModifier, 0);
  if (simulationSpace == SimulationSpace::Local && gravityModifier != 0) {
    // Gravity pulls down in the world whatever the node's turn.
    gravity = glm::inverse(GetNode().GetRotation()) * gravity;
  }
  // Drag 0.5 over 0.1 s keeps 0.95 of the velocity. Clamping at 0 stops a long step from reversing
  // it.
  float keep = drag > 0 ? std::max(0.0f, 1.0f - drag * dt) : 1.0f;
  for (size_t i = 0; i < particles.size();) {
    Particle& p = particles[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // The last particle fills the gap, so removal is cheap but order is not kept. `i` stays put
      // because the slot now holds a particle not yet visited.
      particles[i] = particles.back();
      particles.pop_back();
      continue;
    }
    p.velocity = (p.velocity + gravity * dt) * keep;
    p.position += p.velocity * dt;
    p.rotation += p.angularVelocity * dt;
    ++i;
  }
  if (playing) {
    float end = cycleTime + dt;
    // A long step may cross several cycles; each cycle's bursts fire once.
    while (playing) {
      // With duration 1, cycleTime 0.9 and dt 0.3, the first pass runs to 1.0 and the next covers
      // 0 to 0.2.
      float stepEnd = std::min(end, duration);
      while (nextBurst < bursts.size() && bursts[nextBurst].time <= stepEnd) Emit(bursts[nextBurst++].count);
      emitAccumulator += rateOverTime * (stepEnd - cycleTime);
      // The fraction carries over: a rate of 10 at 0.016 s adds 0.16 per step, so the seventh step
      // reaches 1.12, emits one and keeps 0.12.
      int whole = int(emitAccumulator);
      emitAccumulator -= float(whole);
      Emit(whole);
      if (end < duration) {
        cycleTime = end;
        break;
      }
      // A duration of 0 must end here even when looping, since `end` would never shrink.
      if (!looping || duration <= 0) {
        playing = false;
        break;
      }
      end -= duration;
      cycleTime = 0;
      nextBurst = 0;
    }
  }
  if (!IsAlive() && !finished) {
    // Set before the action, so later steps do not repeat it.
    finished = true;
    if (stopAction == StopAction::Disable) {
      GetNode().SetActive(false);
    } else if (stopAction == StopAction::Destroy) {
      GetNode().GetScene().Destroy(&GetNode());
    }
  }
}

void ParticleSystem::Update() { Simulate(Engine::Get().GetTime().GetDeltaTime()); }

glm::vec4 ParticleSystem::GetColor(const Particle& p) const {
  float t = p.age / p.lifetime;
  return p.startColor *
         Evaluate(colorOverLifetime, t, glm::vec4(1), [](const ColorKey& k) { return k.color; });
}

float ParticleSystem::GetSize(const Particle& p) const {
  float t = p.age / p.lifetime;
  return p.startSize * Evaluate(sizeOverLifetime, t, 1.0f, [](const FloatKey& k) { return k.value; });
}

}  // namespace engine
