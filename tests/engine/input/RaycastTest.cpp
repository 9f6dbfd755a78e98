/*
 * Casts rays along +x through a row of three colliders and checks which is hit first, at what
 * distance and with which normal. The fixture loads the row once per test, and Cast starts each
 * ray at the Emitter's centre. That start lies inside the Emitter's own box, so the expected hits
 * rely on a collider around the start being passed over. The last test covers loading instead: a
 * bad size has to stop it with a useful message.
 */
#include <gtest/gtest.h>

#include "engine/input/Collider3D.h"
#include "engine/input/TouchAreas.h"
#include "engine/runtime/Runtime.h"

using eng::Physics3D;
using eng::RaycastHit3D;
using eng::Runtime;
using eng::Vec3;

namespace {

class Ray3D : public ::testing::Test {
 protected:
  void SetUp() override {
    rt.LoadSceneJson(R"({"objects": [
      {"name": "Emitter", "components": [{"type": "BoxCollider3D"}]},
      {"name": "Shield", "position": [3, 0], "rotation": 0, "components": [{"type": "BoxCollider3D"}]},
      {"name": "Hero", "tag": "Player", "layer": 3, "position": [6, 0],
       "components": [{"type": "SphereCollider3D", "radius": 0.5, "isTrigger": true}]}]})");
    rt.Step();
  }
  // The default reach of 20 goes well past Hero at x 6, so a miss comes from the arguments or the
  // scene and not from the default.
  bool Cast(RaycastHit3D& hit, float reach = 20, int mask = Physics3D::kAllLayers) {
    return Physics3D::Raycast(rt.Get("Emitter").position(), {1, 0, 0}, reach, hit, mask);
  }
  Runtime rt;
};

TEST_F(Ray3D, ShieldStopsTheRayUntilItsObjectIsDeactivated) {
  RaycastHit3D hit;
  ASSERT_TRUE(Cast(hit));
  EXPECT_EQ(hit.object.get(), rt.Find("Shield"));
  // The Shield has the default box size of 1, so its near face is at 3 - 0.5 = 2.5.
  EXPECT_FLOAT_EQ(hit.distance, 2.5f);
  EXPECT_EQ(hit.point, (Vec3{2.5f, 0, 0}));
  EXPECT_EQ(hit.normal, (Vec3{-1, 0, 0}));

  rt.Get("Shield").SetActive(false);
  rt.Step();
  ASSERT_TRUE(Cast(hit));
  EXPECT_EQ(hit.object->tag, "Player");
  EXPECT_EQ(hit.collider.get(), rt.Get("Hero").GetComponent<eng::Collider3D>());
  // Hero's sphere begins at 6 - 0.5 = 5.5. It is a trigger, and rays hit it all the same.
  EXPECT_FLOAT_EQ(hit.distance, 5.5f);
}

TEST_F(Ray3D, ReachAndLayerMaskLimitTheRay) {
  // No frame runs after this, so the cast must see the deactivation at once.
  rt.Get("Shield").SetActive(false);
  RaycastHit3D hit;
  // 5.4 ends just short of the sphere at 5.5.
  EXPECT_FALSE(Cast(hit, 5.4f));
  // Hero is on layer 3, so clearing bit 3 hides it, while a mask of bit 3 alone still finds it.
  EXPECT_FALSE(Cast(hit, 20, ~(1 << 3)));
  EXPECT_TRUE(Cast(hit, 20, 1 << 3));
}

TEST_F(Ray3D, TurnedShieldIsHitOnItsSlantedFace) {
  rt.Get("Shield").SetLocalEulerAngles({0, 0, 45});
  RaycastHit3D hit;
  ASSERT_TRUE(Cast(hit));
  // At 45 degrees a corner points at the ray, half a diagonal from the centre: 3 - 0.707 = 2.293.
  // The two faces meeting there share the same normal.x, so y is left unchecked.
  EXPECT_NEAR(hit.distance, 3 - std::sqrt(0.5f), 1e-5f);
  EXPECT_NEAR(hit.normal.x, -std::sqrt(0.5f), 1e-5f);
}

TEST(Collider3DContent, NegativeSizeStopsTheLoadNamingTheObject) {
  Runtime rt;
  try {
    rt.LoadSceneJson(R"({"objects": [{"name": "Pin", "children": [{"name": "Area",
      "components": [{"type": "BoxCollider3D", "size": [1, -2, 1]}]}]}]})");
    FAIL() << "the load went through";
  } catch (const eng::LoadError& e) {
    // The message must hold the object's full path, since a bare name may repeat within a scene.
    EXPECT_NE(std::string(e.what()).find("Pin/Area"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("size"), std::string::npos) << e.what();
  }
}

}  // namespace
