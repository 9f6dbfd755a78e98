/*
 * Tests 2D rigid bodies and colliders: resting, waking, collision events, forces, body types,
 * shapes and transform changes. Each test loads a JSON scene, advances it in frames or seconds,
 * then reads object positions, body state or the shared ContactProbe log, which the fixture clears
 * first. Two parameterised suites reuse one scene each, one for ways of moving a support and one
 * for collider shapes. Rest heights follow from the geometry: the top of the support plus the
 * drop's radius, within a small tolerance for the solver.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/runtime/Runtime.h"
#include "engine/tween/Tween.h"
#include "tests/engine/physics/ContactProbe.h"

using eng::Collider2D;
using eng::Object;
using eng::Rigidbody2D;
using eng::Runtime;
using eng::Vec2;
using eng::Vec3;
using test::ContactProbe;

namespace {

class Bodies : public ::testing::Test {
 protected:
  void SetUp() override { ContactProbe::Log().clear(); }
  int Count(const std::string& line) { return ContactProbe::Count(line); }
  Runtime rt;
};

// Three drops asleep on a pin, a floor below, and a ball on a ledge in the pin's way.
std::string PinScene(const std::string& pinBody) {
  return R"({"objects": [
    {"name": "Floor", "position": [0, -2], "components": [{"type": "BoxCollider2D", "size": [30, 0.2]}]},
    {"name": "Ledge", "position": [5, -0.5], "components": [{"type": "BoxCollider2D", "size": [5, 0.6]}]},
    {"name": "Ball", "position": [3.2, 0.01], "components": [{"type": "Rigidbody2D"},
      {"type": "CircleCollider2D", "radius": 0.2}]},
    {"name": "Pin", "components": [)" + pinBody + R"({"type": "BoxCollider2D", "size": [3, 0.4]}]},
    {"name": "D0", "position": [-0.6, 0.41], "components": [{"type": "Rigidbody2D"}, {"type": "CircleCollider2D", "radius": 0.2}]},
    {"name": "D1", "position": [0, 0.41], "components": [{"type": "Rigidbody2D"}, {"type": "CircleCollider2D", "radius": 0.2}]},
    {"name": "D2", "position": [0.6, 0.41], "components": [{"type": "Rigidbody2D"}, {"type": "CircleCollider2D", "radius": 0.2}]}]})";
}

struct PinCase {
  const char* name;
  const char* body;  // the pin's Rigidbody2D, or "" for a plain static collider
  bool pushes;       // a moving body pushes what is in its way; a teleported one need not
  std::function<void(Runtime&, Object&)> move;
};

// GoogleTest finds this by argument type and prints the case name in failures instead of the raw
// bytes of the struct.
void PrintTo(const PinCase& c, std::ostream* os) { *os << c.name; }

class PinMovedAway : public Bodies, public ::testing::WithParamInterface<PinCase> {};

TEST_P(PinMovedAway, DropsThatSleptOnItFall) {
  rt.LoadSceneJson(PinScene(GetParam().body));
  // Long enough for the drops to settle and fall asleep. The sleep is the point of the test: a
  // sleeping body does not fall by itself, so moving the support has to wake it.
  rt.StepSeconds(2.f);
  for (const char* d : {"D0", "D1", "D2"}) {
    ASSERT_NEAR(rt.Get(d).position().y, 0.4f, 0.02f) << d << " rests on the pin";
    ASSERT_FALSE(rt.Get<Rigidbody2D>(d).IsAwake()) << d << " has gone to sleep";
  }
  GetParam().move(rt, rt.Get("Pin"));
  rt.StepSeconds(1.5f);
  // The floor's top is at -1.9, so a fallen drop lies near -1.7; one left hanging stays near 0.4.
  for (const char* d : {"D0", "D1", "D2"}) EXPECT_LT(rt.Get(d).position().y, -1.5f) << d;
  EXPECT_NEAR(rt.Get("Pin").position().x, 6.f, 1e-3f);
  if (GetParam().pushes) {
    // The pin's right edge ends at 6 + 1.5 = 7.5, so a pushed ball is beyond that, while one
    // passed through stays near 3.2.
    EXPECT_GT(rt.Get("Ball").position().x, 6.f) << "pushed along by the pin";
  }
}

// 60 moves of 0.1 bring the pin from 0 to 6 in about a second of frames. Frames and physics steps
// differ in length, so positions are also set between steps.
void MoveEachFrame(Runtime& rt, Object& pin) {
  for (int i = 0; i < 60; ++i) {
    pin.SetPosition(pin.position() + Vec3(0.1f, 0, 0));
    rt.Step();
  }
}

void MoveByTween(Runtime& rt, Object& pin) {
  eng::Tween::MoveX(pin, 6.f, 1.f);
  // Runs a little past the tween's one second so that it surely reaches its end value.
  rt.StepSeconds(1.1f);
}

// Body type 1 is kinematic and 2 is static; an empty body leaves a collider on its own. The last
// argument names each test after its case, so the names must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Movers, PinMovedAway,
    ::testing::Values(
        PinCase{"KinematicSetEachFrame", R"({"type": "Rigidbody2D", "bodyType": 1},)", true, MoveEachFrame},
        PinCase{"KinematicTweened", R"({"type": "Rigidbody2D", "bodyType": 1},)", true, MoveByTween},
        PinCase{"StaticColliderTweened", "", false, MoveByTween},
        PinCase{"StaticBodySetEachFrame", R"({"type": "Rigidbody2D", "bodyType": 2},)", false, MoveEachFrame}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Bodies, CollidersOnChildrenJoinTheBodyAboveAndFallWithIt) {
  rt.LoadSceneJson(R"({"objects": [
    {"name": "Floor", "components": [{"type": "BoxCollider2D", "size": [10, 0.2]},
      {"type": "ContactProbe", "label": "Floor"}]},
    {"name": "Cart", "position": [0, 2], "components": [{"type": "Rigidbody2D"},
      {"type": "ContactProbe", "label": "Cart"}],
     "children": [
      {"name": "Left", "position": [-0.5, 0], "components": [{"type": "BoxCollider2D", "size": [0.4, 0.4]},
        {"type": "ContactProbe", "label": "Left"}]},
      {"name": "Right", "position": [0.5, 0], "components": [{"type": "CircleCollider2D", "radius": 0.2}]}]}]})");
  rt.StepSeconds(2.f);
  auto& cart = rt.Get<Rigidbody2D>("Cart");
  // Each child's collider belongs to the nearest body above it, not to its own object; the Floor
  // has no body above it and gets null.
  EXPECT_EQ(rt.Get<Collider2D>("Cart/Left").attachedRigidbody(), &cart);
  EXPECT_EQ(rt.Get<Collider2D>("Cart/Right").attachedRigidbody(), &cart);
  EXPECT_EQ(rt.Get<Collider2D>("Floor").attachedRigidbody(), nullptr);
  // The child shapes reach 0.2 below the cart and the floor's top is at 0.1, so the cart stops at
  // 0.3.
  EXPECT_NEAR(rt.Get("Cart").position().y, 0.3f, 0.02f) << "resting on its child shapes";
  EXPECT_NEAR(rt.Get("Cart/Left").position().y, 0.3f, 0.02f);
  // The mass belongs to the body and does not grow with the number of its shapes.
  EXPECT_NEAR(cart.GetMass(), 1.f, 1e-4f);
  // The collider's own object and the body's object both hear the collision.
  EXPECT_EQ(Count("Left.collisionEnter Floor"), 1);
  EXPECT_EQ(Count("Cart.collisionEnter Floor"), 2);  // once for each of its two shapes
  EXPECT_EQ(Count("Floor.collisionEnter Left"), 1);
  EXPECT_EQ(Count("Floor.collisionEnter Right"), 1);
}

TEST_F(Bodies, BodyAddedAtRunTimeTakesOverTheColliderAndGivesItBackWhenDisabled) {
  rt.LoadSceneJson(R"({"objects": [{"name": "Crate", "position": [0, 5],
    "components": [{"type": "BoxCollider2D"}]}]})");
  // Half a second without a body: the lone collider is static and must not fall.
  rt.Step(30);
  Object& crate = rt.Get("Crate");
  EXPECT_FLOAT_EQ(crate.position().y, 5.f);
  auto* rb = crate.AddComponent<Rigidbody2D>();
  rt.Step(30);
  // In half a second it falls about 9.81 * 0.25 / 2 = 1.2, from 5 to below 4.
  EXPECT_LT(crate.position().y, 4.f);
  EXPECT_EQ(rt.Get<Collider2D>("Crate").attachedRigidbody(), rb);
  // Disabling the body stops the fall where it is and hands the collider back as a static one,
  // still part of the world.
  rb->SetEnabled(false);
  float y = crate.position().y;
  rt.Step(30);
  EXPECT_FLOAT_EQ(crate.position().y, y);
  EXPECT_EQ(rt.Get<Collider2D>("Crate").attachedRigidbody(), nullptr);
  EXPECT_TRUE(rt.Get<Collider2D>("Crate").inWorld()) << "static on its own";
}

TEST_F(Bodies, CollisionDataIsSeenFromEachSide) {
  rt.LoadSceneJson(R"({"objects": [
    {"name": "Floor", "components": [{"type": "BoxCollider2D", "size": [10, 0.2]},
      {"type": "ContactProbe", "label": "Floor"}]},
    {"name": "Drop", "position": [0, 2], "components": [{"type": "Rigidbody2D"},
      {"type": "CircleCollider2D", "radius": 0.2}, {"type": "ContactProbe", "label": "Drop"}]}]})");
  rt.StepSeconds(1.f);
  auto& drop = rt.Get<ContactProbe>("Drop");
  auto& floor = rt.Get<ContactProbe>("Floor");
  ASSERT_FALSE(drop.collisions.empty());
  ASSERT_FALSE(floor.collisions.empty());
  // The first entry is the landing, where the drop still has its falling speed; later ones might
  // show it nearly at rest.
  const eng::Collision2D& d = drop.collisions.front();
  const eng::Collision2D& f = floor.collisions.front();
  // object(), collider and rigidbody describe the other party, and the members starting with
  // "other" describe the receiver's own side. The Floor has no body, hence the null below.
  EXPECT_EQ(&d.object(), &rt.Get("Floor"));
  EXPECT_EQ(d.collider, &rt.Get<Collider2D>("Floor"));
  EXPECT_EQ(d.otherCollider, &rt.Get<Collider2D>("Drop"));
  EXPECT_EQ(d.rigidbody, nullptr);
  EXPECT_EQ(d.otherRigidbody, &rt.Get<Rigidbody2D>("Drop"));
  EXPECT_NEAR(d.normal.x, 0.f, 1e-3f);
  EXPECT_NEAR(d.normal.y, 1.f, 1e-3f) << "from the floor towards the drop";
  EXPECT_NEAR(f.normal.y, -1.f, 1e-3f);
  EXPECT_NEAR(d.point.y, 0.1f, 0.03f);
  // The velocity is that of the other party relative to the receiver. The drop falls 1.7 before
  // touching and lands at about 5.8, so it sees the floor coming up and the floor sees the drop
  // coming down.
  EXPECT_GT(d.relativeVelocity.y, 3.f) << "the floor comes up at the falling drop";
  EXPECT_LT(f.relativeVelocity.y, -3.f);
  EXPECT_EQ(f.rigidbody, &rt.Get<Rigidbody2D>("Drop"));
  EXPECT_EQ(&f.object(), &rt.Get("Drop"));
}

TEST_F(Bodies, ColliderSwitchedOffUnderARestingDropEndsTheCollisionAndLetsItFall) {
  rt.LoadSceneJson(R"({"objects": [
    {"name": "Floor", "components": [{"type": "BoxCollider2D", "size": [10, 0.2]},
      {"type": "ContactProbe", "label": "Floor"}]},
    {"name": "Drop", "position": [0, 0.3], "components": [{"type": "Rigidbody2D"},
      {"type": "CircleCollider2D", "radius": 0.2}, {"type": "ContactProbe", "label": "Drop"}]}]})");
  rt.StepSeconds(1.5f);
  // The drop starts exactly at its rest height of 0.1 + 0.2 and still counts as entering, once.
  ASSERT_EQ(Count("Drop.collisionEnter Floor"), 1);
  auto& floor = rt.Get<Collider2D>("Floor");
  // No frame runs between this and the two checks below, so the exits have to be sent from within
  // the call. The drop, by now at rest, must also be woken or it would hang in the air.
  floor.SetEnabled(false);
  EXPECT_EQ(Count("Drop.collisionExit Floor"), 1) << "at once, outside a delivery";
  EXPECT_EQ(Count("Floor.collisionExit Drop"), 1);
  rt.StepSeconds(0.5f);
  EXPECT_LT(rt.Get("Drop").position().y, -0.3f);
  // By now the drop has fallen more than a unit and is clear of the floor, so the returning
  // collider touches nothing.
  floor.SetEnabled(true);
  rt.StepSeconds(0.5f);
  EXPECT_EQ(Count("Drop.collisionEnter Floor"), 1) << "the floor came back above the drop";
}

TEST_F(Bodies, CollisionExitOnlyForTheSideThatHeardTheEnter) {
  // The floor switches the drop off as the collision begins; whatever the order of the two sides,
  // no side hears an exit without its enter.
  rt.LoadSceneJson(R"({"objects": [
    {"name": "Floor", "components": [{"type": "BoxCollider2D", "size": [10, 0.2]},
      {"type": "ContactProbe", "label": "Floor"}]},
    {"name": "Drop", "position": [0, 1], "components": [{"type": "Rigidbody2D"},
      {"type": "CircleCollider2D", "radius": 0.2}, {"type": "ContactProbe", "label": "Drop"}]}]})");
  // From the Floor's side, c.collider is the drop's collider, so this deactivates the drop in the
  // middle of the delivery.
  rt.Get<ContactProbe>("Floor").onCollisionEnter = [](ContactProbe&, const eng::Collision2D& c) {
    c.collider->object().SetActive(false);
  };
  rt.StepSeconds(1.f);
  EXPECT_EQ(Count("Floor.collisionEnter Drop"), 1);
  EXPECT_EQ(Count("Floor.collisionExit Drop"), 1);
  // Zero and zero or one and one are both right, depending on which side is told first; only an
  // unpaired event is wrong.
  EXPECT_EQ(Count("Drop.collisionEnter Floor"), Count("Drop.collisionExit Floor"));
}

TEST_F(Bodies, ForcesImpulsesAndMass) {
  rt.LoadSceneJson(R"({"objects": [
    {"name": "Heavy", "components": [{"type": "Rigidbody2D", "mass": 2, "gravityScale": 0},
      {"type": "CircleCollider2D", "radius": 0.5}]},
    {"name": "Dense", "position": [5, 0], "components": [{"type": "Rigidbody2D", "useAutoMass": true, "gravityScale": 0},
      {"type": "CircleCollider2D", "radius": 0.5, "density": 2}]}]})");
  rt.Step();
  auto& heavy = rt.Get<Rigidbody2D>("Heavy");
  EXPECT_NEAR(heavy.GetMass(), 2.f, 1e-4f);
  // With automatic mass it is density times area: 2 * pi * 0.25 = 1.571.
  EXPECT_NEAR(rt.Get<Rigidbody2D>("Dense").GetMass(), 2.f * eng::kPi * 0.25f, 1e-3f);
  heavy.AddImpulse({4, 0});
  // 4 / 2 = 2, read without stepping, unlike the force below, which needs a physics step to act.
  EXPECT_NEAR(heavy.velocity().x, 2.f, 1e-4f) << "an impulse changes the velocity at once";
  heavy.SetVelocity({});
  heavy.AddForce({100, 0});
  rt.Step(2);  // one physics step in two frames of 1/60 s
  // 100 / 2 * 0.02 = 1, the gain from one step of 0.02 s.
  EXPECT_NEAR(heavy.velocity().x, 100.f / 2.f * 0.02f, 1e-3f);
  heavy.SetVelocity({});
  // An upward push right of the centre turns the body counterclockwise, which is the positive
  // direction, so the check also fixes the sign.
  heavy.AddImpulseAtPosition({0, 2}, {0.5f, 0});  // off centre: it turns too
  EXPECT_GT(heavy.angularVelocity(), 1.f);
}

TEST_F(Bodies, TypeGravityAndRotationChangeAtRunTime) {
  rt.LoadSceneJson(R"({"objects": [
    {"name": "Stone", "position": [0, 5], "components": [{"type": "Rigidbody2D", "bodyType": 1},
      {"type": "BoxCollider2D", "size": [0.5, 0.5]}]},
    {"name": "Wheel", "position": [5, 5], "components": [{"type": "Rigidbody2D", "gravityScale": 0, "angularDrag": 0},
      {"type": "CircleCollider2D"}]}]})");
  rt.StepSeconds(0.5f);
  auto& stone = rt.Get<Rigidbody2D>("Stone");
  EXPECT_FLOAT_EQ(rt.Get("Stone").position().y, 5.f) << "held while kinematic";
  // The body starts to fall from where it was held, without being created again.
  stone.SetBodyType(eng::BodyType::Dynamic);
  rt.StepSeconds(0.5f);
  EXPECT_LT(rt.Get("Stone").position().y, 4.f);
  stone.SetGravityScale(0);
  // Both calls are needed: without gravity alone the stone would keep drifting at the speed it had
  // gained.
  stone.SetVelocity({});
  float y = rt.Get("Stone").position().y;
  rt.StepSeconds(0.5f);
  EXPECT_NEAR(rt.Get("Stone").position().y, y, 1e-4f);

  auto& wheel = rt.Get<Rigidbody2D>("Wheel");
  wheel.SetAngularVelocity(90);
  rt.StepSeconds(1.f);
  // Angular velocity is in degrees per second. The tolerance of 2 covers one physics step, 90 *
  // 0.02 = 1.8 degrees.
  EXPECT_NEAR(rt.Get("Wheel").eulerAngles().z, 90.f, 2.f) << "the object turns with its body";
  // With no angular drag the wheel is still spinning, so freezing has to stop that spin as well as
  // resist the new torque.
  wheel.SetFreezeRotation(true);
  wheel.AddTorque(10, eng::ForceMode2D::Impulse);
  float z = rt.Get("Wheel").eulerAngles().z;
  rt.StepSeconds(0.5f);
  EXPECT_NEAR(rt.Get("Wheel").eulerAngles().z, z, 1e-3f);
}

TEST_F(Bodies, SettingTheTransformOfADynamicBodyMovesIt) {
  rt.LoadSceneJson(R"({"objects": [{"name": "Drop", "components": [
    {"type": "Rigidbody2D", "gravityScale": 0}, {"type": "CircleCollider2D"}]}]})");
  rt.Step(3);
  // The transform and the body each hold a position; a write to the transform has to reach the
  // body, or the next step would put the object back at the origin.
  rt.Get("Drop").SetPosition({4, 4, 1});
  rt.Step(3);
  EXPECT_NEAR(rt.Get<Rigidbody2D>("Drop").position().x, 4.f, 1e-5f);
  EXPECT_NEAR(rt.Get("Drop").position().y, 4.f, 1e-5f);
  EXPECT_FLOAT_EQ(rt.Get("Drop").position().z, 1.f) << "depth is left alone";
}

TEST_F(Bodies, TimeScaleZeroFreezesThePhysics) {
  rt.LoadSceneJson(R"({"objects": [{"name": "Drop", "position": [0, 5], "components": [
    {"type": "Rigidbody2D"}, {"type": "CircleCollider2D", "radius": 0.2}]}]})");
  rt.StepSeconds(0.3f);
  rt.time().timeScale = 0;
  Vec3 at = rt.Get("Drop").position();
  Vec2 v = rt.Get<Rigidbody2D>("Drop").velocity();
  rt.StepSeconds(1.f);
  EXPECT_EQ(rt.Get("Drop").position(), at);
  // The velocity must survive the pause, not just the position.
  EXPECT_EQ(rt.Get<Rigidbody2D>("Drop").velocity(), v);
  rt.time().timeScale = 1;
  rt.StepSeconds(0.3f);
  // From rest the drop would fall only about 0.45 in this time. With its kept speed of about 2.9
  // it falls about 1.3, so the margin of 0.5 also catches a lost velocity.
  EXPECT_LT(rt.Get("Drop").position().y, at.y - 0.5f);
}

struct ShapeCase {
  const char* name;
  const char* floor;  // an object whose top is at y = 0 under x = 0
  float restY;        // where a drop of radius 0.2 dropped at x = 0 comes to rest
};

void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

class Shapes : public Bodies, public ::testing::WithParamInterface<ShapeCase> {};

// The drop starts straight above the middle of the shape, so a wrong offset, scale or rotation
// shows as a wrong height or as sliding off to one side.
TEST_P(Shapes, DropComesToRestOnTheShape) {
  rt.LoadSceneJson(std::string(R"({"objects": [)") + GetParam().floor + R"(,
    {"name": "Drop", "position": [0, 1.5], "components": [{"type": "Rigidbody2D"},
      {"type": "CircleCollider2D", "radius": 0.2}]}]})");
  rt.StepSeconds(3.f);
  EXPECT_NEAR(rt.Get("Drop").position().x, 0.f, 0.05f);
  EXPECT_NEAR(rt.Get("Drop").position().y, GetParam().restY, 0.03f);
}

// A flat or round top at 0 gives a rest height of 0.2. On the scaled child, size 0.5 and offset
// -0.25 double to 1 and -0.5, which puts the top at 0. In the notch and the valley the walls rise
// at 45 degrees, so the centre sits 0.2 * 1.414 = 0.283 above the lowest point: -0.217 and 0.283.
// Filling in the notch would leave the drop at 0.2.
INSTANTIATE_TEST_SUITE_P(
    Colliders, Shapes,
    ::testing::Values(
        ShapeCase{"Box", R"({"name": "F", "position": [0, -0.5], "components": [{"type": "BoxCollider2D", "size": [2, 1]}]})", 0.2f},
        ShapeCase{"ScaledBox", R"({"name": "F", "position": [0, -1], "scale": 2, "components": [{"type": "BoxCollider2D", "size": [1, 1]}]})", 0.2f},
        ShapeCase{"OffsetBoxOnScaledChild", R"({"name": "P", "scale": [1, 2], "children": [{"name": "F", "components": [{"type": "BoxCollider2D", "size": [2, 0.5], "offset": [0, -0.25]}]}]})", 0.2f},
        ShapeCase{"Circle", R"({"name": "F", "position": [0, -0.5], "components": [{"type": "CircleCollider2D", "radius": 0.5}]})", 0.2f},
        ShapeCase{"VerticalCapsule", R"({"name": "F", "position": [0, -1], "components": [{"type": "CapsuleCollider2D", "size": [1, 2]}]})", 0.2f},
        ShapeCase{"HorizontalCapsule", R"({"name": "F", "position": [0, -0.5], "components": [{"type": "CapsuleCollider2D", "size": [3, 1], "direction": 1}]})", 0.2f},
        ShapeCase{"ConcavePolygonNotch", R"({"name": "F", "components": [{"type": "PolygonCollider2D", "points": [[-1, -1], [1, -1], [1, 0], [0.5, 0], [0, -0.5], [-0.5, 0], [-1, 0]]}]})", -0.5f + 0.2f * 1.41421f},
        ShapeCase{"EdgeChainValley", R"({"name": "F", "components": [{"type": "EdgeCollider2D", "points": [[-1, 1], [0, 0], [1, 1]]}]})", 0.2f * 1.41421f},
        ShapeCase{"RotatedBox", R"({"name": "F", "position": [0, -0.5], "rotation": 90, "components": [{"type": "BoxCollider2D", "size": [1, 3]}]})", 0.2f}),
    [](const auto& info) { return std::string(info.param.name); });

// Two points enclose no area and a zero radius gives no circle. Such a collider stays out of the
// world, but loading and stepping go on.
TEST_F(Bodies, UnusableShapeIsReportedOnceNamingTheObject) {
  eng::ScopedLogCapture log;
  rt.LoadSceneJson(R"({"objects": [{"name": "Level", "children": [
    {"name": "Sliver", "components": [{"type": "PolygonCollider2D", "points": [[0, 0], [1, 0]]}]},
    {"name": "Dot", "components": [{"type": "CircleCollider2D", "radius": 0}]}]}]})");
  rt.Step(5);
  // Five frames and still two lines: the report must not repeat each frame.
  ASSERT_EQ(log.Lines().size(), 2u);
  EXPECT_NE(log.Lines()[0].find("PolygonCollider2D on Level/Sliver"), std::string::npos) << log.Lines()[0];
  EXPECT_NE(log.Lines()[1].find("Level/Dot"), std::string::npos) << log.Lines()[1];
  EXPECT_FALSE(rt.Get<Collider2D>("Level/Sliver").inWorld());
}

TEST_F(Bodies, EdgesAreSolidFromBothSides) {
  rt.LoadSceneJson(R"({"objects": [
    {"name": "Edge", "components": [{"type": "EdgeCollider2D", "points": [[-2, 0], [2, 0]]}]},
    {"name": "Drop", "position": [0, -1], "components": [{"type": "Rigidbody2D", "gravityScale": 0},
      {"type": "CircleCollider2D", "radius": 0.2, "bounciness": 1}]}]})");
  rt.Step();
  // Sent up from below at speed 5, the drop meets the edge at y -0.2 after about 0.16 s. With full
  // bounciness and no gravity it then moves back down, so both position and velocity show that the
  // edge held.
  rt.Get<Rigidbody2D>("Drop").SetVelocity({0, 5});
  rt.StepSeconds(0.5f);
  EXPECT_LT(rt.Get("Drop").position().y, -0.2f);
  EXPECT_LT(rt.Get<Rigidbody2D>("Drop").velocity().y, 0.f);
}

TEST_F(Bodies, ObjectScaleChangeReshapesItsCollider) {
  rt.LoadSceneJson(R"({"objects": [
    {"name": "Floor", "position": [0, -0.5], "components": [{"type": "BoxCollider2D", "size": [2, 1]}]},
    {"name": "Drop", "position": [0, 0.25], "components": [{"type": "Rigidbody2D"},
      {"type": "CircleCollider2D", "radius": 0.2}]}]})");
  rt.StepSeconds(1.f);
  ASSERT_NEAR(rt.Get("Drop").position().y, 0.2f, 0.02f);
  // Scaling doubles the radius to 0.4 while the centre is still at 0.2, so the drop is suddenly
  // 0.2 deep in the floor. The new shape has to push it up to rest at 0.4.
  rt.Get("Drop").SetLocalScale({2, 2, 1});
  rt.StepSeconds(1.f);
  EXPECT_NEAR(rt.Get("Drop").position().y, 0.4f, 0.03f);
}

}  // namespace

namespace {

TEST_F(Bodies, KinematicBodyMovedFarInOneStepArrivesThere) {
  rt.LoadSceneJson(R"({"objects": [{"name": "Hero", "components": [{"type": "Rigidbody2D", "bodyType": 1},
    {"type": "BoxCollider2D", "size": [1, 1.5], "isTrigger": true}]}]})");
  rt.Step(2);
  // The jump is about 6.7 units. Covering it in one step of 0.02 s would take a speed of some 335,
  // so arriving must not depend on any limit on body speed. The exact comparison rules out
  // stopping short.
  rt.Get("Hero").SetPosition({-6, 3, 0});
  rt.StepSeconds(0.2f);
  EXPECT_FLOAT_EQ(rt.Get("Hero").position().x, -6.f);
  EXPECT_FLOAT_EQ(rt.Get("Hero").position().y, 3.f);
}

}  // namespace
