/*
 * Records changes to a Box2D world under numeric ids instead of pointers, and plays them back on a
 * second world. The recording half copies definitions and shapes into tables, appends entries in
 * call order and uses ids_ to turn live pointers into table indexes. The replay walks the entries
 * with next_ and keeps its own pointers at the same indexes. It holds a reference to the trace and
 * sizes its tables once, so recording must be over before it is built and the trace must outlive
 * it.
 */
#include "engine/physics/PhysicsTrace.h"

#include <algorithm>

namespace eng {

b2Body* PhysicsTrace::CreateBody(b2World& w, const b2BodyDef& def) {
  b2Body* b = w.CreateBody(&def);
  uint32_t id = uint32_t(bodyDefs.size());
  bodyDefs.push_back(def);
  // The pointer refers to an object of the recording side, which means nothing to a replay.
  bodyDefs.back().userData.pointer = 0;
  ids_[b] = id;
  Entry e;
  e.op = Op::CreateBody;
  e.body = id;
  entries.push_back(e);
  return b;
}

void PhysicsTrace::DestroyBody(b2World& w, b2Body* b) {
  // Recorded first, because Add finds the id in ids_ and would throw once the body is erased.
  Add(Op::DestroyBody, b);
  // Box2D reuses the memory of what it frees: forget the body and its fixtures.
  for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) ids_.erase(f);
  ids_.erase(b);
  w.DestroyBody(b);
}

// The shape must be a circle, edge or polygon, the three the variant can hold, and `b` must have
// been created through CreateBody, or ids_.at throws.
b2Fixture* PhysicsTrace::CreateFixture(b2Body* b, const b2FixtureDef& def, int layer) {
  b2Fixture* f = b->CreateFixture(&def);
  Fixture rec;
  rec.def = def;
  // The caller's shape may be gone by the time of the replay, so the pointer is dropped and the
  // shape copied by value.
  rec.def.shape = nullptr;
  rec.def.userData.pointer = 0;
  rec.layer = layer;
  switch (def.shape->GetType()) {
    case b2Shape::e_circle: rec.shape = *static_cast<const b2CircleShape*>(def.shape); break;
    case b2Shape::e_edge: rec.shape = *static_cast<const b2EdgeShape*>(def.shape); break;
    default: rec.shape = *static_cast<const b2PolygonShape*>(def.shape); break;
  }
  uint32_t id = uint32_t(fixtures.size());
  fixtures.push_back(std::move(rec));
  ids_[f] = id;
  Entry e;
  e.op = Op::CreateFixture;
  e.body = ids_.at(b);
  e.fixture = id;
  entries.push_back(e);
  return f;
}

void PhysicsTrace::DestroyFixture(b2Body* b, b2Fixture* f) {
  Entry e;
  e.op = Op::DestroyFixture;
  e.body = ids_.at(b);
  e.fixture = ids_.at(f);
  entries.push_back(e);
  ids_.erase(f);
  b->DestroyFixture(f);
}

void PhysicsTrace::Add(Op op, const b2Body* b, Entry e) {
  e.op = op;
  if (b) e.body = ids_.at(b);
  entries.push_back(e);
}

void PhysicsTrace::Add(Op op, const b2Body* b) { Add(op, b, Entry()); }

int PhysicsTrace::Steps() const {
  return int(std::count_if(entries.begin(), entries.end(), [](const Entry& e) { return e.op == Op::Step; }));
}

PhysicsReplay::PhysicsReplay(const PhysicsTrace& trace) : trace_(trace) {
  world.SetContactFilter(this);
  bodies_.resize(trace.bodyDefs.size(), nullptr);
  fixtures_.resize(trace.fixtures.size(), nullptr);
}

// The world member is destroyed after this body has run, so it must first let go of the filter,
// which is this object.
PhysicsReplay::~PhysicsReplay() { world.SetContactFilter(nullptr); }

bool PhysicsReplay::ShouldCollide(b2Fixture* a, b2Fixture* b) {
  // No table is set until the first Refilter entry is played; up to then everything collides.
  if (!layers_) return true;
  return layers_->Collide(int(a->GetUserData().pointer), int(b->GetUserData().pointer));
}

// With the entries CreateBody, Step, SetAwake, Step, Run(1) plays two and returns true; the next
// Run(1) plays the other two and returns false, although its step was made.
bool PhysicsReplay::Run(int steps) {
  const auto& entries = trace_.entries;
  while (steps > 0 && next_ < entries.size()) {
    const PhysicsTrace::Entry& e = entries[next_++];
    Play(e);
    if (e.op == PhysicsTrace::Op::Step) --steps;
  }
  return next_ < entries.size();
}

void PhysicsReplay::Play(const PhysicsTrace::Entry& e) {
  using Op = PhysicsTrace::Op;
  // Entries for the whole world leave body at 0, which is out of range when the trace has no
  // bodies; their cases do not use `b`.
  b2Body* b = e.body < bodies_.size() ? bodies_[e.body] : nullptr;
  switch (e.op) {
    case Op::CreateBody: bodies_[e.body] = world.CreateBody(&trace_.bodyDefs[e.body]); break;
    case Op::DestroyBody:
      world.DestroyBody(b);
      bodies_[e.body] = nullptr;
      break;
    case Op::CreateFixture: {
      const PhysicsTrace::Fixture& rec = trace_.fixtures[e.fixture];
      b2FixtureDef fd = rec.def;
      fd.userData.pointer = uintptr_t(rec.layer);
      // Points into the trace's copy; Box2D clones the shape during CreateFixture.
      fd.shape = std::visit([](const auto& s) -> const b2Shape* { return &s; }, rec.shape);
      fixtures_[e.fixture] = b->CreateFixture(&fd);
      break;
    }
    case Op::DestroyFixture:
      b->DestroyFixture(fixtures_[e.fixture]);
      fixtures_[e.fixture] = nullptr;
      break;
    case Op::SetTransform: b->SetTransform(e.v, e.f); break;
    case Op::SetLinearVelocity: b->SetLinearVelocity(e.v); break;
    case Op::SetAngularVelocity: b->SetAngularVelocity(e.f); break;
    case Op::SetAwake: b->SetAwake(e.flag); break;
    case Op::ResetMassData: b->ResetMassData(); break;
    case Op::SetMassData: {
      b2MassData md;
      md.mass = e.f;
      md.center = e.v;
      md.I = e.w.x;
      b->SetMassData(&md);
      break;
    }
    case Op::SetType: b->SetType(b2BodyType(e.n)); break;
    case Op::SetGravityScale: b->SetGravityScale(e.f); break;
    case Op::SetLinearDamping: b->SetLinearDamping(e.f); break;
    case Op::SetAngularDamping: b->SetAngularDamping(e.f); break;
    case Op::SetFixedRotation: b->SetFixedRotation(e.flag); break;
    case Op::SetEnabled: b->SetEnabled(e.flag); break;
    case Op::ApplyForce: b->ApplyForce(e.v, e.w, true); break;
    case Op::ApplyForceToCenter: b->ApplyForceToCenter(e.v, true); break;
    case Op::ApplyImpulse: b->ApplyLinearImpulse(e.v, e.w, true); break;
    case Op::ApplyImpulseToCenter: b->ApplyLinearImpulseToCenter(e.v, true); break;
    case Op::ApplyTorque: b->ApplyTorque(e.f, true); break;
    case Op::ApplyAngularImpulse: b->ApplyAngularImpulse(e.f, true); break;
    case Op::Refilter:
      layers_ = &trace_.layerTables[size_t(e.n)];
      for (b2Body* body = world.GetBodyList(); body; body = body->GetNext()) {
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
        body->SetAwake(true);
      }
      break;
    case Op::SetGravity: world.SetGravity(e.v); break;
    case Op::Step: world.Step(e.f, e.n, e.m); break;
  }
}

// Box2D puts a new body at the head of its list, so bodies created as 0, 1, 2 come out as 2, 1, 0.
std::vector<b2Vec2> BodyPlaces(const b2World& w) {
  std::vector<b2Vec2> out;
  for (const b2Body* b = w.GetBodyList(); b; b = b->GetNext()) out.push_back(b->GetPosition());
  return out;
}

}  // namespace eng
