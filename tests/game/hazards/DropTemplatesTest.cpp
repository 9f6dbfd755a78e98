// The drop templates behave as a thick liquid: a pour settles in a chamber within a second or
// two, and a pulled pin lets it fall into a basin without a drop passing through a wall or the
// pin.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Liquid.h"
#include "engine/runtime/Runtime.h"

namespace {

struct Template {
  const char* name;
  const char* tag;
};

void PrintTo(const Template& t, std::ostream* os) { *os << t.name; }

std::string Wall(float x, float y, float w, float h) {
  char b[160];
  std::snprintf(b, sizeof b, R"({"prefab": "prefabs/level/WallSand", "position": [%g, %g], "scale": [%g, %g]})",
                x, y, w, h);
  return b;
}

class Drops : public ::testing::TestWithParam<Template> {
 protected:
  // A chamber (inside x -1.5..1.5, y 0..3.5) on a kinematic pin, over a basin (inside x
  // -2.5..2.5, y -6.5..-2.5); 50 drops poured into the chamber.
  void SetUp() override {
    rt.LoadSceneJson(R"({"objects": [)" + Wall(-2, 1.5, 1, 4) + "," + Wall(2, 1.5, 1, 4) + "," + Wall(0, 4, 5, 1) +
                     "," + Wall(-3, -4.5, 1, 4) + "," + Wall(3, -4.5, 1, 4) + "," + Wall(0, -7, 7, 1) + R"(,
      {"name": "Pin", "layer": 11, "position": [0, -0.25], "components": [{"type": "Rigidbody2D", "bodyType": 1},
         {"type": "BoxCollider2D", "size": [4, 0.5]}]},
      {"name": "Source", "position": [-0.2, 2.5], "components": [{"type": "Createwater",
         "Watersample": {"asset": "prefabs/hazards/)" + std::string(GetParam().name) + R"("}, "LiquidCount": 50}]}]})");
  }
  std::vector<eng::Rigidbody2D*> Bodies() {
    std::vector<eng::Rigidbody2D*> out;
    for (eng::Object* o : rt.world().FindAllWithTag(GetParam().tag))
      if (auto* rb = o->GetComponent<eng::Rigidbody2D>()) out.push_back(rb);
    return out;
  }
  float FastestDrop() {
    float v = 0;
    for (auto* rb : Bodies()) v = std::max(v, rb->velocity().Length());
    return v;
  }
  bool Settled() { return FastestDrop() < kAtRest; }
  static constexpr float kAtRest = 0.05f;  // units per second
  // Drops outside the box, in world units.
  int Outside(float x0, float x1, float y0, float y1) {
    int n = 0;
    for (auto* rb : Bodies()) {
      eng::Vec3 p = rb->object().position();
      n += p.x < x0 || p.x > x1 || p.y < y0 || p.y > y1;
    }
    return n;
  }
  eng::Runtime rt;
};

TEST_P(Drops, PourSettleFallThroughAPulledPinAndSleep) {
  rt.StepSeconds(0.6f, 0.02f);
  ASSERT_EQ(Bodies().size(), 50u);
  for (auto* rb : Bodies()) {
    EXPECT_TRUE(rb->object().GetComponent<eng::LiquidDrop>());
    EXPECT_EQ(rb->bodyType, eng::BodyType::Dynamic);
  }
  ASSERT_TRUE(rt.StepUntil([&] { return Settled(); }, 2.f, 0.02f)) << FastestDrop();
  EXPECT_EQ(Outside(-1.5f, 1.5f, 0.f, 3.5f), 0);

  // The pin leaves at 20 units a second, as a pulled pin does.
  eng::Object& pin = rt.Get("Pin");
  for (int i = 0; i < 20; ++i) {
    pin.SetPosition(pin.position() + eng::Vec3{0.4f, 0, 0});
    rt.Step(1, 0.02f);
  }
  // Fallen, spread over the basin's floor within about a second and a half of landing.
  ASSERT_TRUE(rt.StepUntil([&] { return Outside(-2.5f, 2.5f, -6.5f, -4.5f) == 0; }, 2.5f, 0.02f));
  EXPECT_TRUE(rt.StepUntil([&] { return Settled(); }, 2.f, 0.02f)) << FastestDrop();
  EXPECT_EQ(Outside(-2.5f, 2.5f, -6.5f, -4.5f), 0) << "no drop went through a wall";
}

INSTANTIATE_TEST_SUITE_P(Templates, Drops,
                         ::testing::Values(Template{"LavaDrop", "Lava"}, Template{"AcidDrop", "Lava"},
                                           Template{"WaterDrop", "water"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
