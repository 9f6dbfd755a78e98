#include "engine/physics/PhysicsWorld2D.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory_resource>
#include <stdexcept>
#include <unordered_map>

#include <box2d/box2d.h>
#include <nlohmann/json.hpp>

#include "BuildInfo.h"
#include "engine/core/FieldTypes.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/SceneManager.h"

namespace eng {

using namespace physics_detail;

namespace {

[[maybe_unused]] const bool kInstalled = [] {
  RegisterServiceInstaller(100, [](World& w) { w.Install<PhysicsWorld2D>(w); });
  return true;
}();

constexpr float kMaxRayLength = 1e5f;

inline b2Vec2 B(Vec2 v) { return {v.x, v.y}; }
inline Vec2 V(b2Vec2 v) { return {v.x, v.y}; }

inline int LayerOf(const Collider2D& c) { return std::clamp(c.object().layer, 0, kLayerCount - 1); }

inline uint64_t PairKey(uint32_t a, uint32_t b) {
  return a < b ? (uint64_t(a) << 32) | b : (uint64_t(b) << 32) | a;
}

b2BodyType ToB2(BodyType t) {
  switch (t) {
    case BodyType::Kinematic: return b2_kinematicBody;
    case BodyType::Static: return b2_staticBody;
    default: return b2_dynamicBody;
  }
}

Vec2 Rotate(Vec2 v, float c, float s) { return {c * v.x - s * v.y, s * v.x + c * v.y}; }

}  // namespace

float ZAngle(Quat q) {
  return std::atan2(2.f * (q.w * q.z + q.x * q.y), 1.f - 2.f * (q.x * q.x + q.z * q.z));
}

// ---------------------------------------------------------------------------------------------
// Layers

LayerTable::LayerTable() {
  names[0] = "Default";
  names[1] = "TransparentFX";
  names[2] = "Ignore Raycast";
  names[4] = "Water";
  names[5] = "UI";
}

bool LayerTable::Collide(int a, int b) const {
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return true;
  return !(ignore[a] & (1u << b));
}

void LayerTable::SetIgnore(int a, int b, bool on) {
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return;
  if (on) {
    ignore[a] |= 1u << b;
    ignore[b] |= 1u << a;
  } else {
    ignore[a] &= ~(1u << b);
    ignore[b] &= ~(1u << a);
  }
}

int LayerTable::Find(std::string_view name) const {
  if (name.empty()) return -1;
  for (int i = 0; i < kLayerCount; ++i)
    if (names[i] == name) return i;
  return -1;
}

LayerTable LayerTable::FromJson(const nlohmann::json& doc, const std::string& where) {
  auto fail = [&](const std::string& what) {
    throw std::runtime_error(where + ": " + what);
  };
  if (!doc.is_object()) fail("expected an object with \"layers\" and \"ignore\"");
  LayerTable t;
  t.names.fill("");
  if (doc.contains("layers")) {
    const auto& l = doc["layers"];
    if (!l.is_array() || l.size() > size_t(kLayerCount))
      fail("\"layers\" must be a list of at most 32 names");
    for (size_t i = 0; i < l.size(); ++i) {
      if (!l[i].is_string()) fail("layer " + std::to_string(i) + " must be a name (\"\" for none)");
      std::string n = l[i].get<std::string>();
      if (!n.empty() && t.Find(n) >= 0) fail("layer name \"" + n + "\" is used twice");
      t.names[i] = n;
    }
  }
  if (doc.contains("ignore")) {
    const auto& ig = doc["ignore"];
    if (!ig.is_array()) fail("\"ignore\" must be a list of pairs of layers");
    for (size_t i = 0; i < ig.size(); ++i) {
      const auto& pair = ig[i];
      if (!pair.is_array() || pair.size() != 2)
        fail("ignore entry " + std::to_string(i) + " must be a pair of layers, got " + pair.dump());
      int layer[2];
      for (int k = 0; k < 2; ++k) {
        const auto& e = pair[k];
        if (e.is_number_integer()) {
          std::optional<int> n = detail::Whole<int>(e);  // 4294967297 is not layer 1
          if (!n || *n < 0 || *n >= kLayerCount)
            fail("ignore entry " + std::to_string(i) + ": layer " + e.dump() + " is not 0-31");
          layer[k] = *n;
        } else if (e.is_string()) {
          layer[k] = t.Find(e.get<std::string>());
          if (layer[k] < 0)
            fail("ignore entry " + std::to_string(i) + ": no layer named " + e.dump());
        } else {
          fail("ignore entry " + std::to_string(i) + ": expected a layer name or number, got " +
               e.dump());
        }
      }
      t.SetIgnore(layer[0], layer[1], true);
    }
  }
  return t;
}

// ---------------------------------------------------------------------------------------------
// The world

PhysicsWorld2D::Impl::Impl(World& w) : world(w), b2(b2Vec2(0.f, -9.81f)), trig(&pool), coll(&pool) {
  b2.SetContactListener(this);
  b2.SetContactFilter(this);
  slots.resize(1);  // id 0: no collider
  raw.reserve(1024);
  deliveries.reserve(1024);
  touched.reserve(1024);
  trig.reserve(1024);
  coll.reserve(4096);
}

PhysicsWorld2D::Impl::~Impl() {
  b2.SetContactListener(nullptr);
  b2.SetContactFilter(nullptr);
}

// Box2D callbacks: only collect.
void PhysicsWorld2D::Impl::BeginContact(b2Contact* c) {
  b2Fixture* fa = c->GetFixtureA();
  b2Fixture* fb = c->GetFixtureB();
  RawEvent e;
  e.a = uint32_t(fa->GetUserData().pointer);
  e.b = uint32_t(fb->GetUserData().pointer);
  e.begin = true;
  e.sensor = fa->IsSensor() || fb->IsSensor();
  if (!e.sensor) {
    b2WorldManifold wm;
    c->GetWorldManifold(&wm);
    int n = c->GetManifold()->pointCount;
    b2Vec2 p = n >= 2 ? 0.5f * (wm.points[0] + wm.points[1]) : wm.points[0];
    e.point = V(p);
    e.normal = V(wm.normal);
    e.relVel = V(fb->GetBody()->GetLinearVelocityFromWorldPoint(p) -
                 fa->GetBody()->GetLinearVelocityFromWorldPoint(p));
  }
  raw.push_back(e);
}

void PhysicsWorld2D::Impl::EndContact(b2Contact* c) {
  b2Fixture* fa = c->GetFixtureA();
  b2Fixture* fb = c->GetFixtureB();
  RawEvent e;
  e.a = uint32_t(fa->GetUserData().pointer);
  e.b = uint32_t(fb->GetUserData().pointer);
  e.begin = false;
  e.sensor = fa->IsSensor() || fb->IsSensor();
  raw.push_back(e);
}

bool PhysicsWorld2D::Impl::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
  Collider2D* a = slots[fa->GetUserData().pointer].collider;
  Collider2D* b = slots[fb->GetUserData().pointer].collider;
  if (!a || !b) return false;
  return layers.Collide(LayerOf(*a), LayerOf(*b));  // loaded before any step
}

const LayerTable& PhysicsWorld2D::Impl::Layers() {
  if (!layersLoaded) {
    layersLoaded = true;
    std::filesystem::path root = build::kContentDir;
    if (auto* sm = world.Get<SceneManager>()) root = sm->loader().root();
    std::filesystem::path file = root / "physics" / "layers.json";
    if (std::filesystem::exists(file)) LoadLayersFile(file);
  }
  return layers;
}

bool PhysicsWorld2D::Impl::LoadLayersFile(const std::filesystem::path& file) {
  layersLoaded = true;
  std::ifstream in(file);
  if (!in) {
    LogWarning("physics layers: cannot read " + file.string() +
               "; every layer collides with every other");
    layers = LayerTable();
    return false;
  }
  try {
    layers = LayerTable::FromJson(ReadJsonFile(file), file.string());
  } catch (const std::exception& e) {
    std::string what = e.what();
    if (what.rfind(file.string(), 0) != 0) what = file.string() + ": " + what;
    LogWarning("physics layers: " + what + "; every layer collides with every other");
    layers = LayerTable();
    return false;
  }
  Refilter();
  return true;
}

void PhysicsWorld2D::Impl::Refilter() {
  for (b2Body* b = b2.GetBodyList(); b; b = b->GetNext()) {
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
    b->SetAwake(true);  // a sleeping pair is filtered again only once a body wakes
  }
}

// Ids --------------------------------------------------------------------------------------

uint32_t PhysicsWorld2D::Impl::Register(Collider2D& c) {
  uint32_t id;
  if (!freeIds.empty()) {
    id = freeIds.back();
    freeIds.pop_back();
  } else {
    id = uint32_t(slots.size());
    slots.emplace_back();
  }
  Slot& s = slots[id];
  s.collider = &c;
  ++s.gen;
  return id;
}

void PhysicsWorld2D::Impl::Release(uint32_t id) {
  ColliderLeaves(id);
  Slot& s = slots[id];
  s.collider = nullptr;
  ++s.gen;
  s.pending = false;
  freeIds.push_back(id);
}

// Bodies -----------------------------------------------------------------------------------

BodyRec* PhysicsWorld2D::Impl::NewBody(Object& o, Rigidbody2D* rb) {
  b2BodyDef def;
  Vec3 p = o.position();
  Quat q = o.rotation();
  float angle = ZAngle(q);
  def.position = b2Vec2(p.x, p.y);
  def.angle = angle;
  if (rb) {
    def.type = ToB2(rb->bodyType);
    def.gravityScale = rb->gravityScale;
    def.linearDamping = std::max(0.f, rb->linearDrag);
    def.angularDamping = std::max(0.f, rb->angularDrag);
    def.fixedRotation = rb->freezeRotation;
    def.enabled = rb->simulated;
    if (def.type != b2_staticBody) {
      def.linearVelocity = B(rb->savedVelocity_);
      def.angularVelocity = rb->savedAngularVelocity_ * kDeg2Rad;
    }
  } else {
    def.type = b2_staticBody;
  }
  auto rec = std::make_unique<BodyRec>();
  rec->object = &o;
  rec->rb = rb;
  rec->pos = p;
  rec->rot = q;
  rec->angle = angle;
  def.userData.pointer = reinterpret_cast<uintptr_t>(rec.get());
  rec->body = b2.CreateBody(&def);
  rec->index = bodies.size();
  BodyRec* raw = rec.get();
  bodies.push_back(std::move(rec));
  return raw;
}

void PhysicsWorld2D::Impl::DeleteBody(BodyRec* rec) {
  WakeContacts(rec->body);
  b2.DestroyBody(rec->body);
  size_t i = rec->index;
  if (i + 1 != bodies.size()) {
    std::swap(bodies[i], bodies.back());
    bodies[i]->index = i;
  }
  bodies.pop_back();
}

void PhysicsWorld2D::Impl::BodyEnabled(Rigidbody2D& rb) {
  if (rb.rec_) return;
  BodyRec* rec = NewBody(rb.object(), &rb);
  rb.rec_ = rec;
  rec->massDirty = true;
  anyMassDirty = true;
  // Colliders below that belong to a farther body, or to none, now belong to this one.
  for (Collider2D* c : rb.object().GetComponentsInChildren<Collider2D>())
    if (c->id_ && slots[c->id_].body) MarkPending(c->id_);
}

void PhysicsWorld2D::Impl::BodyDisabled(Rigidbody2D& rb) {
  BodyRec* rec = rb.rec_;
  if (!rec) return;
  if (rec->body->GetType() != b2_staticBody) {
    rb.savedVelocity_ = V(rec->body->GetLinearVelocity());
    rb.savedAngularVelocity_ = rec->body->GetAngularVelocity() * kRad2Deg;
  }
  // Its colliders look for another home (a body farther up, or a static one of their own).
  for (uint32_t id : rec->colliders) {
    Slot& s = slots[id];
    s.fixtures.clear();  // destroyed with the body
    s.body = nullptr;
    MarkPending(id);
  }
  rec->colliders.clear();
  rb.rec_ = nullptr;
  DeleteBody(rec);
}

void PhysicsWorld2D::Impl::ApplyMass(BodyRec& rec) {
  rec.massDirty = false;
  Rigidbody2D* rb = rec.rb;
  b2Body* b = rec.body;
  if (!rb || b->GetType() != b2_dynamicBody) return;
  b->ResetMassData();
  if (rb->useAutoMass) return;
  float want = std::max(rb->mass, 1e-4f);
  b2MassData md;
  b->GetMassData(&md);
  b2Vec2 c = md.center;
  float cc = b2Dot(c, c);
  float iCenter = 0;
  if (md.mass > 0 && !b->IsFixedRotation()) iCenter = (md.I - md.mass * cc) * (want / md.mass);
  md.mass = want;
  md.I = iCenter + want * cc;
  b->SetMassData(&md);
}

void PhysicsWorld2D::Impl::WakeContacts(b2Body* b) {
  for (b2ContactEdge* e = b->GetContactList(); e; e = e->next) e->other->SetAwake(true);
}

void PhysicsWorld2D::Impl::WakeOverlapping(b2Body* b) {
  struct Waker : b2QueryCallback {
    bool ReportFixture(b2Fixture* f) override {
      if (f->GetBody()->GetType() == b2_dynamicBody) f->GetBody()->SetAwake(true);
      return true;
    }
  } waker;
  for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
    for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) b2.QueryAABB(&waker, f->GetAABB(i));
}

BodyRec* PhysicsWorld2D::Impl::NearestBody(Object& o) {
  for (Object* p = &o; p; p = p->parent())
    for (auto& c : p->components())
      if (auto* rb = dynamic_cast<Rigidbody2D*>(c.get()); rb && rb->rec_) return rb->rec_;
  return nullptr;
}

// Colliders --------------------------------------------------------------------------------

void PhysicsWorld2D::Impl::MarkPending(uint32_t id) {
  Slot& s = slots[id];
  if (s.pending) return;
  s.pending = true;
  pending.push_back(id);
}

void PhysicsWorld2D::Impl::ColliderEnabled(Collider2D& c) {
  if (!c.id_) c.id_ = Register(c);
  MarkPending(c.id_);
}

void PhysicsWorld2D::Impl::ColliderLeaves(uint32_t id) {
  Slot& s = slots[id];
  s.pending = false;
  RemovePairs(id);
  Unhome(id);
  RunDeliveries();  // outside a delivery the exits go out now; inside, after the current call
}

void PhysicsWorld2D::Impl::Flush() {
  if (!pending.empty()) {
    // Homing runs no game code, so the list cannot change under the loop.
    for (size_t i = 0; i < pending.size(); ++i) Home(pending[i]);
    pending.clear();
  }
  if (anyMassDirty) {
    anyMassDirty = false;
    for (auto& rec : bodies)
      if (rec->massDirty) ApplyMass(*rec);
  }
}

void PhysicsWorld2D::Impl::Home(uint32_t id) {
  Slot& s = slots[id];
  if (!s.pending) return;
  s.pending = false;
  Collider2D* c = s.collider;
  if (!c || !c->IsActiveAndEnabled()) return;
  BodyRec* want = NearestBody(c->object());
  if (s.body && ((want && s.body == want) || (!want && s.ownBody))) return;
  Unhome(id);
  if (!want) {
    want = NewBody(c->object(), nullptr);
    s.ownBody = true;
  }
  s.body = want;
  want->colliders.push_back(id);
  BuildFixtures(id);
}

void PhysicsWorld2D::Impl::Unhome(uint32_t id) {
  Slot& s = slots[id];
  BodyRec* rec = s.body;
  if (!rec) return;
  DestroyFixtures(s, *rec);
  std::erase(rec->colliders, id);
  s.body = nullptr;
  if (s.ownBody) {
    s.ownBody = false;
    DeleteBody(rec);
  }
}

void PhysicsWorld2D::Impl::DestroyFixtures(Slot& s, BodyRec& rec) {
  if (s.fixtures.empty()) return;
  // Bodies resting on the shape fall once it is gone, even if they had gone to sleep on it.
  for (b2ContactEdge* e = rec.body->GetContactList(); e; e = e->next) e->other->SetAwake(true);
  for (b2Fixture* f : s.fixtures) rec.body->DestroyFixture(f);
  s.fixtures.clear();
  if (rec.rb) {
    rec.massDirty = true;
    anyMassDirty = true;
  }
}

void PhysicsWorld2D::Impl::Rebuild(uint32_t id) {
  Slot& s = slots[id];
  if (!s.body) return;
  DestroyFixtures(s, *s.body);
  BuildFixtures(id);
}

void PhysicsWorld2D::Impl::BuildFixtures(uint32_t id) {
  Slot& s = slots[id];
  Collider2D& c = *s.collider;
  BodyRec& rec = *s.body;
  Object& co = c.object();
  s.scale = co.lossyScale();
  float relAngle = 0;
  Vec2 relPos;
  if (&co != rec.object) {
    Vec3 bp = rec.object->position();
    float ba = ZAngle(rec.object->rotation());
    Vec3 cp = co.position();
    relPos = Rotate(Vec2(cp.x - bp.x, cp.y - bp.y), std::cos(-ba), std::sin(-ba));
    relAngle = ZAngle(co.rotation()) - ba;
  }
  s.relPos = relPos;
  s.relAngle = relAngle;
  float rc = std::cos(relAngle), rs = std::sin(relAngle);
  auto T = [&](Vec2 v) { return B(Rotate(v, rc, rs) + relPos); };
  // Box2D asserts on shapes it cannot compute, as sizes near a float's limit make; nothing in a
  // chamber comes near a thousand kilometres.
  auto reachable = [](b2Vec2 v) { return std::fabs(v.x) <= 1e6f && std::fabs(v.y) <= 1e6f; };

  pieces.clear();
  c.BuildPieces(Vec2(s.scale.x, s.scale.y), pieces);
  b2FixtureDef fd;
  fd.friction = std::max(0.f, c.friction);
  fd.restitution = std::max(0.f, c.bounciness);
  fd.density = std::max(0.f, c.density);
  fd.isSensor = c.isTrigger;
  fd.userData.pointer = id;
  int made = 0;
  for (const Collider2D::Piece& p : pieces) {
    b2CircleShape circle;
    b2PolygonShape poly;
    b2EdgeShape edge;
    switch (p.kind) {
      case Collider2D::Piece::Circle:
        if (!(p.radius > b2_linearSlop && p.radius <= 1e6f && reachable(T(p.center)))) continue;
        circle.m_p = T(p.center);
        circle.m_radius = p.radius;
        fd.shape = &circle;
        break;
      case Collider2D::Piece::Polygon: {
        if (p.points.size() < 3 || p.points.size() > size_t(b2_maxPolygonVertices)) continue;
        if (std::fabs(physics_detail::SignedArea(p.points)) < b2_linearSlop * b2_linearSlop) continue;
        // Box2D welds corners closer than this and would put a default box in place of the rest.
        bool shortEdge = false;
        for (size_t i = 0; i < p.points.size(); ++i)
          shortEdge |= Distance(p.points[i], p.points[(i + 1) % p.points.size()]) <= b2_linearSlop;
        if (shortEdge) continue;
        b2Vec2 v[b2_maxPolygonVertices];
        for (size_t i = 0; i < p.points.size(); ++i) v[i] = T(p.points[i]);
        if (!std::all_of(v, v + p.points.size(), reachable)) continue;
        poly.Set(v, int32(p.points.size()));
        fd.shape = &poly;
        break;
      }
      case Collider2D::Piece::Segment:
        if (p.points.size() != 2 || Distance(p.points[0], p.points[1]) <= b2_linearSlop) continue;
        if (!reachable(T(p.points[0])) || !reachable(T(p.points[1]))) continue;
        edge.SetTwoSided(T(p.points[0]), T(p.points[1]));
        fd.shape = &edge;
        break;
    }
    s.fixtures.push_back(rec.body->CreateFixture(&fd));
    ++made;
  }
  if (made == 0 && !s.warnedEmpty) {
    s.warnedEmpty = true;
    LogWarning("physics: the " + std::string(c.type() ? c.type()->name : "collider") + " on " +
               co.Path() + " has no usable shape (too few points, too small, too flat or too large)");
  }
  if (rec.rb) {
    rec.massDirty = true;
    anyMassDirty = true;
  }
  // A new shape under sleeping bodies wakes them so that they feel it.
  WakeOverlapping(rec.body);
}

// Contacts ---------------------------------------------------------------------------------

PhysicsWorld2D::Impl::PairMap& PhysicsWorld2D::Impl::MapFor(bool sensor) {
  return sensor ? trig : coll;
}

void PhysicsWorld2D::Impl::RemovePairs(uint32_t id) {
  Slot& s = slots[id];
  ++s.gen;  // whatever was queued to or from it is void now
  if (!kinPrev.empty())
    std::erase_if(kinPrev, [id](uint64_t k) { return uint32_t(k >> 32) == id || uint32_t(k) == id; });
  if (s.pairs == 0) return;
  for (int m = 0; m < 2; ++m) {
    PairMap& map = MapFor(m == 0);
    for (auto it = map.begin(); it != map.end();) {
      Pair& p = it->second;
      if (p.lo != id && p.hi != id) {
        ++it;
        continue;
      }
      uint32_t other = p.lo == id ? p.hi : p.lo;
      bool selfEntered = p.lo == id ? p.enteredLo : p.enteredHi;
      bool otherEntered = p.lo == id ? p.enteredHi : p.enteredLo;
      Delivery d;
      d.kind = Delivery::Exit;
      d.trigger = m == 0;
      d.key = it->first;
      if (otherEntered) {
        d.self = other;
        d.other = id;
        d.selfGen = slots[other].gen;
        d.otherGen = s.gen;
        deliveries.push_back(d);
      }
      if (selfEntered) {
        d.self = id;
        d.other = other;
        d.selfGen = s.gen;
        d.otherGen = slots[other].gen;
        deliveries.push_back(d);
      }
      --slots[other].pairs;
      it = map.erase(it);
    }
  }
  s.pairs = 0;
}

void PhysicsWorld2D::Impl::KinematicPass() {
  kinNow.clear();
  struct Finder : b2QueryCallback {
    Impl* impl;
    b2Fixture* mine;
    int child;
    bool ReportFixture(b2Fixture* f) override {
      b2Body* other = f->GetBody();
      b2Body* body = mine->GetBody();
      if (other == body || other->GetType() == b2_dynamicBody) return true;
      if (!mine->IsSensor() && !f->IsSensor()) return true;
      uint32_t a = uint32_t(mine->GetUserData().pointer), b = uint32_t(f->GetUserData().pointer);
      if (a == b || !impl->ShouldCollide(mine, f)) return true;
      for (int j = 0; j < f->GetShape()->GetChildCount(); ++j)
        if (b2TestOverlap(mine->GetShape(), child, f->GetShape(), j, body->GetTransform(),
                          other->GetTransform())) {
          impl->kinNow.push_back(PairKey(a, b));
          break;
        }
      return true;
    }
  } finder;
  finder.impl = this;
  for (auto& rec : bodies) {
    b2Body* b = rec->body;
    if (b->GetType() != b2_kinematicBody || !b->IsEnabled()) continue;
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
      finder.mine = f;
      for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) {
        finder.child = i;
        b2.QueryAABB(&finder, f->GetAABB(i));
      }
    }
  }
  if (kinNow.empty() && kinPrev.empty()) return;
  std::sort(kinNow.begin(), kinNow.end());
  kinNow.erase(std::unique(kinNow.begin(), kinNow.end()), kinNow.end());
  // Differences with the last step become begin and end events like Box2D's own.
  size_t i = 0, j = 0;
  auto emit = [&](uint64_t key, bool begin) {
    RawEvent e;
    e.a = uint32_t(key >> 32);
    e.b = uint32_t(key);
    e.begin = begin;
    e.sensor = true;
    raw.push_back(e);
  };
  while (i < kinNow.size() || j < kinPrev.size()) {
    if (j == kinPrev.size() || (i < kinNow.size() && kinNow[i] < kinPrev[j])) {
      emit(kinNow[i++], true);
    } else if (i == kinNow.size() || kinPrev[j] < kinNow[i]) {
      emit(kinPrev[j++], false);
    } else {
      ++i;
      ++j;
    }
  }
  std::swap(kinNow, kinPrev);
}

void PhysicsWorld2D::Impl::Fold() {
  touched.clear();
  for (const RawEvent& e : raw) {
    PairMap& map = MapFor(e.sensor);
    uint64_t key = PairKey(e.a, e.b);
    if (e.begin) {
      if (!slots[e.a].collider || !slots[e.b].collider) continue;
      auto [it, inserted] = map.try_emplace(key);
      Pair& p = it->second;
      if (inserted) {
        p.lo = std::min(e.a, e.b);
        p.hi = std::max(e.a, e.b);
        p.fixtureA = e.a;
        p.point = e.point;
        p.normal = e.normal;
        p.relVel = e.relVel;
        ++slots[p.lo].pairs;
        ++slots[p.hi].pairs;
      }
      if (!p.touched) {
        p.touched = true;
        touched.push_back({key, e.sensor});
      }
      ++p.count;
    } else {
      auto it = map.find(key);
      if (it == map.end()) continue;
      Pair& p = it->second;
      if (p.count > 0) --p.count;
      if (!p.touched) {
        p.touched = true;
        touched.push_back({key, e.sensor});
      }
    }
  }
  raw.clear();

  for (const Touched& t : touched) {
    PairMap& map = MapFor(t.sensor);
    auto it = map.find(t.key);
    if (it == map.end()) continue;
    Pair& p = it->second;
    p.touched = false;
    Delivery d;
    d.trigger = t.sensor;
    d.key = t.key;
    if (p.isNew && p.count > 0) {
      p.isNew = false;
      d.kind = Delivery::Enter;
      PushBoth(d, p);
      continue;
    }
    if (p.count > 0) continue;
    if (!p.isNew) {
      d.kind = Delivery::Exit;
      if (p.enteredLo) PushSide(d, p, p.lo, p.hi);
      if (p.enteredHi) PushSide(d, p, p.hi, p.lo);
    }
    --slots[p.lo].pairs;
    --slots[p.hi].pairs;
    map.erase(it);
  }

  for (auto& [key, p] : trig) {
    Delivery d;
    d.kind = Delivery::Stay;
    d.trigger = true;
    d.key = key;
    PushBoth(d, p);
  }
}

void PhysicsWorld2D::Impl::PushSide(Delivery d, const Pair& p, uint32_t self, uint32_t other) {
  d.self = self;
  d.other = other;
  d.selfGen = slots[self].gen;
  d.otherGen = slots[other].gen;
  if (!d.trigger && d.kind == Delivery::Enter) {
    // Box2D's normal points from fixture A to B; each side sees it pointing at itself.
    bool selfIsA = self == p.fixtureA;
    d.point = p.point;
    d.normal = selfIsA ? -p.normal : p.normal;
    d.relVel = selfIsA ? p.relVel : -p.relVel;
  }
  deliveries.push_back(d);
}

void PhysicsWorld2D::Impl::PushBoth(Delivery d, const Pair& p) {
  PushSide(d, p, p.lo, p.hi);
  PushSide(d, p, p.hi, p.lo);
}

bool PhysicsWorld2D::Impl::Valid(uint32_t id, uint32_t gen) const {
  const Slot& s = slots[id];
  return s.collider && s.gen == gen;
}

void PhysicsWorld2D::Impl::RunDeliveries() {
  if (dispatching || deliveries.empty()) return;
  dispatching = true;
  struct Reset {
    Impl* impl;
    ~Reset() {
      impl->deliveries.clear();
      impl->dispatching = false;
    }
  } reset{this};
  for (size_t i = 0; i < deliveries.size(); ++i) {
    Delivery d = deliveries[i];  // the list may grow while this one is delivered
    if (!Valid(d.self, d.selfGen) || !Valid(d.other, d.otherGen)) continue;
    if (d.kind == Delivery::Enter) {
      PairMap& map = MapFor(d.trigger);
      auto it = map.find(d.key);
      if (it == map.end()) continue;
      if (it->second.lo == d.self)
        it->second.enteredLo = true;
      else
        it->second.enteredHi = true;
    }
    Deliver(d);
  }
}

void PhysicsWorld2D::Impl::Deliver(const Delivery& d) {
  Collider2D* self = slots[d.self].collider;
  Collider2D* other = slots[d.other].collider;
  auto still = [&] { return Valid(d.self, d.selfGen) && Valid(d.other, d.otherGen); };
  auto each = [&](Object& obj, auto&& call) {
    // By index: a call may add components to the object.
    for (size_t i = 0; i < obj.components().size(); ++i) {
      Component* c = obj.components()[i].get();
      if (!c->Alive()) continue;
      call(*c);
      if (!still()) return false;
    }
    return true;
  };
  Object& obj = self->object();
  if (d.trigger) {
    switch (d.kind) {
      case Delivery::Enter: each(obj, [&](Component& c) { c.TriggerEnter(*other); }); break;
      case Delivery::Stay: each(obj, [&](Component& c) { c.TriggerStay(*other); }); break;
      case Delivery::Exit: each(obj, [&](Component& c) { c.TriggerExit(*other); }); break;
    }
    return;
  }
  Collision2D col;
  col.collider = other;
  col.otherCollider = self;
  col.rigidbody = other->attachedRigidbody();
  col.otherRigidbody = self->attachedRigidbody();
  col.point = d.point;
  col.normal = d.normal;
  col.relativeVelocity = d.relVel;
  if (d.kind == Delivery::Exit) {
    Vec2 vo = col.rigidbody ? col.rigidbody->velocity() : Vec2();
    Vec2 vs = col.otherRigidbody ? col.otherRigidbody->velocity() : Vec2();
    col.relativeVelocity = vo - vs;
  }
  Object* bodyObj = col.otherRigidbody ? &col.otherRigidbody->object() : nullptr;
  auto call = [&](Component& c) {
    if (d.kind == Delivery::Enter)
      c.CollisionEnter(col);
    else
      c.CollisionExit(col);
  };
  if (!each(obj, call)) return;
  if (bodyObj && bodyObj != &obj) each(*bodyObj, call);
}

// The step ---------------------------------------------------------------------------------

void PhysicsWorld2D::Impl::SyncBefore(float dt) {
  for (auto& recPtr : bodies) {
    BodyRec& rec = *recPtr;
    Object& o = *rec.object;
    b2Body* b = rec.body;
    Vec3 p = o.position();
    Quat q = o.rotation();
    if (!(p == rec.pos) || !(q == rec.rot)) {
      float angle = ZAngle(q);
      switch (b->GetType()) {
        case b2_dynamicBody:
          b->SetTransform(b2Vec2(p.x, p.y), angle);
          b->SetAwake(true);
          break;
        case b2_kinematicBody: {
          b2Vec2 d(p.x - b->GetPosition().x, p.y - b->GetPosition().y);
          // Box2D moves a body at most b2_maxTranslation per step; a longer move (a spawn, a
          // jump to a waypoint) is a teleport, not a push.
          if (d.Length() > 0.9f * b2_maxTranslation) {
            b->SetTransform(b2Vec2(p.x, p.y), angle);
            b->SetLinearVelocity(b2Vec2(0, 0));
            b->SetAngularVelocity(0);
            rec.driven = false;
            break;
          }
          float da = std::remainder(angle - b->GetAngle(), 2.f * kPi);
          b->SetLinearVelocity(b2Vec2(d.x / dt, d.y / dt));
          b->SetAngularVelocity(da / dt);
          rec.driven = true;
          break;
        }
        case b2_staticBody:
          WakeContacts(b);
          b->SetTransform(b2Vec2(p.x, p.y), angle);
          WakeOverlapping(b);
          break;
      }
      rec.pos = p;
      rec.rot = q;
      rec.angle = angle;
    } else if (rec.driven) {
      b->SetLinearVelocity(b2Vec2(0, 0));
      b->SetAngularVelocity(0);
      rec.driven = false;
    }
    // Shapes follow a change of scale, and of the place of a collider's object on its body.
    for (size_t i = 0; i < rec.colliders.size(); ++i) {
      uint32_t id = rec.colliders[i];
      Slot& s = slots[id];
      Object& co = s.collider->object();
      bool rebuild = !(co.lossyScale() == s.scale);
      if (!rebuild && &co != rec.object) {
        float ba = ZAngle(q);
        Vec3 cp = co.position();
        Vec2 rp = Rotate(Vec2(cp.x - p.x, cp.y - p.y), std::cos(-ba), std::sin(-ba));
        float ra = ZAngle(co.rotation()) - ba;
        rebuild = Distance(rp, s.relPos) > 1e-5f || std::fabs(std::remainder(ra - s.relAngle, 2.f * kPi)) > 1e-5f;
      }
      if (rebuild) Rebuild(id);
    }
  }
}

void PhysicsWorld2D::Impl::WriteBack() {
  for (auto& recPtr : bodies) {
    BodyRec& rec = *recPtr;
    b2Body* b = rec.body;
    b2BodyType type = b->GetType();
    if (type == b2_staticBody || !b->IsAwake() || !b->IsEnabled()) continue;
    if (type == b2_kinematicBody && rec.driven) continue;  // its object is already there
    const b2Vec2& bp = b->GetPosition();
    float ba = b->GetAngle();
    Object& o = *rec.object;
    if (bp.x != rec.pos.x || bp.y != rec.pos.y) {
      o.SetPosition(Vec3(bp.x, bp.y, rec.pos.z));
      rec.pos = o.position();
    }
    if (ba != rec.angle) {
      if (!b->IsFixedRotation()) {
        // Turn about z only, keeping any tilt the object has about x or y.
        o.SetRotation(Quat::AngleZ((ba - rec.angle) * kRad2Deg) * rec.rot);
        rec.rot = o.rotation();
      }
      rec.angle = ba;
    }
  }
}

void PhysicsWorld2D::Impl::Step(float dt) {
  Layers();
  Flush();
  SyncBefore(dt);
  Flush();  // shapes rebuilt for a new scale may have changed a body's mass
  b2.Step(dt, velocityIterations, positionIterations);
  KinematicPass();
  WriteBack();
  Fold();
  RunDeliveries();
}

// ---------------------------------------------------------------------------------------------
// Service

PhysicsWorld2D::PhysicsWorld2D(World& world) : impl_(std::make_unique<Impl>(world)) {}

PhysicsWorld2D::~PhysicsWorld2D() = default;

PhysicsWorld2D* PhysicsWorld2D::Of(World& world) { return world.Get<PhysicsWorld2D>(); }

Vec2 PhysicsWorld2D::gravity() const { return V(impl_->b2.GetGravity()); }

void PhysicsWorld2D::SetGravity(Vec2 g) {
  impl_->b2.SetGravity(B(g));
  for (auto& rec : impl_->bodies) rec->body->SetAwake(true);
}

const LayerTable& PhysicsWorld2D::layers() { return impl_->Layers(); }

void PhysicsWorld2D::SetLayers(const LayerTable& table) {
  impl_->layers = table;
  impl_->layersLoaded = true;
  impl_->Refilter();
}

bool PhysicsWorld2D::LoadLayersFile(const std::filesystem::path& file) {
  return impl_->LoadLayersFile(file);
}

void PhysicsWorld2D::PhysicsStep(float dt) {
  impl_->velocityIterations = velocityIterations;
  impl_->positionIterations = positionIterations;
  impl_->Step(dt);
}

size_t PhysicsWorld2D::BodyCount() const { return impl_->bodies.size(); }

size_t PhysicsWorld2D::TouchingPairCount() const { return impl_->trig.size() + impl_->coll.size(); }

bool PhysicsWorld2D::RaycastSegment(Vec2 from, Vec2 to, int layerMask, bool hitTriggers,
                                    RayHit2D& out) {
  Impl& im = *impl_;
  im.Flush();
  if ((to - from).Length() < 1e-6f) return false;
  struct Ray : b2RayCastCallback {
    Impl* impl;
    uint32_t mask;
    bool triggers;
    RayHit2D* out;
    bool hit = false;
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal,
                        float fraction) override {
      if (f->IsSensor() && !triggers) return -1;
      Collider2D* c = impl->slots[f->GetUserData().pointer].collider;
      if (!c || !(mask & (1u << LayerOf(*c)))) return -1;
      hit = true;
      out->collider = c;
      out->point = V(point);
      out->normal = V(normal);
      out->fraction = fraction;
      return fraction;
    }
  } ray;
  ray.impl = &im;
  ray.mask = uint32_t(layerMask);
  ray.triggers = hitTriggers;
  ray.out = &out;
  im.b2.RayCast(&ray, B(from), B(to));
  return ray.hit;
}

RaycastHit2D PhysicsWorld2D::Raycast(Vec2 origin, Vec2 direction, float distance, int layerMask,
                                     bool hitTriggers) {
  RaycastHit2D result;
  Vec2 dir = direction.Normalized();
  if (dir.Length() < 0.5f || !(distance > 0)) return result;
  float reach = std::min(distance, kMaxRayLength);
  RayHit2D hit;
  if (!RaycastSegment(origin, origin + dir * reach, layerMask, hitTriggers, hit)) return result;
  result.collider = hit.collider;
  result.point = hit.point;
  result.normal = hit.normal;
  result.distance = reach * hit.fraction;
  result.fraction = std::isfinite(distance) ? hit.fraction : 0.f;
  if (std::isfinite(distance) && distance > reach) result.fraction = result.distance / distance;
  return result;
}

void PhysicsWorld2D::OverlapCircleAll(Vec2 center, float radius, int layerMask, bool hitTriggers,
                                      std::vector<Collider2D*>& out) {
  Impl& im = *impl_;
  im.Flush();
  out.clear();
  b2CircleShape circle;
  circle.m_p = B(center);
  circle.m_radius = std::max(radius, 0.f);
  b2Transform identity;
  identity.SetIdentity();
  struct Query : b2QueryCallback {
    Impl* impl;
    const b2CircleShape* circle;
    const b2Transform* identity;
    uint32_t mask;
    bool triggers;
    std::vector<Collider2D*>* out;
    bool ReportFixture(b2Fixture* f) override {
      if (f->IsSensor() && !triggers) return true;
      Collider2D* c = impl->slots[f->GetUserData().pointer].collider;
      if (!c || !(mask & (1u << LayerOf(*c)))) return true;
      if (std::find(out->begin(), out->end(), c) != out->end()) return true;
      for (int j = 0; j < f->GetShape()->GetChildCount(); ++j)
        if (b2TestOverlap(circle, 0, f->GetShape(), j, *identity, f->GetBody()->GetTransform())) {
          out->push_back(c);
          break;
        }
      return true;
    }
  } q;
  q.impl = &im;
  q.circle = &circle;
  q.identity = &identity;
  q.mask = uint32_t(layerMask);
  q.triggers = hitTriggers;
  q.out = &out;
  b2AABB box;
  box.lowerBound = B(center - Vec2(radius, radius));
  box.upperBound = B(center + Vec2(radius, radius));
  im.b2.QueryAABB(&q, box);
}

Collider2D* PhysicsWorld2D::OverlapCircle(Vec2 center, float radius, int layerMask,
                                          bool hitTriggers) {
  std::vector<Collider2D*> all;
  OverlapCircleAll(center, radius, layerMask, hitTriggers, all);
  return all.empty() ? nullptr : all.front();
}

Collider2D* PhysicsWorld2D::OverlapPoint(Vec2 point, int layerMask, bool hitTriggers) {
  Impl& im = *impl_;
  im.Flush();
  struct Query : b2QueryCallback {
    Impl* impl;
    b2Vec2 p;
    uint32_t mask;
    bool triggers;
    Collider2D* found = nullptr;
    bool ReportFixture(b2Fixture* f) override {
      if (f->IsSensor() && !triggers) return true;
      Collider2D* c = impl->slots[f->GetUserData().pointer].collider;
      if (!c || !(mask & (1u << LayerOf(*c)))) return true;
      if (!f->TestPoint(p)) return true;
      found = c;
      return false;
    }
  } q;
  q.impl = &im;
  q.p = B(point);
  q.mask = uint32_t(layerMask);
  q.triggers = hitTriggers;
  b2AABB box;
  box.lowerBound = q.p - b2Vec2(1e-4f, 1e-4f);
  box.upperBound = q.p + b2Vec2(1e-4f, 1e-4f);
  im.b2.QueryAABB(&q, box);
  return q.found;
}

// ---------------------------------------------------------------------------------------------
// Free functions on the current world

namespace {
PhysicsWorld2D* Current() {
  return World::HasCurrent() ? PhysicsWorld2D::Of(World::Current()) : nullptr;
}
}  // namespace

Object& Collision2D::object() const { return collider->object(); }

Object* RaycastHit2D::object() const {
  Collider2D* c = collider.get();
  return c ? &c->object() : nullptr;
}

Rigidbody2D* RaycastHit2D::rigidbody() const {
  Collider2D* c = collider.get();
  return c ? c->attachedRigidbody() : nullptr;
}

namespace Physics2D {

RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance, int layerMask, bool hitTriggers) {
  PhysicsWorld2D* pw = Current();
  return pw ? pw->Raycast(origin, direction, distance, layerMask, hitTriggers) : RaycastHit2D{};
}

Collider2D* OverlapCircle(Vec2 center, float radius, int layerMask, bool hitTriggers) {
  PhysicsWorld2D* pw = Current();
  return pw ? pw->OverlapCircle(center, radius, layerMask, hitTriggers) : nullptr;
}

std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius, int layerMask,
                                          bool hitTriggers) {
  std::vector<Collider2D*> out;
  if (PhysicsWorld2D* pw = Current()) pw->OverlapCircleAll(center, radius, layerMask, hitTriggers, out);
  return out;
}

Collider2D* OverlapPoint(Vec2 point, int layerMask, bool hitTriggers) {
  PhysicsWorld2D* pw = Current();
  return pw ? pw->OverlapPoint(point, layerMask, hitTriggers) : nullptr;
}

int NameToLayer(std::string_view name) {
  PhysicsWorld2D* pw = Current();
  return pw ? pw->layers().Find(name) : LayerTable().Find(name);
}

std::string LayerToName(int layer) {
  if (layer < 0 || layer >= kLayerCount) return "";
  PhysicsWorld2D* pw = Current();
  return pw ? pw->layers().names[layer] : LayerTable().names[layer];
}

int GetMask(std::initializer_list<std::string_view> names) {
  uint32_t mask = 0;
  for (std::string_view n : names)
    if (int l = NameToLayer(n); l >= 0) mask |= 1u << l;
  return int(mask);
}

void IgnoreLayerCollision(int a, int b, bool ignore) {
  PhysicsWorld2D* pw = Current();
  if (!pw) return;
  LayerTable t = pw->layers();
  t.SetIgnore(a, b, ignore);
  pw->SetLayers(t);
}

bool GetIgnoreLayerCollision(int a, int b) {
  PhysicsWorld2D* pw = Current();
  return pw && !pw->layers().Collide(a, b);
}

Vec2 gravity() {
  PhysicsWorld2D* pw = Current();
  return pw ? pw->gravity() : Vec2(0, -9.81f);
}

void SetGravity(Vec2 g) {
  if (PhysicsWorld2D* pw = Current()) pw->SetGravity(g);
}

}  // namespace Physics2D

}  // namespace eng
