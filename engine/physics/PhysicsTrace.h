#pragma once

// Every change the physics world makes to its Box2D world, in the order made, so that the same
// calls can be made again on a bare Box2D world (the physics benchmarks compare the engine's cost
// with Box2D's own that way, and check that both worlds end alike). Recording is off unless a
// trace is attached to the world, and then costs one test per call.
#include <box2d/box2d.h>

#include <cstdint>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/physics/LayerTable.h"

namespace eng {

struct PhysicsTrace {
  enum class Op : uint8_t {
    CreateBody,       // body; bodyDefs[body]
    DestroyBody,      // body
    CreateFixture,    // body, fixture; fixtures[fixture]
    DestroyFixture,   // body, fixture
    SetTransform,     // body, v = position, f = angle
    SetLinearVelocity,   // body, v
    SetAngularVelocity,  // body, f
    SetAwake,         // body, flag
    ResetMassData,    // body
    SetMassData,      // body, f = mass, v = centre, w.x = rotational inertia
    SetType,          // body, n = b2BodyType
    SetGravityScale,  // body, f
    SetLinearDamping,   // body, f
    SetAngularDamping,  // body, f
    SetFixedRotation,   // body, flag
    SetEnabled,       // body, flag
    ApplyForce,       // body, v = force, w = point
    ApplyForceToCenter,     // body, v
    ApplyImpulse,           // body, v = impulse, w = point
    ApplyImpulseToCenter,   // body, v
    ApplyTorque,            // body, f
    ApplyAngularImpulse,    // body, f
    Refilter,         // n = index in layerTables: every fixture refiltered, every body woken
    SetGravity,       // v
    Step,             // f = dt, n = velocity iterations, m = position iterations
  };
  struct Entry {
    Op op = Op::Step;
    bool flag = false;
    uint32_t body = 0, fixture = 0;
    int32_t n = 0, m = 0;
    float f = 0;
    b2Vec2 v{0, 0}, w{0, 0};
  };
  struct Fixture {
    b2FixtureDef def;  // def.shape is not kept: see shape
    std::variant<b2CircleShape, b2PolygonShape, b2EdgeShape> shape;
    int layer = 0;     // the collider object's layer, which the world's filter compares
  };

  std::vector<Entry> entries;
  std::vector<b2BodyDef> bodyDefs;  // by body id, user data cleared
  std::vector<Fixture> fixtures;    // by fixture id
  std::vector<LayerTable> layerTables;

  // For the world that records.
  b2Body* CreateBody(b2World& w, const b2BodyDef& def);
  void DestroyBody(b2World& w, b2Body* b);
  b2Fixture* CreateFixture(b2Body* b, const b2FixtureDef& def, int layer);
  void DestroyFixture(b2Body* b, b2Fixture* f);
  void Add(Op op, const b2Body* b, Entry e);
  void Add(Op op, const b2Body* b);
  int Steps() const;

 private:
  std::unordered_map<const void*, uint32_t> ids_;  // live bodies and fixtures
};

// The world's Box2D calls that change it, recorded when a trace is attached.
struct PhysicsTap {
  PhysicsTrace* trace = nullptr;
  using Op = PhysicsTrace::Op;
  using Entry = PhysicsTrace::Entry;

  void SetTransform(b2Body* b, b2Vec2 p, float angle) {
    if (trace) trace->Add(Op::SetTransform, b, {.f = angle, .v = p});
    b->SetTransform(p, angle);
  }
  void SetLinearVelocity(b2Body* b, b2Vec2 v) {
    if (trace) trace->Add(Op::SetLinearVelocity, b, {.v = v});
    b->SetLinearVelocity(v);
  }
  void SetAngularVelocity(b2Body* b, float w) {
    if (trace) trace->Add(Op::SetAngularVelocity, b, {.f = w});
    b->SetAngularVelocity(w);
  }
  void SetAwake(b2Body* b, bool on) {
    if (trace) trace->Add(Op::SetAwake, b, {.flag = on});
    b->SetAwake(on);
  }
  void ResetMassData(b2Body* b) {
    if (trace) trace->Add(Op::ResetMassData, b);
    b->ResetMassData();
  }
  void SetMassData(b2Body* b, const b2MassData& md) {
    if (trace) trace->Add(Op::SetMassData, b, {.f = md.mass, .v = md.center, .w = {md.I, 0}});
    b->SetMassData(&md);
  }
  void SetType(b2Body* b, b2BodyType t) {
    if (trace) trace->Add(Op::SetType, b, {.n = int32_t(t)});
    b->SetType(t);
  }
  void SetGravityScale(b2Body* b, float s) {
    if (trace) trace->Add(Op::SetGravityScale, b, {.f = s});
    b->SetGravityScale(s);
  }
  void SetLinearDamping(b2Body* b, float d) {
    if (trace) trace->Add(Op::SetLinearDamping, b, {.f = d});
    b->SetLinearDamping(d);
  }
  void SetAngularDamping(b2Body* b, float d) {
    if (trace) trace->Add(Op::SetAngularDamping, b, {.f = d});
    b->SetAngularDamping(d);
  }
  void SetFixedRotation(b2Body* b, bool on) {
    if (trace) trace->Add(Op::SetFixedRotation, b, {.flag = on});
    b->SetFixedRotation(on);
  }
  void SetEnabled(b2Body* b, bool on) {
    if (trace) trace->Add(Op::SetEnabled, b, {.flag = on});
    b->SetEnabled(on);
  }
  void ApplyForce(b2Body* b, b2Vec2 f, b2Vec2 at) {
    if (trace) trace->Add(Op::ApplyForce, b, {.v = f, .w = at});
    b->ApplyForce(f, at, true);
  }
  void ApplyForceToCenter(b2Body* b, b2Vec2 f) {
    if (trace) trace->Add(Op::ApplyForceToCenter, b, {.v = f});
    b->ApplyForceToCenter(f, true);
  }
  void ApplyImpulse(b2Body* b, b2Vec2 i, b2Vec2 at) {
    if (trace) trace->Add(Op::ApplyImpulse, b, {.v = i, .w = at});
    b->ApplyLinearImpulse(i, at, true);
  }
  void ApplyImpulseToCenter(b2Body* b, b2Vec2 i) {
    if (trace) trace->Add(Op::ApplyImpulseToCenter, b, {.v = i});
    b->ApplyLinearImpulseToCenter(i, true);
  }
  void ApplyTorque(b2Body* b, float t) {
    if (trace) trace->Add(Op::ApplyTorque, b, {.f = t});
    b->ApplyTorque(t, true);
  }
  void ApplyAngularImpulse(b2Body* b, float i) {
    if (trace) trace->Add(Op::ApplyAngularImpulse, b, {.f = i});
    b->ApplyAngularImpulse(i, true);
  }
};

// Replays a trace on a Box2D world of its own, with the recording world's layer filter.
class PhysicsReplay : b2ContactFilter {
 public:
  explicit PhysicsReplay(const PhysicsTrace& trace);
  ~PhysicsReplay() override;
  PhysicsReplay(const PhysicsReplay&) = delete;
  PhysicsReplay& operator=(const PhysicsReplay&) = delete;

  // Makes the calls up to and including the `steps`-th next step; false at the trace's end.
  bool Run(int steps);
  b2World world{b2Vec2(0.f, -9.81f)};

 private:
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
  void Play(const PhysicsTrace::Entry& e);

  const PhysicsTrace& trace_;
  size_t next_ = 0;
  const LayerTable* layers_ = nullptr;
  std::vector<b2Body*> bodies_;
  std::vector<b2Fixture*> fixtures_;
};

// Where every body of a Box2D world is, in the world's own order (two worlds that had the same
// calls list their bodies alike).
std::vector<b2Vec2> BodyPlaces(const b2World& w);

}  // namespace eng
