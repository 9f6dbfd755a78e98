// Every pin's ring handle must be told apart from every other at a glance: in each level of the
// level scene, as it opens, no two rings overlap, and no ring lies on another pin's bar.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Runtime.h"
#include "game/level/Levelshandler.h"
#include "tests/support/GameSession.h"

namespace {

struct Ring {
  std::string name;
  eng::Vec3 at;
  float radius;
  const eng::Object* pin;  // the pin the ring belongs to (its bar's parent)
};

struct Bar {
  std::string name;
  const eng::Object* object;
  eng::Vec2 half;  // half the drawn size, in the bar's own units
};

std::string PathOf(const eng::Object& o) {
  std::string path = o.name;
  for (const eng::Object* p = o.parent(); p; p = p->parent()) path = p->name + "/" + path;
  return path;
}

std::vector<Ring> RingsOf(eng::Object& level) {
  std::vector<Ring> rings;
  for (eng::SpriteRenderer* s : level.GetComponentsInChildren<eng::SpriteRenderer>()) {
    if (s->sprite.picture.rfind("pieces/pin_ring", 0) != 0 || !s->object().activeInHierarchy()) continue;
    eng::Vec2 size = s->DrawSize();
    eng::Vec3 scale = s->object().lossyScale();
    float radius = 0.5f * std::max(std::fabs(size.x * scale.x), std::fabs(size.y * scale.y));
    const eng::Object* bar = s->object().parent();
    rings.push_back({PathOf(s->object()), s->object().position(), radius, bar ? bar->parent() : nullptr});
  }
  return rings;
}

std::vector<Bar> BarsOf(eng::Object& level) {
  std::vector<Bar> bars;
  for (eng::SpriteRenderer* s : level.GetComponentsInChildren<eng::SpriteRenderer>()) {
    if (s->sprite.picture.rfind("pieces/pin_bar", 0) != 0 || !s->object().activeInHierarchy()) continue;
    bars.push_back({PathOf(s->object()), &s->object(), s->DrawSize() * 0.5f});
  }
  return bars;
}

// How far a ring reaches into a bar: the ring's centre in the bar's own frame against its box,
// measured in world units (the bar may be scaled and turned).
float Gap(const Ring& r, const Bar& b) {
  eng::Vec3 local = b.object->InverseTransformPoint(r.at);
  eng::Vec3 scale = b.object->lossyScale();
  float dx = std::max(std::fabs(local.x) - b.half.x, 0.f) * std::fabs(scale.x);
  float dy = std::max(std::fabs(local.y) - b.half.y, 0.f) * std::fabs(scale.y);
  return std::hypot(dx, dy) - r.radius;
}

class PinRings : public test::GameSession {};

TEST_F(PinRings, NoTwoRingsOfAShippedLevelOverlap) {
  Load(1);
  ASSERT_TRUE(Levelshandler::Obj.get());
  const int levels = Levelshandler::Obj->NumberOfLevels();
  ASSERT_GT(levels, 0);
  for (int level = 1; level <= levels; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    if (level > 1) {
      rt_.reset();
      Load(level);
    }
    ASSERT_TRUE(Levelshandler::Obj.get());
    eng::Object* root = Levelshandler::Obj->Alllevels[size_t(level - 1)].get();
    ASSERT_TRUE(root && root->activeInHierarchy());
    std::vector<Ring> rings = RingsOf(*root);
    for (size_t i = 0; i < rings.size(); ++i)
      for (size_t j = i + 1; j < rings.size(); ++j) {
        float dx = rings[i].at.x - rings[j].at.x, dy = rings[i].at.y - rings[j].at.y;
        EXPECT_GE(std::hypot(dx, dy), rings[i].radius + rings[j].radius)
            << rings[i].name << " at (" << rings[i].at.x << ", " << rings[i].at.y << ") overlaps " << rings[j].name
            << " at (" << rings[j].at.x << ", " << rings[j].at.y << ")";
      }
    for (const Ring& r : rings)
      for (const Bar& b : BarsOf(*root))
        if (b.object->parent() != r.pin) {
          EXPECT_GE(Gap(r, b), 0.f) << r.name << " lies on " << b.name;
        }
  }
}

}  // namespace
