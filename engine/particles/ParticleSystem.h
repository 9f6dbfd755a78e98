#pragma once

#include <cstdint>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"
#include "engine/core/FieldTypes.h"
#include "engine/core/Math.h"
#include "engine/core/Service.h"

namespace eng {

class ParticleSystems;

// `count` particles at `time` seconds into each cycle. In content files: {"time": 0, "count": 30}.
struct ParticleBurst {
  float time = 0;
  int count = 0;
};

template <>
struct FieldTraits<ParticleBurst> : PlainCopy<ParticleBurst> {
  static const char* Name() { return "burst"; }
  static void Load(ParticleBurst& b, const nlohmann::json& j, FieldLoader&);
};

enum class ParticleShape { Cone = 0, Circle = 1 };
enum class ParticleSpace { Local = 0, World = 1 };
enum class ParticleCollisionMode { Bounce = 0, Kill = 1 };

struct Particle {
  Vec2 position;  // in the simulation space (world, or the system's object when Local)
  Vec2 velocity;
  float size = 1;
  Color color;
  float age = 0;
  float lifetime = 1;
};

// Emits particles in the x-y plane and moves them. Particles step with the physics steps (after
// the physics world), so the pause freezes them and collisions see the world as it stands. A
// particle that collides sends ParticleCollision to the components of this system's object
// (naming the collider's object) and to those of the collider's object (naming this one), once
// per collision.
//
// The cone opens around the object's up axis (+y turned by the object's rotation); the circle
// shape starts particles anywhere in its radius, moving away from its centre.
class ParticleSystem : public Component {
 public:
  // Main.
  float duration = 5.f;
  bool looping = true;
  bool playOnAwake = true;
  float startLifetime = 5.f;
  float startSpeed = 5.f;
  float startSize = 1.f;
  Color startColor;
  float gravityModifier = 0.f;
  int maxParticles = 1000;
  ParticleSpace simulationSpace = ParticleSpace::Local;
  int randomSeed = 1;
  // Emission.
  bool emitting = true;
  float rateOverTime = 10.f;
  std::vector<ParticleBurst> bursts;
  // Shape.
  ParticleShape shape = ParticleShape::Cone;
  float angle = 25.f;   // cone half angle, degrees
  float radius = 1.f;   // cone base or circle radius
  // Collision with 2D colliders.
  bool collision = false;
  int collidesWith = -1;  // layer mask
  bool collideWithTriggers = true;
  ParticleCollisionMode collisionMode = ParticleCollisionMode::Bounce;
  float dampen = 0.f;        // share of speed lost at each bounce
  float bounce = 1.f;        // share of the speed into the surface kept, reversed
  float lifetimeLoss = 0.f;  // share of the start lifetime lost at each collision
  // Drawing: among the sprites by the same order (after the sprites of its own order). Gas and
  // smoke sit behind the walls, confetti over everything.
  int sortingOrder = 0;

  void Play();
  // Stops emitting; the particles alive finish their lives.
  void Stop();
  void StopAndClear();
  void Clear();
  // Emits `count` particles now.
  void Emit(int count);
  void SetEmitting(bool on) { emitting = on; }

  // Between Play and Stop (or the end of a cycle that does not loop).
  bool isPlaying() const { return running_; }
  bool isEmitting() const { return running_ && emitting; }
  // Playing, or particles still alive.
  bool IsAlive() const { return running_ || !particles_.empty(); }
  int particleCount() const { return int(particles_.size()); }
  float time() const { return time_; }  // into the current cycle

  // For drawing: the live particles, and where one is in the world.
  const std::vector<Particle>& particles() const { return particles_; }
  Vec3 WorldPosition(const Particle& p) const;

  // One step of `dt` seconds; the service calls it in each physics step.
  void Simulate(float dt);

 protected:
  void Enabled() override;
  void Disabled() override;

 private:
  void EmitOne();
  float Random01();
  Vec2 ToWorld(Vec2 local) const;
  Vec2 DirToWorld(Vec2 local) const;
  Vec2 ToSim(Vec2 world) const;
  Vec2 DirToSim(Vec2 world) const;

  ParticleSystems* service_ = nullptr;
  std::vector<Particle> particles_;
  bool running_ = false;
  float time_ = 0;
  float emitCarry_ = 0;
  uint32_t rng_ = 1;
  bool seeded_ = false;
};

// Steps every playing particle system once per physics step and delivers their collisions.
class ParticleSystems : public Service {
 public:
  explicit ParticleSystems(World& world) : world_(world) {}
  void PhysicsStep(float dt) override;

  void Add(ParticleSystem& ps);
  void Remove(ParticleSystem& ps);
  // A collision found while stepping; delivered once every system has stepped.
  void Collided(ParticleSystem& ps, Object& other);
  size_t Count() const { return systems_.size(); }

 private:
  struct Hit {
    Handle<Object> system;
    Handle<Object> other;
  };
  World& world_;
  std::vector<ParticleSystem*> systems_;
  std::vector<Hit> hits_;
};

}  // namespace eng
