// The engine core against the plain code it wraps: per-component frame dispatch against a loop of
// virtual calls, and loading a scene file against parsing its JSON alone.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "engine/core/FieldTypes.h"
#include "engine/runtime/Runtime.h"

namespace {

// 2000 objects with 4 components each make 8000 tickers. kPendingCalls indexes into them, so it
// must not exceed that product.
constexpr int kObjects = 2000;
constexpr int kComponentsPerObject = 4;
constexpr int kPendingCalls = 500;

// The hooks only add to a counter, so the time measured is nearly all dispatch. The speed, label
// and target fields give the scene loading something to fill.
class Ticker : public eng::Component {
 public:
  int count = 0;
  float speed = 1;
  std::string label;
  eng::Handle<eng::Object> target;
  void Ping() { ++count; }

 protected:
  void PhysicsStep() override { ++count; }
  void Frame() override { ++count; }
  void AfterFrame() override { ++count; }
};

// Reaches the protected hooks, so the plain loop calls exactly the virtuals the world calls.
struct Hooks : eng::Component {
  // A protected member's address may only be taken through the derived class, hence &Hooks:: here.
  // The pointer's type still belongs to eng::Component, so it can be called on any component and
  // dispatches virtually.
  static constexpr auto kPhysicsStep = &Hooks::PhysicsStep;
  static constexpr auto kFrame = &Hooks::Frame;
  static constexpr auto kAfterFrame = &Hooks::AfterFrame;
};

// The pointers are borrowed from the runtime's world, so the runtime must outlive them. They are
// in creation order: the first four sit on O0.
std::vector<Ticker*> MakeTickers(eng::Runtime& rt) {
  std::vector<Ticker*> tickers;
  for (int i = 0; i < kObjects; ++i) {
    eng::Object* o = rt.world().CreateObject("O" + std::to_string(i));
    for (int c = 0; c < kComponentsPerObject; ++c) tickers.push_back(o->AddComponent<Ticker>());
  }
  return tickers;
}

void FrameDispatch(benchmark::State& state) {
  eng::Runtime rt;
  std::vector<Ticker*> tickers = MakeTickers(rt);
  // The delay is far longer than the run, so these calls stay pending on the first 500 tickers (O0
  // to O124) and each frame carries their cost.
  for (int i = 0; i < kPendingCalls; ++i) tickers[i]->Invoke("Ping", 1e6f);
  // One step before the timing keeps first-step work out of the result.
  rt.Step(1, eng::Time::kFixedDeltaTime);
  for (auto _ : state) rt.world().Frame(eng::Time::kFixedDeltaTime);  // one physics step a frame
  benchmark::DoNotOptimize(tickers[0]->count);
  state.counters["components"] = double(tickers.size());
}
BENCHMARK(FrameDispatch)->Unit(benchmark::kMicrosecond);

// The same components, called in three plain loops of virtual calls with no engine around them.
void PlainVirtualLoop(benchmark::State& state) {
  eng::Runtime rt;
  std::vector<Ticker*> tickers = MakeTickers(rt);
  // The hook pointers belong to eng::Component, so the loops walk base pointers.
  std::vector<eng::Component*> all(tickers.begin(), tickers.end());
  for (auto _ : state) {
    for (eng::Component* c : all) (c->*Hooks::kPhysicsStep)();
    for (eng::Component* c : all) (c->*Hooks::kFrame)();
    for (eng::Component* c : all) (c->*Hooks::kAfterFrame)();
    // Makes the compiler treat the counters as read, so it cannot merge or drop the increments of
    // successive iterations.
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(tickers[0]->count);
}
BENCHMARK(PlainVirtualLoop)->Unit(benchmark::kMicrosecond);

// The extra braces around the component matter: they make nlohmann build an array holding one
// object. The type and field names must match those registered for Ticker below.
std::string SceneText(int objects) {
  nlohmann::json list = nlohmann::json::array();
  for (int i = 0; i < objects; ++i) {
    nlohmann::json o = {{"name", "Object" + std::to_string(i)},
                        {"position", {i * 0.1, i * 0.2, 0}},
                        {"components",
                         {{{"type", "Ticker"}, {"speed", 2.5}, {"label", "piece"},
                           {"target", {{"ref", "Object0"}}}}}}};
    list.push_back(o);
  }
  return nlohmann::json{{"objects", list}}.dump();
}

// The text and the runtime are made before the loop, so only loading is timed.
void LoadSceneFile(benchmark::State& state) {
  std::string text = SceneText(1000);
  eng::Runtime rt;
  for (auto _ : state) {
    rt.LoadSceneJson(text);
    benchmark::DoNotOptimize(rt.world().roots().size());
  }
}
BENCHMARK(LoadSceneFile)->Unit(benchmark::kMillisecond);

// Parses the same 1000-object text as LoadSceneFile, so the difference between the two is what the
// engine adds.
void ParseSceneJsonOnly(benchmark::State& state) {
  std::string text = SceneText(1000);
  for (auto _ : state) {
    auto doc = nlohmann::json::parse(text);
    benchmark::DoNotOptimize(doc.size());
  }
}
BENCHMARK(ParseSceneJsonOnly)->Unit(benchmark::kMillisecond);

}  // namespace

// These names are what scene text and Invoke use: without "Ping" here, the pending calls in
// FrameDispatch could not find their method by name.
PE_COMPONENT(Ticker, eng::Component) {
  t.Field("speed", &Ticker::speed);
  t.Field("label", &Ticker::label);
  t.Field("target", &Ticker::target);
  t.Method("Ping", &Ticker::Ping);
}
