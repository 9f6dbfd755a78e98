/*
 * Checks the enter, stay and exit messages that trigger colliders and the bodies inside them
 * receive. The tests load a scene, step the runtime, often switch something off from outside or
 * from within a callback, and then count exact lines in the log that `ContactProbe` shares between
 * all its instances. The rule behind most of them is that a side which heard an enter hears one
 * exit, and no stay after it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/runtime/Runtime.h"
#include "tests/engine/physics/ContactProbe.h"

using eng::Collider2D;
using eng::Object;
using eng::Rigidbody2D;
using eng::Runtime;
using test::ContactProbe;

namespace {

// A trigger zone 4 wide and 1 high around the origin, and a drop above it.
constexpr const char* kZoneAndDrop = R"({"objects": [
  {"name": "Zone", "components": [
    {"type": "BoxCollider2D", "size": [4, 1], "isTrigger": true},
    {"type": "ContactProbe", "label": "Zone", "logSteps": true}]},
  {"name": "Drop", "position": [0, 2], "components": [
    {"type": "Rigidbody2D"}, {"type": "CircleCollider2D", "radius": 0.2},
    {"type": "ContactProbe", "label": "Drop"}]}]})";

// The same zone with a weightless drop already inside it.
constexpr const char* kDropInZone = R"({"objects": [
  {"name": "Zone", "components": [
    {"type": "BoxCollider2D", "size": [4, 1], "isTrigger": true},
    {"type": "ContactProbe", "label": "Zone"}]},
  {"name": "Drop", "components": [
    {"type": "Rigidbody2D", "gravityScale": 0}, {"type": "CircleCollider2D", "radius": 0.2},
    {"type": "ContactProbe", "label": "Drop"}]}]})";

// The log is static and outlives each test, so it is emptied before every one; otherwise the
// counts would include lines of earlier tests. GoogleTest builds a new fixture per test, which
// gives each its own runtime.
class Triggers : public ::testing::Test {
 protected:
  void SetUp() override { ContactProbe::Log().clear(); }
  std::vector<std::string>& Log() { return ContactProbe::Log(); }
  int Count(const std::string& line) { return ContactProbe::Count(line); }
  Runtime rt;
};

TEST_F(Triggers, FallingDropEntersOnceStaysEachStepAndExitsOnLeaving) {
  rt.LoadSceneJson(kZoneAndDrop);
  // The drop, of radius 0.2, touches the zone's top at 0.5 when its centre is at 0.7, and is clear
  // of the bottom when it is below -0.7. The time has to cover the whole fall from 2.
  rt.StepSeconds(1.5f);
  EXPECT_EQ(Count("Zone.triggerEnter Drop"), 1);
  EXPECT_EQ(Count("Drop.triggerEnter Zone"), 1);
  EXPECT_EQ(Count("Zone.triggerExit Drop"), 1);
  EXPECT_EQ(Count("Drop.triggerExit Zone"), 1);
  EXPECT_LT(rt.Get("Drop").position().y, -1.f) << "a trigger does not hold the drop";

  // Between enter and exit the zone gets one stay per step: the entering step's, then one after
  // each step's own mark, until the step that ends with the exit.
  std::string seq;
  // The log is boiled down to "s" for a stay and "|" for a step mark. A drop that stays for the
  // entering step and two more gives "s|s|s|", where the last bar belongs to the step that sends
  // the exit.
  bool inside = false;
  for (const std::string& l : Log()) {
    if (l == "Zone.triggerEnter Drop") inside = true;
    // Lines of the drop's own probe are skipped, since it logs the same contact from the other
    // side.
    if (!inside || l.rfind("Zone.", 0) != 0) continue;
    if (l == "Zone.step") seq += "|";
    if (l == "Zone.triggerStay Drop") seq += "s";
    if (l == "Zone.triggerExit Drop") break;
  }
  ASSERT_GE(seq.size(), 6u);
  EXPECT_EQ(seq.front(), 's');
  EXPECT_EQ(seq.back(), '|');
  // Checks the pairs between the first stay and the last bar: for "s|s|s|" these are at 1 and 3,
  // and both must be "|s".
  for (size_t i = 1; i + 1 < seq.size(); i += 2) EXPECT_EQ(seq.substr(i, 2), "|s") << seq;
}

// One way for the contact to end, with the action that undoes it, so that a single test body can
// cover them all.
struct LeaveCase {
  const char* name;
  std::function<void(Runtime&)> leave;
  std::function<void(Runtime&)> back;  // null when there is no way back
};

// GoogleTest finds this through the argument's type, so it has to stay in the namespace of
// `LeaveCase`. It makes a failure show the case's name.
void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }

class LeavingTheWorld : public Triggers, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeavingTheWorld, SendsOneExitToBothSidesAndNothingAfter) {
  rt.LoadSceneJson(kDropInZone);
  rt.Step(3);
  // Both enters must have come before the contact is ended, or the exit counts would prove
  // nothing.
  ASSERT_EQ(Count("Zone.triggerEnter Drop"), 1);
  ASSERT_EQ(Count("Drop.triggerEnter Zone"), 1);
  GetParam().leave(rt);
  rt.Step(3);
  EXPECT_EQ(Count("Zone.triggerExit Drop"), 1);
  EXPECT_EQ(Count("Drop.triggerExit Zone"), 1);
  // Nothing follows the exits.
  auto exit = std::find(Log().begin(), Log().end(), "Zone.triggerExit Drop");
  // Stays of either side are looked for, from the zone's exit to the end of the log.
  for (auto it = exit; it != Log().end(); ++it)
    EXPECT_EQ(it->find("Stay"), std::string::npos) << *it;
  if (!GetParam().back) return;
  GetParam().back(rt);
  rt.Step(3);
  // The log was not cleared in between, so the second enter brings the count to 2.
  EXPECT_EQ(Count("Zone.triggerEnter Drop"), 2) << "back in the world, the drop enters again";
}

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores. "DropTurnedSolid" acts on the zone's collider, which stops being a trigger; it
// and "DropDestroyed" have no way back and end the test after the exits.
INSTANTIATE_TEST_SUITE_P(
    Ways, LeavingTheWorld,
    ::testing::Values(
        LeaveCase{"DropColliderDisabled",
                  [](Runtime& rt) { rt.Get<Collider2D>("Drop").SetEnabled(false); },
                  [](Runtime& rt) { rt.Get<Collider2D>("Drop").SetEnabled(true); }},
        LeaveCase{"ZoneColliderDisabled",
                  [](Runtime& rt) { rt.Get<Collider2D>("Zone").SetEnabled(false); },
                  [](Runtime& rt) { rt.Get<Collider2D>("Zone").SetEnabled(true); }},
        LeaveCase{"DropDeactivated", [](Runtime& rt) { rt.Get("Drop").SetActive(false); },
                  [](Runtime& rt) { rt.Get("Drop").SetActive(true); }},
        LeaveCase{"DropNotSimulated",
                  [](Runtime& rt) { rt.Get<Rigidbody2D>("Drop").SetSimulated(false); },
                  [](Runtime& rt) { rt.Get<Rigidbody2D>("Drop").SetSimulated(true); }},
        LeaveCase{"DropTurnedSolid",
                  [](Runtime& rt) { rt.Get<Collider2D>("Zone").SetTrigger(false); }, nullptr},
        LeaveCase{"DropDestroyed", [](Runtime& rt) { rt.world().Destroy(&rt.Get("Drop")); },
                  nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Triggers, ColliderDisabledInsideItsOwnEnterGetsItsExitAndNoStay) {
  rt.LoadSceneJson(kZoneAndDrop);
  auto& zone = rt.Get<ContactProbe>("Zone");
  // The collider goes off in the middle of the delivery, when the drop may or may not have been
  // told. That is why the drop's enters and exits are only compared with each other below: none of
  // either is as good as one of each.
  zone.onTriggerEnter = [](ContactProbe& self, Collider2D&) {
    self.GetComponent<Collider2D>()->SetEnabled(false);
  };
  rt.StepSeconds(1.5f);
  EXPECT_EQ(Count("Zone.triggerEnter Drop"), 1);
  EXPECT_EQ(Count("Zone.triggerExit Drop"), 1);
  EXPECT_EQ(Count("Zone.triggerStay Drop"), 0);
  // The drop hears an exit only if it heard the enter.
  EXPECT_EQ(Count("Drop.triggerEnter Zone"), Count("Drop.triggerExit Zone"));
  EXPECT_EQ(Count("Drop.triggerStay Zone"), 0);
  // The exit comes after the enter's call has returned, not inside it.
  auto enter = std::find(Log().begin(), Log().end(), "Zone.triggerEnter Drop");
  auto exit = std::find(Log().begin(), Log().end(), "Zone.triggerExit Drop");
  // Both iterators point into the same vector, so the smaller one is the earlier line. The counts
  // above have shown that both lines exist.
  EXPECT_LT(enter, exit);
}

TEST_F(Triggers, DropsSwitchedOffFromInsideADeliveryGetNothingMore) {
  // Three drops reach the zone in the same step; the zone switches each one off as it enters.
  rt.LoadSceneJson(R"({"objects": [
    {"name": "Zone", "components": [
      {"type": "BoxCollider2D", "size": [4, 1], "isTrigger": true},
      {"type": "ContactProbe", "label": "Zone"}]},
    {"name": "A", "position": [-1, 2], "components": [{"type": "Rigidbody2D"},
      {"type": "CircleCollider2D", "radius": 0.2}, {"type": "ContactProbe", "label": "A"}]},
    {"name": "B", "position": [0, 2], "components": [{"type": "Rigidbody2D"},
      {"type": "CircleCollider2D", "radius": 0.2}, {"type": "ContactProbe", "label": "B"}]},
    {"name": "C", "position": [1, 2], "components": [{"type": "Rigidbody2D"},
      {"type": "CircleCollider2D", "radius": 0.2}, {"type": "ContactProbe", "label": "C"}]}]})");
  // The drops start at the same height, 1 apart with radius 0.2, so they fall together without
  // touching. Switching one off happens while messages for the others may still be waiting.
  rt.Get<ContactProbe>("Zone").onTriggerEnter = [](ContactProbe&, Collider2D& other) {
    other.SetEnabled(false);
  };
  rt.StepSeconds(1.5f);
  for (std::string d : {"A", "B", "C"}) {
    EXPECT_EQ(Count("Zone.triggerEnter " + d), 1) << d;
    EXPECT_EQ(Count("Zone.triggerExit " + d), 1) << d;
    EXPECT_EQ(Count("Zone.triggerStay " + d), 0) << d;
    EXPECT_EQ(Count(d + ".triggerStay Zone"), 0) << d;
    // Whether a drop hears its enter depends on which side is told first, so only the balance of
    // enters and exits is checked.
    EXPECT_EQ(Count(d + ".triggerEnter Zone"), Count(d + ".triggerExit Zone")) << d;
  }
}

struct RemoveCase {
  const char* name;
  std::function<void(Object&)> remove;
};

void PrintTo(const RemoveCase& c, std::ostream* os) { *os << c.name; }

class RemovedInsideACallback : public Triggers, public ::testing::WithParamInterface<RemoveCase> {};

// Here the drops remove themselves while their own enter is being delivered. The zone carries two
// probes, so the delivery has several listeners to reach and each of them must end up with as many
// exits as enters.
TEST_P(RemovedInsideACallback, IsSafeForTheRestOfTheDelivery) {
  rt.LoadSceneJson(R"({"objects": [
    {"name": "Zone", "components": [
      {"type": "BoxCollider2D", "size": [4, 1], "isTrigger": true},
      {"type": "ContactProbe", "label": "Zone"}, {"type": "ContactProbe", "label": "Zone2"}]},
    {"name": "A", "position": [-1, 2], "components": [{"type": "Rigidbody2D"},
      {"type": "CircleCollider2D", "radius": 0.2}, {"type": "ContactProbe", "label": "A"}]},
    {"name": "B", "position": [1, 2], "components": [{"type": "Rigidbody2D"},
      {"type": "CircleCollider2D", "radius": 0.2}, {"type": "ContactProbe", "label": "B"}]}]})");
  // Handles turn false once their object is destroyed, where plain references would dangle. This
  // lets the end of the test tell the two cases apart.
  eng::Handle<Object> a = &rt.Get("A"), b = &rt.Get("B");
  auto remove = GetParam().remove;
  rt.Get<ContactProbe>("A").onTriggerEnter = [remove](ContactProbe& self, Collider2D&) {
    remove(self.object());
  };
  rt.Get<ContactProbe>("B").onTriggerEnter = [remove](ContactProbe& self, Collider2D&) {
    remove(self.object());
  };
  rt.StepSeconds(1.5f);
  for (std::string d : {"A", "B"}) {
    EXPECT_EQ(Count(d + ".triggerEnter Zone"), 1) << d;
    // The zone may be told before or after the drop removes itself, so 0 and 0 passes as well as 1
    // and 1.
    EXPECT_EQ(Count("Zone.triggerEnter " + d), Count("Zone.triggerExit " + d)) << d;
    EXPECT_EQ(Count("Zone2.triggerEnter " + d), Count("Zone2.triggerExit " + d)) << d;
    EXPECT_LE(Count("Zone.triggerExit " + d), 1) << d;
  }
  // Reached only in the "Deactivated" case. The drop enters with its centre near 0.7, so one that
  // stops there stays above 0, while one that kept falling would be far below.
  if (a) {
    EXPECT_GT(a->position().y, 0.f) << "switched off before it fell through";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, RemovedInsideACallback,
    ::testing::Values(RemoveCase{"Destroyed", [](Object& o) { o.world().Destroy(&o); }},
                      RemoveCase{"Deactivated", [](Object& o) { o.SetActive(false); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Triggers, DestroyedInsideACallbackIsGoneAtTheEndOfTheFrame) {
  rt.LoadSceneJson(kZoneAndDrop);
  rt.Get<ContactProbe>("Zone").onTriggerEnter = [](ContactProbe& self, Collider2D& other) {
    // Destroys the other object while its collider is still in use by the running delivery.
    self.world().Destroy(&other.object());
  };
  eng::Handle<Object> drop = &rt.Get("Drop");
  // Stops at the step that logs the enter, so that the single step after it is enough to see the
  // drop gone.
  ASSERT_TRUE(rt.StepUntil([&] { return Count("Zone.triggerEnter Drop") == 1; }, 2.f));
  rt.Step();
  EXPECT_FALSE(drop);
  EXPECT_EQ(Count("Zone.triggerExit Drop"), 1);
  // More steps show that the exit is not sent again for an object that no longer exists.
  rt.Step(10);
  EXPECT_EQ(Count("Zone.triggerExit Drop"), 1);
}

// Kinematic and static bodies do not collide, but their triggers see each other: a hero walked
// by its transform reaches the exit zone, and a moving pin reaches the hero.
struct KinematicCase {
  const char* name;
  int zoneBody;  // -1: no Rigidbody2D (a static collider), else the body type
};

void PrintTo(const KinematicCase& c, std::ostream* os) { *os << c.name; }

class KinematicTriggers : public Triggers, public ::testing::WithParamInterface<KinematicCase> {};

TEST_P(KinematicTriggers, HeroMovedByItsTransformEntersAndLeaves) {
  // The text ends in a comma because it is pasted in front of the collider in the component list.
  // For -1 it is empty and the zone has no body at all.
  std::string zoneBody = GetParam().zoneBody < 0
                             ? ""
                             : R"({"type": "Rigidbody2D", "bodyType": )" +
                                   std::to_string(GetParam().zoneBody) + "},";
  rt.LoadSceneJson(R"({"objects": [
    {"name": "Finish", "position": [3, 0], "components": [)" + zoneBody + R"(
      {"type": "BoxCollider2D", "size": [1, 2], "isTrigger": true},
      {"type": "ContactProbe", "label": "Finish"}]},
    {"name": "Hero", "components": [{"type": "Rigidbody2D", "bodyType": 1},
      {"type": "CapsuleCollider2D", "size": [0.5, 1.5]},
      {"type": "ContactProbe", "label": "Hero"}]}]})");
  Object& hero = rt.Get("Hero");
  // 120 steps of 0.05 carry the hero from x 0 to 6. The zone spans 2.5 to 3.5 and the hero is 0.25
  // to each side, so they overlap from about 2.25 to 3.75, roughly 30 steps. The check for more
  // than 5 stays leaves plenty of room.
  for (int i = 0; i < 120; ++i) {
    hero.SetPosition(hero.position() + eng::Vec3(0.05f, 0, 0));
    rt.Step();
  }
  EXPECT_EQ(Count("Finish.triggerEnter Hero"), 1);
  EXPECT_EQ(Count("Hero.triggerEnter Finish"), 1);
  EXPECT_EQ(Count("Finish.triggerExit Hero"), 1);
  EXPECT_GT(Count("Hero.triggerStay Finish"), 5);
}

// A zone on a static collider under a holder that moves: the zone comes to a hero standing
// still, stays on him while nothing moves, and leaves with its holder.
TEST_F(Triggers, AZoneBroughtByItsParentToAStillHeroEntersStaysAndLeaves) {
  rt.LoadSceneJson(R"({"objects": [
    {"name": "Holder", "position": [6, 0], "children": [{"name": "Zone", "position": [1, 0], "components": [
      {"type": "BoxCollider2D", "size": [1, 2], "isTrigger": true}]}]},
    {"name": "Hero", "components": [{"type": "Rigidbody2D", "bodyType": 1},
      {"type": "CapsuleCollider2D", "size": [0.5, 1.5]},
      {"type": "ContactProbe", "label": "Hero"}]}]})");
  // The zone sits 1 to the right of its holder, so it starts at x 7, well away from the hero at 0.
  rt.Step(5, 0.02f);
  EXPECT_EQ(Count("Hero.triggerEnter Zone"), 0);
  // Puts the zone at -1 + 1 = 0, right on the hero, without touching the zone itself.
  rt.Get("Holder").SetPosition({-1, 0, 0});
  rt.Step(10, 0.02f);
  EXPECT_EQ(Count("Hero.triggerEnter Zone"), 1);
  // Ten stays in ten steps means that the step which brings the enter brings a stay too.
  EXPECT_EQ(Count("Hero.triggerStay Zone"), 10) << "one stay a step while neither moves";
  EXPECT_EQ(Count("Hero.triggerExit Zone"), 0);
  // The holder has no parent, so its local position is its world position and the zone is back at
  // x 7.
  rt.Get("Holder").SetLocalPosition({6, 0, 0});
  rt.Step(2, 0.02f);
  EXPECT_EQ(Count("Hero.triggerExit Zone"), 1);
}

// Stays go to components that listen for them: none while nobody on the zone listens, one a
// step once a listener joins the zone, while the drop's side never had one.
TEST_F(Triggers, StaysReachAListenerThatJoinsWhileTheDropIsInside) {
  rt.LoadSceneJson(R"({"objects": [
    {"name": "Zone", "components": [{"type": "BoxCollider2D", "size": [4, 1], "isTrigger": true}]},
    {"name": "Drop", "components": [
      {"type": "Rigidbody2D", "gravityScale": 0}, {"type": "CircleCollider2D", "radius": 0.2}]}]})");
  // The overlap begins during these steps, when nobody is there to hear the enter.
  rt.Step(3, 0.02f);
  auto* probe = rt.Get("Zone").AddComponent<ContactProbe>();
  // The label starts as "?", so it has to be set before the next step for the counted lines to
  // begin with "Zone".
  probe->label = "Zone";
  rt.Step(4, 0.02f);
  // Four steps give four stays, so the new listener is served from the first step after it joins.
  EXPECT_EQ(Count("Zone.triggerStay Drop"), 4);
  EXPECT_EQ(Count("Zone.triggerEnter Drop"), 0) << "the pair began before the listener came";
}

// The first and last cases differ in that one zone has no body and the other has a body of type 2;
// the hero has to get the same messages from both.
INSTANTIATE_TEST_SUITE_P(Bodies, KinematicTriggers,
                         ::testing::Values(KinematicCase{"StaticZone", -1},
                                           KinematicCase{"KinematicZone", 1},
                                           KinematicCase{"StaticBodyZone", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
