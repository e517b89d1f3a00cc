#pragma once
// CPU particles: bursts and a rate over time, lifetime, speed, shape, gravity, colour and size over
// life, rotation, world or local space, and what to do when done. Simulated in Update with the
// engine's Random (so a seed replays the same effect) and drawn in one call per system. Runs headless.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace engine {

/// A value picked uniformly between min and max (equal ends: a constant).
struct FloatRange {
  float min = 0;
  float max = 0;
  FloatRange() = default;
  FloatRange(float value) : min(value), max(value) {}
  FloatRange(float lo, float hi) : min(lo), max(hi) {}
};

struct ParticleBurst {
  /// Seconds into the cycle.
  float time = 0;
  int count = 10;
};

/// A key of a curve over a particle's life: `time` 0..1.
struct ColorKey {
  float time;
  glm::vec4 color;
};
struct FloatKey {
  float time;
  float value;
};

enum class ParticleShape { Cone, Sphere, Box };
enum class SimulationSpace { Local, World };
enum class StopAction { None, Disable, Destroy };

struct Particle {
  glm::vec3 position;
  glm::vec3 velocity;
  glm::vec4 startColor;
  float startSize;
  /// Degrees.
  float rotation;
  float angularVelocity;
  float age;
  float lifetime;
};

class ParticleSystem : public ComponentT<ParticleSystem> {
 public:
  /// Seconds of one emission cycle.
  float duration = 1.0f;
  /// Starts a new cycle when one ends.
  bool looping = true;
  /// Plays as soon as the component wakes.
  bool playOnAwake = true;
  /// Particles beyond this are not emitted.
  int maxParticles = 1000;
  /// Seconds.
  FloatRange startLifetime{1.0f};
  /// World units per second along the emission direction.
  FloatRange startSpeed{5.0f};
  /// Quad edge in world units.
  FloatRange startSize{0.2f};
  /// Degrees, and degrees per second.
  FloatRange startRotation{0.0f};
  FloatRange angularVelocity{0.0f};
  /// Each particle starts with a colour picked at random between these two.
  glm::vec4 startColorA{1, 1, 1, 1};
  glm::vec4 startColorB{1, 1, 1, 1};
  /// Scale of the world's gravity (-9.81 on y) on the particles.
  float gravityModifier = 0.0f;
  /// Velocity lost per second, as a fraction (0 = none).
  float drag = 0.0f;
  /// Particles per second, spread evenly.
  float rateOverTime = 10.0f;
  /// Extra particles at set times of each cycle.
  std::vector<ParticleBurst> bursts;

  /// Where particles start and which way they go.
  ParticleShape shape = ParticleShape::Cone;
  /// Cone: half angle in degrees around the node's up (+y).
  float coneAngle = 25.0f;
  /// Cone and sphere: particles start this far out from the centre, at random.
  float radius = 0.0f;
  /// Box: the full size of the box particles start in; they move along the node's up.
  glm::vec3 boxSize{1, 1, 1};

  /// Multiplied into the start colour over life; empty: no change.
  std::vector<ColorKey> colorOverLifetime;
  /// Multiplied into the start size over life; empty: no change.
  std::vector<FloatKey> sizeOverLifetime;
  /// Local particles move with the node; world ones stay where they were emitted.
  SimulationSpace simulationSpace = SimulationSpace::Local;
  /// What happens to the node or component once the last particle of a stopped system dies.
  StopAction stopAction = StopAction::None;
  /// Picture of one particle; null draws a soft round dot.
  std::shared_ptr<Texture> texture;
  /// Transparent or Additive.
  MaterialMode blendMode = MaterialMode::Transparent;
  /// Drawn after the 2D overlay, over the UI (confetti and sparkles placed at a UI element).
  bool drawAboveOverlay = false;

  /// Starts emitting from the beginning of a cycle.
  void Play();
  /// Stops emitting; live particles finish their lives.
  void Stop();
  /// Removes every live particle.
  void Clear();
  /// Emits `count` particles now.
  void Emit(int count);
  /// Emitting.
  bool IsPlaying() const { return playing; }
  /// Emitting, or particles still alive.
  bool IsAlive() const { return playing || !particles.empty(); }
  /// The live particles.
  size_t GetParticleCount() const { return particles.size(); }
  const std::vector<Particle>& GetParticles() const { return particles; }
  /// Advances the system by `dt` seconds (Update does this with the frame time).
  void Simulate(float dt);

  /// The colour and size of a particle now, after the curves over life.
  glm::vec4 GetColor(const Particle& p) const;
  float GetSize(const Particle& p) const;

  /// Plays when playOnAwake is set.
  void Awake() override;
  /// Simulates the frame's time.
  void Update() override;

 private:
  void EmitOne();
  std::vector<Particle> particles;
  float cycleTime = 0;
  float emitAccumulator = 0;
  size_t nextBurst = 0;
  bool playing = false;
  // True until something is emitted, so a system that never played takes no stop action.
  bool finished = true;
};

}  // namespace engine
