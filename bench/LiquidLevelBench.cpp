// The heaviest liquid level, LavaSmoke, played headless from the moment its pins are pulled:
// the drain pin at once, the floor pin six seconds later, ten seconds of game time in all; and
// the heaviest creature level, Level21, the same way: lava poured on a swimming shark, then the
// gate. The
// whole game runs (hero, pins and their animators, camera, drops, the receiving surface), and
// the same bodies are stepped alone in a bare Box2D world, replaying the pins' and the hero's
// moves and the drops the surface swallowed. Reported: game seconds per wall second
// (real-time factor) of both, their ratio, and the cost per physics step as the pour grows.
#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/Runtime.h"
#include "game/core/StoreManager.h"
#include "game/hazards/Createwater.h"
#include "game/level/Playercontroller.h"
#include "game/pieces/MoveThePin.h"

namespace {

constexpr float kStep = 0.02f;  // one frame per physics step, so both worlds step alike
constexpr int kSteps = 500;     // 10 s
constexpr int kGateStep = 300;  // the floor pin, 6 s after the drain pin
// A level, its drop source and the two pins pulled, at the start and at kGateStep.
struct LevelRun {
  const char* level;
  const char* source;
  const char* first;
  const char* second;
};
constexpr LevelRun kLiquid{"LavaSmoke", "Source", "DrainPin", "GatePin"};
constexpr LevelRun kCreatures{"Level21", "Spout", "LavaPin", "GatePin"};

std::string Scene(const LevelRun& run) {
  const std::string level = run.level;
  return R"({"objects": [
    {"name": "SoundManager", "prefab": "prefabs/SoundManager"},
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -20],
     "components": [{"type": "Camera", "orthographicSize": 10},
       {"type": "Camfollow", "Zoffsetvalue": 20, "Cameraorthographicsizevalue": 10,
        "Thiscamera": {"ref": "Main Camera"}, "Meshforlavaparticle": {"ref": "Main Camera/LiquidMesh"},
        "Lavasmokemat": "lava", "AcidMat": "acid", "Water": "water", "Yvalue": 3},
       {"type": "LiquidLayer", "tags": ["Lava", "water"], "mesh": {"ref": "Main Camera/LiquidMesh"}}],
     "children": [{"name": "LiquidMesh", "components": [{"type": "MeshRenderer", "enabled": false,
                                                         "materials": ["lava"]}]}]},
    {"name": "Levels", "components": [{"type": "Levelshandler", "Alllevels": [{"ref": "Levels/)" +
         level + R"("}]}], "children": [{"prefab": "levels/)" + level + R"(", "active": false}]},
    {"name": "CharacterHandler", "components": [{"type": "CharacterHandler",
        "AllPlayers": [{"asset": "prefabs/heroes/Hero1"}]}]}]})";
}

float ZAngleOf(eng::Quat q) { return 2.f * std::atan2(q.z, q.w); }

// What the bare world needs of the level as it stands when the pins are pulled.
struct Shape {
  b2BodyType type;
  eng::Vec2 position;
  float angle;
  std::vector<eng::Collider2D::Piece> pieces;
  bool sensor;
  float friction, restitution;
  float mass, damping;  // dynamic bodies
  bool fixedRotation;
  eng::Vec2 velocity;
  int track = -1;  // kinematic: index of its recorded path
  int drop = -1;   // dynamic: index into the drops' removal steps
};

struct Recording {
  std::vector<Shape> shapes;
  std::vector<std::vector<eng::Vec2>> paths;  // per kinematic body, its place after each step
  std::vector<int> dropGone;                   // per drop, the step that switched it off (or -1)
};

class Ours {
 public:
  explicit Ours(int drops, const LevelRun& run = kLiquid) : run_(run) {
    StoreManager::Characterselected = 1;
    rt_ = std::make_unique<eng::Runtime>();
    rt_->LoadSceneJson(Scene(run));
    rt_->Get<Createwater>(std::string("Levels/") + run.level + "/" + run.source).LiquidCount = drops;
    // The hero walks its first stretch and the pour settles in its chamber.
    rt_->StepSeconds(4.f, kStep);
  }
  ~Ours() {
    rt_.reset();
  }

  // An accepted swipe on the pin, as its touch handling makes it (the tests swipe for real).
  void Pull(const char* pin) {
    auto& p = rt_->Get<MoveThePin>(std::string("Levels/") + run_.level + "/" + pin);
    p.isMouseDown = true;
    p.CheckLockAndMove();
  }

  // Ten seconds from the pull; each frame holds exactly one physics step.
  void Run(Recording* rec = nullptr) {
    for (int step = 0; step < kSteps; ++step) {
      if (step == 0) Pull(run_.first);
      if (step == kGateStep) Pull(run_.second);
      rt_->Step(1, kStep);
      Record(rec, step);
    }
  }

  Recording Capture() {
    Recording rec;
    for (eng::Object* root : RootsCopy())
      for (eng::Collider2D* c : root->GetComponentsInChildren<eng::Collider2D>()) {
        if (!c->IsActiveAndEnabled()) continue;
        Shape s;
        eng::Object& o = c->object();
        eng::Rigidbody2D* rb = c->attachedRigidbody();
        s.position = o.position().xy();
        s.angle = ZAngleOf(o.rotation());
        eng::Vec3 scale = o.lossyScale();
        c->BuildPieces({scale.x, scale.y}, s.pieces);
        s.sensor = c->isTrigger;
        s.friction = c->friction;
        s.restitution = c->bounciness;
        s.type = !rb ? b2_staticBody
                 : rb->bodyType == eng::BodyType::Kinematic ? b2_kinematicBody
                 : rb->bodyType == eng::BodyType::Static    ? b2_staticBody
                                                             : b2_dynamicBody;
        s.mass = rb ? rb->mass : 0;
        s.damping = rb ? rb->linearDrag : 0;
        s.fixedRotation = rb && rb->freezeRotation;
        s.velocity = rb ? rb->velocity() : eng::Vec2{};
        if (s.type == b2_kinematicBody) {
          s.track = int(kinematic_.size());
          kinematic_.push_back(&o);
        } else if (s.type == b2_dynamicBody) {
          s.drop = int(drops_.size());
          drops_.push_back(&o);
        }
        rec.shapes.push_back(std::move(s));
      }
    rec.paths.resize(kinematic_.size());
    rec.dropGone.assign(drops_.size(), -1);
    return rec;
  }

  eng::World& world() { return rt_->world(); }
  int Asleep() {
    int n = 0;
    for (eng::Object* root : RootsCopy())
      for (auto* rb : root->GetComponentsInChildren<eng::Rigidbody2D>())
        n += rb->bodyType == eng::BodyType::Dynamic && rb->inWorld() && rb->IsSleeping();
    return n;
  }
  int DropsLeft() { return int(world().FindAllWithTag("Lava").size()); }

 private:
  std::vector<eng::Object*> RootsCopy() {
    std::vector<eng::Object*> out;
    for (auto& r : world().roots()) out.push_back(r.get());
    return out;
  }
  void Record(Recording* rec, int step) {
    if (!rec) return;
    for (size_t i = 0; i < kinematic_.size(); ++i) rec->paths[i].push_back(kinematic_[i]->position().xy());
    for (size_t i = 0; i < drops_.size(); ++i)
      if (rec->dropGone[i] < 0 && !drops_[i]->activeInHierarchy()) rec->dropGone[i] = step;
  }

  LevelRun run_;
  std::unique_ptr<eng::Prefs> prefs_ = eng::Prefs::OpenInMemory();
  eng::ScopedPrefs usingPrefs_{*prefs_};
  std::unique_ptr<eng::Runtime> rt_;
  std::vector<eng::Object*> kinematic_;
  std::vector<eng::Object*> drops_;
};

// The same bodies in a world of their own; kinematic ones are driven along their recorded
// places as the engine drives them, swallowed drops leave at their recorded step.
class Bare {
 public:
  explicit Bare(const Recording& rec) : rec_(rec) {
    for (const Shape& s : rec.shapes) {
      b2BodyDef bd;
      bd.type = s.type;
      bd.position.Set(s.position.x, s.position.y);
      bd.angle = s.angle;
      bd.linearDamping = s.damping;
      bd.angularDamping = 0.05f;
      bd.fixedRotation = s.fixedRotation;
      bd.linearVelocity.Set(s.velocity.x, s.velocity.y);
      b2Body* body = world.CreateBody(&bd);
      for (const auto& p : s.pieces) {
        b2FixtureDef fd;
        fd.friction = s.friction;
        fd.restitution = s.restitution;
        fd.isSensor = s.sensor;
        fd.density = 1;
        b2CircleShape circle;
        b2PolygonShape poly;
        b2EdgeShape edge;
        if (p.kind == eng::Collider2D::Piece::Circle) {
          circle.m_p.Set(p.center.x, p.center.y);
          circle.m_radius = p.radius;
          fd.shape = &circle;
        } else if (p.kind == eng::Collider2D::Piece::Polygon) {
          b2Vec2 v[b2_maxPolygonVertices];
          for (size_t i = 0; i < p.points.size(); ++i) v[i].Set(p.points[i].x, p.points[i].y);
          poly.Set(v, int32(p.points.size()));
          fd.shape = &poly;
        } else {
          edge.SetTwoSided({p.points[0].x, p.points[0].y}, {p.points[1].x, p.points[1].y});
          fd.shape = &edge;
        }
        body->CreateFixture(&fd);
      }
      if (s.type == b2_dynamicBody) {
        b2MassData md{s.mass, {0, 0}, 0};
        body->SetMassData(&md);
        drops.push_back(body);
      }
      if (s.track >= 0) tracks.push_back({body, s.track});
    }
  }

  void Run() {
    for (int step = 0; step < kSteps; ++step) {
      for (auto& [body, track] : tracks) {
        const eng::Vec2 to = rec_.paths[track][step];
        b2Vec2 d(to.x - body->GetPosition().x, to.y - body->GetPosition().y);
        body->SetLinearVelocity(b2Vec2(d.x / kStep, d.y / kStep));
      }
      world.Step(kStep, 8, 3);
      for (size_t i = 0; i < drops.size(); ++i)
        if (drops[i] && rec_.dropGone[i] == step) {
          world.DestroyBody(drops[i]);
          drops[i] = nullptr;
        }
    }
  }

  b2World world{b2Vec2(0, -9.81f)};
  std::vector<b2Body*> drops;
  std::vector<std::pair<b2Body*, int>> tracks;

 private:
  const Recording& rec_;
};

using Clock = std::chrono::steady_clock;

Recording Record(int drops, const LevelRun& run = kLiquid) {
  Ours ours(drops, run);
  Recording rec = ours.Capture();
  ours.Run(&rec);
  return rec;
}

void LiquidLevelOurs(benchmark::State& state) {
  int drops = int(state.range(0));
  double wall = 0, asleep = 0, left = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto ours = std::make_unique<Ours>(drops);
    state.ResumeTiming();
    auto t0 = Clock::now();
    ours->Run();
    wall += std::chrono::duration<double>(Clock::now() - t0).count();
    state.PauseTiming();
    asleep = ours->Asleep();
    left = ours->DropsLeft();
    ours.reset();
    state.ResumeTiming();
  }
  double steps = double(state.iterations()) * kSteps;
  state.counters["us_per_step"] = wall / steps * 1e6;
  state.counters["realtime_factor"] = steps * kStep / wall;
  state.counters["drops_left"] = left;
  state.counters["asleep_at_end"] = asleep;
}
BENCHMARK(LiquidLevelOurs)->Arg(30)->Arg(60)->Arg(90)->Unit(benchmark::kMillisecond);

void LiquidLevelBareBox2D(benchmark::State& state) {
  Recording rec = Record(int(state.range(0)));
  double wall = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto bare = std::make_unique<Bare>(rec);
    state.ResumeTiming();
    auto t0 = Clock::now();
    bare->Run();
    wall += std::chrono::duration<double>(Clock::now() - t0).count();
    state.PauseTiming();
    bare.reset();
    state.ResumeTiming();
  }
  double steps = double(state.iterations()) * kSteps;
  state.counters["us_per_step"] = wall / steps * 1e6;
  state.counters["realtime_factor"] = steps * kStep / wall;
}
BENCHMARK(LiquidLevelBareBox2D)->Arg(30)->Arg(60)->Arg(90)->Unit(benchmark::kMillisecond);

// Both in each iteration, so machine noise hits them alike.
void OursOverBare(benchmark::State& state, const LevelRun& run) {
  int drops = int(state.range(0));
  Recording rec = Record(drops, run);
  double ours = 0, bare = 0;
  for (auto _ : state) {
    Bare b(rec);
    auto t0 = Clock::now();
    b.Run();
    bare += std::chrono::duration<double>(Clock::now() - t0).count();
    Ours o(drops, run);
    t0 = Clock::now();
    o.Run();
    ours += std::chrono::duration<double>(Clock::now() - t0).count();
  }
  double steps = double(state.iterations()) * kSteps;
  state.counters["ours_us_per_step"] = ours / steps * 1e6;
  state.counters["bare_us_per_step"] = bare / steps * 1e6;
  state.counters["ours_realtime_factor"] = steps * kStep / ours;
  state.counters["bare_realtime_factor"] = steps * kStep / bare;
  state.counters["ratio"] = ours / bare;
}

void LiquidLevelOursOverBare(benchmark::State& state) { OursOverBare(state, kLiquid); }
BENCHMARK(LiquidLevelOursOverBare)->Arg(60)->Unit(benchmark::kMillisecond)->Iterations(20);

// The creature level: the shark is a kinematic body the bare world replays along its path.
void CreatureLevelOursOverBare(benchmark::State& state) { OursOverBare(state, kCreatures); }
BENCHMARK(CreatureLevelOursOverBare)->Arg(30)->Arg(60)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
