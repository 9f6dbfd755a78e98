// Liquid drops poured into a three-chamber container with walls and pins, each drop carrying a
// component that reads its trigger contacts: the engine's physics step (component steps, transform
// sync, the Box2D step, contact delivery, frame dispatch) against stepping the same Box2D world
// with nothing around it. 50 steps a second for 10 s of game time.
#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <chrono>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/runtime/Runtime.h"

namespace {

constexpr float kStep = 0.02f;
constexpr int kSteps = 500;  // 10 s
constexpr float kDropRadius = 0.08f;

struct Block {
  float x, y, w, h;
  bool sensor;
};

// Outer walls and floor, two inner walls, a row of pins above the chambers, and a trigger zone
// at the bottom of each chamber.
const std::vector<Block>& Container() {
  static const std::vector<Block> blocks = {
      {0, -0.1f, 6.4f, 0.2f, false},    {-3.1f, 8, 0.2f, 16, false},      {3.1f, 8, 0.2f, 16, false},
      {-1, 2, 0.1f, 4, false},          {1, 2, 0.1f, 4, false},           {-2.2f, 5, 0.3f, 0.1f, false},
      {-0.6f, 5.5f, 0.3f, 0.1f, false}, {0.6f, 5.5f, 0.3f, 0.1f, false},  {2.2f, 5, 0.3f, 0.1f, false},
      {-2, 0.5f, 1.9f, 1, true},        {0, 0.5f, 1.9f, 1, true},         {2, 0.5f, 1.9f, 1, true},
  };
  return blocks;
}

// Drops start in a loose grid above the container and pour in.
b2Vec2 DropStart(int i) {
  constexpr int kColumns = 28;
  return {-2.7f + 0.2f * float(i % kColumns) + 0.03f * float((i / kColumns) % 2),
          7.f + 0.2f * float(i / kColumns)};
}

class TriggerReader : public eng::Component {
 public:
  int enters = 0, stays = 0, exits = 0;
  void TriggerEnter(eng::Collider2D&) override { ++enters; }
  void TriggerStay(eng::Collider2D&) override { ++stays; }
  void TriggerExit(eng::Collider2D&) override { ++exits; }
};

struct Ours {
  eng::Runtime rt;
  std::vector<TriggerReader*> readers;

  explicit Ours(int drops) {
    eng::World& w = rt.world();
    for (const Block& b : Container()) {
      eng::Object* o = w.CreateObject("Block");
      o->SetPosition({b.x, b.y, 0});
      auto box = std::make_unique<eng::BoxCollider2D>();
      box->size = {b.w, b.h};
      box->isTrigger = b.sensor;
      o->AddComponent(std::move(box));
    }
    for (int i = 0; i < drops; ++i) {
      eng::Object* o = w.CreateObject("Drop");
      b2Vec2 p = DropStart(i);
      o->SetPosition({p.x, p.y, 0});
      o->AddComponent<eng::Rigidbody2D>();
      auto circle = std::make_unique<eng::CircleCollider2D>();
      circle->radius = kDropRadius;
      o->AddComponent(std::move(circle));
      readers.push_back(o->AddComponent<TriggerReader>());
    }
  }
  // Created, started and given their shapes before the clock runs.
  void Ready() {
    rt.world().Frame(0);
    eng::PhysicsWorld2D::Of(rt.world())->OverlapPoint({100, 100}, eng::kAllLayers, false);
  }
  void Step() { rt.world().Frame(kStep); }
  int Stays() const {
    int n = 0;
    for (auto* r : readers) n += r->stays;
    return n;
  }
};

struct Bare {
  b2World world{b2Vec2(0, -9.81f)};

  explicit Bare(int drops) {
    b2BodyDef sd;
    for (const Block& b : Container()) {
      sd.position.Set(b.x, b.y);
      b2Body* body = world.CreateBody(&sd);
      b2PolygonShape box;
      box.SetAsBox(b.w / 2, b.h / 2);
      b2FixtureDef fd;
      fd.shape = &box;
      fd.friction = 0.4f;
      fd.isSensor = b.sensor;
      body->CreateFixture(&fd);
    }
    for (int i = 0; i < drops; ++i) {
      b2BodyDef bd;
      bd.type = b2_dynamicBody;
      bd.position = DropStart(i);
      bd.angularDamping = 0.05f;
      b2Body* body = world.CreateBody(&bd);
      b2CircleShape circle;
      circle.m_radius = kDropRadius;
      b2FixtureDef fd;
      fd.shape = &circle;
      fd.density = 1;
      fd.friction = 0.4f;
      body->CreateFixture(&fd);
      b2MassData md;
      body->GetMassData(&md);
      md.I *= 1.f / md.mass;  // the engine's drops weigh 1, whatever their size
      md.mass = 1;
      body->SetMassData(&md);
    }
  }
  void Step() { world.Step(kStep, 8, 3); }
};

void PourOurs(benchmark::State& state) {
  int drops = int(state.range(0));
  double stays = 0, contacts = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto ours = std::make_unique<Ours>(drops);
    ours->Ready();
    state.ResumeTiming();
    for (int i = 0; i < kSteps; ++i) ours->Step();
    state.PauseTiming();
    stays = ours->Stays();
    contacts = double(eng::PhysicsWorld2D::Of(ours->rt.world())->TouchingPairCount());
    ours.reset();
    state.ResumeTiming();
  }
  state.counters["us_per_step"] = benchmark::Counter(
      double(state.iterations()) * kSteps, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["trigger_stays"] = stays;
  state.counters["touching_pairs"] = contacts;
}
BENCHMARK(PourOurs)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);

void PourBareBox2D(benchmark::State& state) {
  int drops = int(state.range(0));
  double contacts = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto bare = std::make_unique<Bare>(drops);
    state.ResumeTiming();
    for (int i = 0; i < kSteps; ++i) bare->Step();
    state.PauseTiming();
    contacts = 0;
    for (b2Contact* c = bare->world.GetContactList(); c; c = c->GetNext()) contacts += c->IsTouching();
    bare.reset();
    state.ResumeTiming();
  }
  state.counters["us_per_step"] = benchmark::Counter(
      double(state.iterations()) * kSteps, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["touching_pairs"] = contacts;
}
BENCHMARK(PourBareBox2D)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);

// Both runs side by side in each iteration, so machine noise hits them alike; reports the ratio.
void PourOursOverBare(benchmark::State& state) {
  int drops = int(state.range(0));
  using Clock = std::chrono::steady_clock;
  double ours = 0, bare = 0;
  for (auto _ : state) {
    Bare b(drops);
    auto t0 = Clock::now();
    for (int i = 0; i < kSteps; ++i) b.Step();
    bare += std::chrono::duration<double>(Clock::now() - t0).count();
    Ours o(drops);
    o.Ready();
    t0 = Clock::now();
    for (int i = 0; i < kSteps; ++i) o.Step();
    ours += std::chrono::duration<double>(Clock::now() - t0).count();
  }
  double steps = double(state.iterations()) * kSteps;
  state.counters["ours_us_per_step"] = ours / steps * 1e6;
  state.counters["bare_us_per_step"] = bare / steps * 1e6;
  state.counters["ratio"] = ours / bare;
}
BENCHMARK(PourOursOverBare)->Arg(300)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
