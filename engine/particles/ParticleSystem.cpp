/*
 * Emits, moves and retires 2D particles and reports what they hit. In each physics step
 * ParticleSystems runs Simulate on the registered systems; Simulate counts the particles due, has
 * Emit create them, then ages and moves the living ones. Positions and velocities are held in
 * simulation space, either the world's or the emitter's, and are converted for rays and back. Hits
 * are queued through Collided and delivered after the systems have stepped.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/JsonNumbers.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/runtime/Runtime.h"

namespace eng {

namespace {

// The initialiser is run for its side effect, registering the installer; the bool merely gives it
// something to initialise.
[[maybe_unused]] const bool kInstalled = [] {
  RegisterServiceInstaller(150, [](World& w) { w.Install<ParticleSystems>(w); });
  return true;
}();

// Bounced particles restart this far off the surface, so the next ray does not start on it.
constexpr float kSkin = 1e-3f;

// Turns counterclockwise: (1, 0) by 90 degrees becomes (0, 1).
Vec2 Rotate(Vec2 v, float deg) {
  float c = std::cos(deg * kDeg2Rad), s = std::sin(deg * kDeg2Rad);
  return {c * v.x - s * v.y, s * v.x + c * v.y};
}

}  // namespace

// Takes either [0.5, 10] or the object form. The count must be written as an integer, so 10.0 is
// refused.
void FieldTraits<ParticleBurst>::Load(ParticleBurst& b, const nlohmann::json& j, FieldLoader&) {
  if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number_integer()) {
    b.time = detail::Num(j[0]);
    b.count = detail::Int(j[1]);
  } else if (j.is_object() && j.contains("time") && j["time"].is_number() && j.contains("count") &&
             j["count"].is_number_integer()) {
    b.time = detail::Num(j["time"]);
    b.count = detail::Int(j["count"]);
  } else {
    throw FieldError("expected a burst {\"time\": seconds, \"count\": particles}, got " + j.dump());
  }
  if (b.time < 0 || b.count < 0)
    throw FieldError("a burst needs a time and a count of 0 or more, got " + j.dump());
}

void ParticleSystem::Enabled() {
  service_ = world().Get<ParticleSystems>();
  if (service_) service_->Add(*this);
  if (playOnAwake) Play();
}

// Living particles vanish at once, but the random state stays, so enabling again continues the
// sequence instead of repeating it.
void ParticleSystem::Disabled() {
  if (service_) service_->Remove(*this);
  running_ = false;
  particles_.clear();
}

// Does nothing to a system already running; otherwise the clock restarts and living particles
// stay.
void ParticleSystem::Play() {
  if (!seeded_) {
    seeded_ = true;
    // A seed of 0 becomes 1, because xorshift can never leave the state 0.
    rng_ = randomSeed != 0 ? uint32_t(randomSeed) : 1u;
  }
  if (running_) return;
  running_ = true;
  time_ = 0;
  emitCarry_ = 0;
}

// Living particles go on moving until they die, as Simulate keeps working while any are left.
void ParticleSystem::Stop() { running_ = false; }

void ParticleSystem::StopAndClear() {
  running_ = false;
  Clear();
}

void ParticleSystem::Clear() { particles_.clear(); }

// Works without Play, hence the seeding here too. Whatever would exceed maxParticles is dropped.
void ParticleSystem::Emit(int count) {
  if (!seeded_) {
    seeded_ = true;
    rng_ = randomSeed != 0 ? uint32_t(randomSeed) : 1u;
  }
  for (int i = 0; i < count && int(particles_.size()) < maxParticles; ++i) EmitOne();
}

float ParticleSystem::Random01() {
  // xorshift32: cheap, and the same sequence on every run for a given seed.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // The upper 24 bits fit a float exactly, so the result runs from 0 up to but not including 1.
  return float(rng_ >> 8) / float(1u << 24);
}

Vec2 ParticleSystem::ToWorld(Vec2 p) const {
  if (simulationSpace == ParticleSpace::World) return p;
  Vec3 w = object().position() + object().rotation() * Vec3(p);
  return {w.x, w.y};
}

// Directions are only rotated; adding the emitter's position, as ToWorld does, would distort
// velocities.
Vec2 ParticleSystem::DirToWorld(Vec2 d) const {
  if (simulationSpace == ParticleSpace::World) return d;
  return (object().rotation() * Vec3(d)).xy();
}

Vec2 ParticleSystem::ToSim(Vec2 w) const {
  if (simulationSpace == ParticleSpace::World) return w;
  Vec3 l = object().rotation().Inverse() * (Vec3(w) - object().position());
  return {l.x, l.y};
}

Vec2 ParticleSystem::DirToSim(Vec2 w) const {
  if (simulationSpace == ParticleSpace::World) return w;
  return (object().rotation().Inverse() * Vec3(w)).xy();
}

Vec3 ParticleSystem::WorldPosition(const Particle& p) const {
  Vec2 w = ToWorld(p.position);
  return {w.x, w.y, object().position().z};
}

void ParticleSystem::EmitOne() {
  Vec2 pos, dir;
  if (shape == ParticleShape::Circle) {
    // The square root spreads particles evenly over the disc's area; without it they would crowd
    // the centre. The order of the two draws is part of the sequence a seed gives.
    float r = radius * std::sqrt(Random01());
    float a = Random01() * 360.f;
    dir = Rotate({1, 0}, a);
    pos = dir * r;
  } else {
    // Across the cone's base; the direction opens out with the distance from the axis.
    float u = Random01() * 2.f - 1.f;
    pos = {u * radius, 0};
    // With angle 30, u = 0 goes straight up and u = 0.5 leans 15 degrees to the right, the side it
    // starts on.
    dir = Rotate({0, 1}, -u * angle);
  }
  Particle p;
  p.size = startSize;
  p.color = startColor;
  p.lifetime = std::max(startLifetime, 1e-3f);
  if (simulationSpace == ParticleSpace::World) {
    // Placed in the world once, at birth, so a moving emitter leaves these behind; those in the
    // other branch move with it.
    Vec3 w = object().position() + object().rotation() * Vec3(pos);
    p.position = {w.x, w.y};
    p.velocity = (object().rotation() * Vec3(dir)).xy() * startSpeed;
  } else {
    p.position = pos;
    p.velocity = dir * startSpeed;
  }
  // A colliding particle must not start inside a wall: a ray from inside a shape does not hit
  // it, so the particle would pass straight through. One whose place in the emitter lies in a
  // solid collider starts just short of it instead, on the line from the emitter's centre.
  if (collision && !(pos == Vec2{0, 0}))
    if (PhysicsWorld2D* physics = PhysicsWorld2D::Of(world())) {
      Vec2 centre = object().position().xy(), at = ToWorld(p.position);
      RayHit2D hit;
      if (physics->RaycastSegment(centre, at, collidesWith, false, hit)) {
        Vec2 back = at - centre;
        float len = back.Length();
        // `back` has length len, so the factor makes the step back exactly kSkin long: for len = 2
        // it is 0.0005.
        p.position = ToSim(hit.point - back * (kSkin / std::max(len, 1e-6f)));
      }
    }
  particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
  if (!running_ && particles_.empty()) return;

  if (running_) {
    // What is due this step, counted only up to the cap: no more can be alive at once, and
    // a rate or bursts far beyond it then cannot overflow the count.
    const long long cap = std::max(maxParticles, 0);
    long long n = 0;
    auto add = [&](long long more) { n = std::min(n + std::max(more, 0ll), cap); };
    if (emitting) {
      // Fractions carry over between steps. At 30 per second and steps of 0.02 s, 0.6 is due: the
      // first step emits none, the second reaches 1.2, emits one and keeps 0.2.
      emitCarry_ += std::max(rateOverTime, 0.f) * dt;
      float whole = std::floor(emitCarry_);
      emitCarry_ -= whole;
      // Compared as floats first, since converting a float too large for long long is undefined.
      add(whole >= float(cap) ? cap : static_cast<long long>(whole));
    }
    float t0 = time_, t1 = time_ + dt;
    float end = std::max(duration, 1e-3f);
    // The window includes t0 but not t1, so a burst on the border of two steps fires once. Bursts
    // at or past the duration never fire.
    for (const ParticleBurst& b : bursts)
      if (emitting && b.time >= t0 && b.time < std::min(t1, end)) add(b.count);
    if (t1 >= end - 1e-5f) {  // steps of 0.02 s add up to a little under a whole second
      if (looping) {
        t1 = std::max(t1 - end, 0.f);
        // Fires the bursts that the part of the step beyond the wrap has already reached. With
        // duration 1, time 0.99 and dt 0.02, t1 becomes 0.01 and a burst at 0 goes off now; the
        // next step starts after it.
        for (const ParticleBurst& b : bursts)
          if (emitting && b.time < t1) add(b.count);
      } else {
        // Only emission ends here; the particles already out live on.
        running_ = false;
        t1 = end;
      }
    }
    time_ = t1;
    // New particles take part in this step's move.
    Emit(int(n));
  }

  PhysicsWorld2D* physics = collision ? PhysicsWorld2D::Of(world()) : nullptr;
  Vec2 g = DirToSim(Physics2D::gravity() * gravityModifier);
  RayHit2D hit;
  for (size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += dt;
    bool dead = p.age >= p.lifetime;
    if (!dead) {
      // Velocity changes before position, so this step's gravity already acts on the move;
      // swapping the two would alter the paths.
      p.velocity += g * dt;
      Vec2 next = p.position + p.velocity * dt;
      Vec2 from = ToWorld(p.position), to = ToWorld(next);
      // The ray covers the whole move, so a fast particle cannot skip over a thin collider between
      // two steps.
      if (physics && physics->RaycastSegment(from, to, collidesWith, collideWithTriggers, hit)) {
        if (service_) service_->Collided(*this, hit.collider->object());
        if (collisionMode == ParticleCollisionMode::Kill) {
          dead = true;
        } else {
          // The loss is a share of the full lifetime: 0.25 of 4 seconds ages the particle by one
          // second, which may kill it here.
          p.age += lifetimeLoss * p.lifetime;
          dead = p.age >= p.lifetime;
          Vec2 v = DirToWorld(p.velocity);
          // Splits the velocity into a part along the normal, which is reversed and scaled by
          // bounce, and a part along the surface. With (3, -4), normal (0, 1), bounce 0.5 and
          // dampen 0 the result is (3, 2); dampen 0.5 halves that to (1.5, 1).
          Vec2 vn = hit.normal * Dot(v, hit.normal);
          Vec2 vt = v - vn;
          v = (vt - vn * bounce) * (1.f - Clamp01(dampen));
          p.velocity = DirToSim(v);
          // The rest of this step's move is given up; the particle continues from the surface in
          // the next step.
          p.position = ToSim(hit.point + hit.normal * kSkin);
        }
      } else {
        p.position = next;
      }
    }
    if (dead) {
      // The last particle fills the gap, so i stays put to let that one have its turn. The order
      // of particles is not kept.
      particles_[i] = particles_.back();
      particles_.pop_back();
    } else {
      ++i;
    }
  }
}

void ParticleSystems::Add(ParticleSystem& ps) {
  if (std::find(systems_.begin(), systems_.end(), &ps) == systems_.end()) systems_.push_back(&ps);
}

void ParticleSystems::Remove(ParticleSystem& ps) { std::erase(systems_, &ps); }

void ParticleSystems::Collided(ParticleSystem& ps, Object& other) {
  hits_.push_back({&ps.object(), &other});
}

void ParticleSystems::PhysicsStep(float dt) {
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->Simulate(dt);
  // Delivered after every system has stepped: a receiver may switch systems and colliders off.
  for (size_t i = 0; i < hits_.size(); ++i) {
    // Copied, and the loop goes by index, so a hit queued by a receiver cannot pull the current
    // one away.
    Hit h = hits_[i];
    auto deliver = [](Object* to, Object* about) {
      for (size_t k = 0; k < to->components().size(); ++k) {
        // Asked before each component, as the one before may have deactivated either object. The
        // size is read anew for the same reason: a receiver can change the list.
        if (!to->activeInHierarchy() || !about->activeInHierarchy()) return;
        Component* c = to->components()[k].get();
        if (c->Alive()) c->ParticleCollision(*about);
      }
    };
    Object* system = h.system.get();
    Object* other = h.other.get();
    if (system && other) deliver(system, other);
    // Looked up again because the first delivery may have destroyed either object.
    system = h.system.get();
    other = h.other.get();
    if (system && other) deliver(other, system);
  }
  hits_.clear();
}

// The quoted names are independent of the C++ ones: renaming a member leaves its registered name
// as it was.
PE_COMPONENT(ParticleSystem, eng::Component) {
  t.Field("duration", &ParticleSystem::duration);
  t.Field("looping", &ParticleSystem::looping);
  t.Field("playOnAwake", &ParticleSystem::playOnAwake);
  t.Field("startLifetime", &ParticleSystem::startLifetime);
  t.Field("startSpeed", &ParticleSystem::startSpeed);
  t.Field("startSize", &ParticleSystem::startSize);
  t.Field("startColor", &ParticleSystem::startColor);
  t.Field("gravityModifier", &ParticleSystem::gravityModifier);
  t.Field("maxParticles", &ParticleSystem::maxParticles);
  t.Field("simulationSpace", &ParticleSystem::simulationSpace);
  t.Field("randomSeed", &ParticleSystem::randomSeed);
  t.Field("emitting", &ParticleSystem::emitting);
  t.Field("rateOverTime", &ParticleSystem::rateOverTime);
  t.Field("bursts", &ParticleSystem::bursts);
  t.Field("shape", &ParticleSystem::shape);
  t.Field("angle", &ParticleSystem::angle);
  t.Field("radius", &ParticleSystem::radius);
  t.Field("collision", &ParticleSystem::collision);
  t.Field("collidesWith", &ParticleSystem::collidesWith);
  t.Field("collideWithTriggers", &ParticleSystem::collideWithTriggers);
  t.Field("collisionMode", &ParticleSystem::collisionMode);
  t.Field("dampen", &ParticleSystem::dampen);
  t.Field("sortingOrder", &ParticleSystem::sortingOrder);
  t.Field("bounce", &ParticleSystem::bounce);
  t.Field("lifetimeLoss", &ParticleSystem::lifetimeLoss);
  // Only the calls without arguments are registered here; Emit, which needs a count, is not among
  // them.
  t.Method("Play", &ParticleSystem::Play);
  t.Method("Stop", &ParticleSystem::Stop);
  t.Method("StopAndClear", &ParticleSystem::StopAndClear);
  t.Method("Clear", &ParticleSystem::Clear);
}

}  // namespace eng
