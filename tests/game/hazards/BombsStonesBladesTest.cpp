// Bombs, falling stones, laser-stopping stones, blades and fans, the acid plant, wood, trigger
// zones and the start-up sound, each in the small level scene with the hero standing at (2, 0)
// and the hazards well away from him unless a case needs him.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/World.h"
#include "engine/input/Collider3D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/hazards/AngryFishControler.h"
#include "game/hazards/BomControler.h"
#include "game/hazards/CheckSound.h"
#include "game/hazards/CheckStoneCollision.h"
#include "game/hazards/CheckTrigger.h"
#include "game/hazards/FallingStones.h"
#include "game/hazards/Rotatebladeobj.h"
#include "game/hazards/SharkControler.h"
#include "game/hazards/TreeController.h"
#include "game/hazards/WoodEffect.h"
#include "game/level/Playercontroller.h"
#include "tests/game/level/LevelScene.h"

namespace {

// std::to_string writes plain decimals with six places, as in 20.000000, which JSON accepts as a
// number.
std::string F(float v) { return std::to_string(v); }

// A body named `name` tagged `tag` falling from (`x`, `y`) onto whatever stands below it.
std::string Falling(const std::string& name, const std::string& tag, float x, float y = 3) {
  // No bodyType is given, so the body is dynamic and falls. The 0.4 box reaches 0.2 beyond its
  // position on each side, which matters for the drop heights used below.
  return R"({"name": ")" + name + R"(", "tag": ")" + tag + R"(", "position": [)" + F(x) + ", " + F(y) +
         R"(], "components": [{"type": "Rigidbody2D"}, {"type": "BoxCollider2D", "size": [0.4, 0.4]}]})";
}

// A held bomb "B" at (`x`, 0.75): its picture, a hidden blast "B/Fx" and `fields`.
std::string Bomb(float x, const std::string& fields = "", const std::string& name = "B") {
  // Body type 1 keeps the bomb in place while its trigger still reports contacts. `fields` come
  // last in the component, so a key repeated there, such as the "Effect" of the blast case, has to
  // win over the one written before it. The child paths are built from `name`, which lets two
  // bombs share a scene.
  return R"({"name": ")" + name + R"(", "tag": "Bomb", "position": [)" + F(x) + R"(, 0.75], "components": [
      {"type": "Rigidbody2D", "bodyType": 1},
      {"type": "CircleCollider2D", "isTrigger": true, "radius": 0.5},
      {"type": "BomControler", "BombSprite": {"ref": ")" + name + R"(/Body"}, "Effect": {"ref": ")" + name +
         R"(/Fx"}, "BombBlast": "Blast")" + (fields.empty() ? "" : ", " + fields) + R"(}],
    "children": [{"name": "Body", "components": [{"type": "SpriteRenderer"}]}, {"name": "Fx", "active": false}]})";
}

class Hazards : public test::LevelTest {
 protected:
  template <class T>
  T& C(const std::string& path) {
    // Dereferences the result straight away, so the object at `path` must carry a T.
    return *Get(path).GetComponent<T>();
  }
  // How often `clip` was started on any source.
  int Plays(const std::string& clip) {
    // A sound may start through Play or PlayOneShot, so both kinds of call are added up. This
    // needs the recording audio backend.
    auto* rec = eng::AudioService::Of(rt->world())->recording();
    int n = 0;
    for (auto kind : {eng::AudioCallKind::Play, eng::AudioCallKind::PlayOneShot})
      for (const auto& call : rec->CallsOf(kind))
        if (call.clip == clip) ++n;
    return n;
  }
  // Needs both signs together, the blast shown and the picture hidden, and so works only for bombs
  // that have the children "Fx" and "Body".
  bool Exploded(const std::string& bomb = "B") {
    return Get(bomb + "/Fx").activeSelf() && !Get(bomb + "/Body").GetComponent<eng::SpriteRenderer>()->enabled();
  }
};

// A laser is known by its object name, as its tag is "Untagged"; the others are told apart by tag.
// Only an obstacle also sets ismove, which starts the sliding of a linked object.
TEST_F(Hazards, ABombGoesOffOnABombAnObstacleOrALaserAndOnNothingElse) {
  struct Case {
    const char* tag;
    const char* name;
    bool explodes;
    bool slides;
  };
  const Case cases[] = {
      {"Bomb", "Other", true, false},   {"Obstacle", "Rock", true, true},  {"Untagged", "Laser", true, false},
      {"stones", "Stone", false, false}, {"water", "Drop", false, false}, {"Lava", "Drop", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + " / " + c.name);
    // Every case loads the scene afresh, so no explosion or sound count carries over. The falling
    // box starts with its lower edge at 2.8 and meets the top of the bomb's trigger at 1.25.
    LoadAndFinishFirstWalk(Bomb(20, R"("DisableObj": {"ref": "Door"})") + "," + Falling(c.name, c.tag, 20) +
                           R"(, {"name": "Door", "position": [22, 0]})");
    Run(1);
    auto& bomb = C<BomControler>("B");
    // The picture, the linked door, the collider and the sound all have to change together, or
    // none of them.
    EXPECT_EQ(Exploded(), c.explodes);
    EXPECT_EQ(Get("Door").activeSelf(), !c.explodes);
    EXPECT_EQ(Get("B").GetComponent<eng::Collider2D>()->enabled(), !c.explodes);
    EXPECT_EQ(Plays("Blast"), c.explodes ? 1 : 0);
    EXPECT_EQ(bomb.ismove, c.slides);
    if (std::string(c.name) == "Laser") {
      EXPECT_EQ(bomb.colObject.get(), &Get("Laser"));
      EXPECT_FALSE(Get("Laser").activeSelf());  // hidden half a second after it set the bomb off
    }
    EXPECT_FALSE(Playercontroller::Isdead);
  }
}

TEST_F(Hazards, ALaserIsHiddenHalfASecondAfterItSetTheBombOff) {
  LoadAndFinishFirstWalk(Bomb(20) + "," + Falling("Laser", "Untagged", 40));
  // The laser waits at x = 40 until the hero's first walk is over. At 1.6 its lower edge is at
  // 1.4, just 0.15 above the bomb's trigger, so the contact comes soon after.
  Get("Laser").SetPosition({20, 1.6f, 0});
  // Steps of 0.02 seconds stop within a frame of the blast, so the half second can be measured
  // from there: still visible after 0.4, hidden after 0.6. The laser's collider does not wait and
  // is off at once.
  ASSERT_TRUE(rt->StepUntil([&] { return Exploded(); }, 2, 0.02f));
  EXPECT_FALSE(Get("Laser").GetComponent<eng::Collider2D>()->enabled());
  Run(0.4f);
  EXPECT_TRUE(Get("Laser").activeSelf());
  Run(0.2f);
  EXPECT_FALSE(Get("Laser").activeSelf());
}

TEST_F(Hazards, TwoBombsTouchingGoOffTogether) {
  LoadAndFinishFirstWalk(Bomb(20) + "," + Bomb(20.6f, "", "B2"));
  C<BomControler>("B").ShowBombEffect();
  // The first bomb's colliders are off now; the second is set off by a falling one.
  LoadAndFinishFirstWalk(Bomb(20) + "," +
                         R"({"name": "Dropped", "tag": "Bomb", "position": [20, 3], "components": [
                              {"type": "Rigidbody2D"}, {"type": "CircleCollider2D", "radius": 0.3},
                              {"type": "BomControler", "BombSprite": {"ref": "Dropped/Body"}, "Effect": {"ref": "Dropped/Fx"}}],
                            "children": [{"name": "Body", "components": [{"type": "SpriteRenderer"}]},
                                         {"name": "Fx", "active": false}]})");
  // The held bomb and the falling one each run their own controller, so one contact has to set off
  // both, and both are checked.
  Run(1);
  EXPECT_TRUE(Exploded("B"));
  EXPECT_TRUE(Exploded("Dropped"));
}

TEST_F(Hazards, ABombOnAPressureButtonExplodesAndPressesItInTheSameContact) {
  LoadAndFinishFirstWalk(R"({"prefab": "prefabs/pieces/ArrowButton", "name": "Btn", "position": [20, 0]},)" +
                         Bomb(40));
  // The bomb is built held and far away, then made dynamic and put above the button, so that it
  // cannot land during the hero's first walk.
  Get("B").GetComponent<eng::Rigidbody2D>()->SetBodyType(eng::BodyType::Dynamic);
  Get("B").SetPosition({20, 1.2f, 0});
  // Stops at the frame of the explosion. The plate has to be pressed already, because the blast
  // switches the bomb's colliders off and no later contact would press it.
  ASSERT_TRUE(rt->StepUntil([&] { return Exploded(); }, 2, 0.02f));
  EXPECT_FLOAT_EQ(Get("Btn/Plate").localScale().y, 0.3f);
  EXPECT_EQ(Plays("Blast"), 1);
}

// The trigger lets the first rock fall through, so the second, dropped from 6 instead of 3,
// arrives later and makes a touch of its own. With the collider left on, that is a second blast.
TEST_F(Hazards, ABombWhoseCollidersStayOnGoesOffAgainAtEveryTouch) {
  LoadAndFinishFirstWalk(Bomb(20, R"("DisableBombCollider": false)") + "," + Falling("Rock", "Obstacle", 20) +
                         "," + Falling("Rock2", "Obstacle", 20, 6));
  Run(2);
  EXPECT_TRUE(Get("B").GetComponent<eng::Collider2D>()->enabled());
  EXPECT_EQ(Plays("Blast"), 2);
}

TEST_F(Hazards, AnObstacleSettingABombOffSlidesItsObjectAwayEasingIn) {
  LoadAndFinishFirstWalk(Bomb(20, R"("MoveObject": {"ref": "Gate"}, "moveposi": {"ref": "GateAway"})") + "," +
                         Falling("Rock", "Obstacle", 40) +
                         R"(, {"name": "Gate", "position": [24, 2]}, {"name": "GateAway", "position": [28, 2]})");
  EXPECT_EQ(Get("Gate").position().x, 24.f);
  // Moved over the bomb only now, after the check that the gate stays put while the bomb is whole.
  Get("Rock").SetPosition({20, 1.6f, 0});
  ASSERT_TRUE(rt->StepUntil([&] { return C<BomControler>("B").ismove; }, 2, 0.02f));
  // Each frame closes a tenth of what is left (5 per second at 50 frames a second).
  float left = 28 - Get("Gate").position().x;
  // The full way is 4 units, so having more than 3 left shows that the gate has only begun to
  // move.
  EXPECT_GT(left, 3.f);
  // Each frame keeps nine tenths of the distance: from 4 it would go to 3.6, 3.24 and 2.916.
  // Checking the ratio frame by frame tells this easing from a constant speed.
  for (int i = 0; i < 3; ++i) {
    Steps(1);
    EXPECT_NEAR(28 - Get("Gate").position().x, left * 0.9f, 0.01f);
    left = 28 - Get("Gate").position().x;
  }
  // About a hundred more frames shrink the rest to less than a thousandth of a unit, yet never to
  // zero.
  Run(2);
  EXPECT_NEAR(Get("Gate").position().x, 28, 0.01f);
  EXPECT_GT(28 - Get("Gate").position().x, 0);  // approaches, never jumps there
}

TEST_F(Hazards, ABombsBlastSetsTheRulesOfABombOnEverythingItReaches) {
  // The bomb's effect object is tagged like a bomb: a shark, wood and another bomb within it
  // take the blast for a bomb.
  LoadAndFinishFirstWalk(
      Bomb(20, R"("Effect": {"ref": "Blast"})") + "," + Bomb(21.2f, "", "B2") + "," +
      R"({"name": "Blast", "tag": "Bomb", "active": false, "position": [20, 0.75], "components": [
           {"type": "Rigidbody2D", "bodyType": 1}, {"type": "CircleCollider2D", "isTrigger": true, "radius": 1.6},
           {"type": "BlastWave", "Reach": 0.25}]},
         {"name": "S", "tag": "Shark", "position": [19, 1.5], "components": [
           {"type": "Rigidbody2D", "bodyType": 1}, {"type": "BoxCollider2D", "isTrigger": true},
           {"type": "SharkControler", "Effect": {"ref": "S/Fx"}}], "children": [{"name": "Fx", "active": false}]},
         {"name": "W", "position": [20, -0.5], "components": [
           {"type": "BoxCollider2D", "isTrigger": true, "size": [2, 0.4]},
           {"type": "WoodEffect", "HideObjects": {"ref": "W/Plank"}}], "children": [{"name": "Plank"}]})");
  // Bomb B reaches to x = 20.5 and B2 begins at 20.7, so the two do not touch. Only the blast,
  // with its radius of 1.6, spans from 20 to 21.6 and can set B2 off.
  C<BomControler>("B").ShowBombEffect();
  Run(0.5f);
  EXPECT_TRUE(C<SharkControler>("S").Isdead);
  EXPECT_TRUE(Get("S/Fx").activeSelf());
  EXPECT_FALSE(Get("W/Plank").activeSelf());
  EXPECT_TRUE(Exploded("B2"));
  // The blast reaches only for a moment.
  EXPECT_FALSE(Get("Blast").GetComponent<eng::Collider2D>()->enabled());
  EXPECT_FALSE(Playercontroller::Isdead);
}

TEST_F(Hazards, ABombThatWentOffStaysWhereItWas) {
  LoadAndFinishFirstWalk(R"({"name": "B", "tag": "Bomb", "position": [20, 3], "components": [
      {"type": "Rigidbody2D"}, {"type": "CircleCollider2D", "radius": 0.4},
      {"type": "BomControler", "BombSprite": {"ref": "B/Body"}, "Effect": {"ref": "B/Fx"}}],
    "children": [{"name": "Body", "components": [{"type": "SpriteRenderer"}]}, {"name": "Fx", "active": false}]},
    {"name": "Floor", "position": [20, 0], "components": [{"type": "BoxCollider2D", "size": [4, 0.4]}]})");
  Run(1.5f);
  // The floor's top is at 0.2 and the bomb's radius is 0.4, which puts its centre at 0.6.
  ASSERT_NEAR(Get("B").position().y, 0.6f, 0.1f);  // resting on the floor
  // The explosion switches the colliders off, so a body still moving freely would drop through the
  // floor during the next second.
  C<BomControler>("B").ShowBombEffect();
  Run(1);
  EXPECT_NEAR(Get("B").position().y, 0.6f, 0.1f);
}

// The two ways of release differ only in the push: the flag a pin sets lets the stones drop
// straight down, while FallStone() also throws them to the right.
TEST_F(Hazards, StonesLetGoByAPinFallStraightAndByAZoneAreThrownRight) {
  for (bool byZone : {false, true}) {
    SCOPED_TRACE(byZone ? "zone" : "pin");
    LoadAndFinishFirstWalk(R"({"name": "Heap", "position": [20, 4], "components": [{"type": "FallingStones"}],
        "children": [
          {"name": "S0", "tag": "stones", "components": [
            {"type": "Rigidbody2D", "bodyType": 1, "mass": 1}, {"type": "CircleCollider2D", "radius": 0.3}]},
          {"name": "S1", "tag": "stones", "position": [1, 0], "components": [
            {"type": "Rigidbody2D", "bodyType": 1, "mass": 1}, {"type": "CircleCollider2D", "radius": 0.3}]}]})");
    Run(0.5f);
    // An exact comparison is right here, as a held body does not move at all.
    EXPECT_EQ(Get("Heap/S0").position().y, 4.f);  // held
    auto& heap = C<FallingStones>("Heap");
    // Both calls act on the heap, which has to release every child stone and not just the first.
    if (byZone)
      heap.FallStone();
    else
      heap.Startactionnow = true;
    Run(0.5f);
    for (const char* s : {"Heap/S0", "Heap/S1"}) {
      EXPECT_EQ(Get(s).GetComponent<eng::Rigidbody2D>()->bodyType, eng::BodyType::Dynamic) << s;
      EXPECT_LT(Get(s).position().y, 3.f) << s;
    }
    // From 20 the thrown stone has to pass 20.3 within half a second, whereas the dropped one may
    // stray by no more than 0.01.
    if (byZone)
      EXPECT_GT(Get("Heap/S0").position().x, 20.3f);
    else
      EXPECT_NEAR(Get("Heap/S0").position().x, 20, 0.01f);
  }
}

// Both runs use the same bodies and the same fall, and only the struck object's name differs, so
// the name alone decides whether the beam is cut.
TEST_F(Hazards, AStoneCutsALaserThatStrikesItAndIgnoresOtherBodies) {
  for (const char* struck : {"Laser", "Beam"}) {
    SCOPED_TRACE(struck);
    LoadAndFinishFirstWalk(std::string(R"({"name": ")") + struck + R"(", "position": [20, 0.5], "components": [
          {"type": "Rigidbody2D", "bodyType": 1}, {"type": "BoxCollider2D", "size": [3, 0.2]}]},
        {"name": "Stone", "tag": "stones", "position": [20, 2.5], "components": [
          {"type": "Rigidbody2D"}, {"type": "CircleCollider2D", "radius": 0.3},
          {"type": "CheckStoneCollision", "DisableObj": {"ref": "Glow"}, "clip": "LaserStop"}]},
        {"name": "Glow", "position": [20, 3]})");
    Run(1);
    const bool cut = std::string(struck) == "Laser";
    eng::Object& beam = Get(struck);
    // Cutting shortens the beam's y scale to kCutLength and turns its collider off, so that what
    // is left of it can no longer hit anything.
    EXPECT_EQ(beam.localScale().y, cut ? CheckStoneCollision::kCutLength : 1.f);
    EXPECT_EQ(beam.GetComponent<eng::Collider2D>()->enabled(), !cut);
    EXPECT_EQ(Get("Glow").activeSelf(), !cut);
    EXPECT_EQ(Plays("LaserStop"), cut ? 1 : 0);
  }
}

// A blade "Bl" at (20, 0.75) spinning "Bl/Look", with a target "Bl/To" at (`tx`, 0.75), effects
// "Bl/Fx" and two looks; `fields` go into its component.
std::string Blade(const std::string& fields, float tx = 24) {
  // The target is a child and its position is therefore relative: tx = 24 is written as 24 - 20 =
  // 4. The 2D collider takes the hazard contacts and the 3D one is switched off later when the
  // blade is wrecked. "Look" is what spins and what the molten look replaces.
  return R"({"name": "Bl", "tag": "Obstacle", "position": [20, 0.75], "components": [
      {"type": "Rigidbody2D", "bodyType": 1}, {"type": "CircleCollider2D", "isTrigger": true, "radius": 0.6},
      {"type": "SphereCollider3D", "radius": 0.6},
      {"type": "Animator", "controller": "Cutter"},
      {"type": "Rotatebladeobj", "Rotateobj": {"ref": "Bl/Look"}, "Positionobj": {"ref": "Bl/To"},
       "Effects": {"ref": "Bl/Fx"}, "Anim": {"ref": "Bl"}, "Orignalmesh": [{"ref": "Bl/Look"}],
       "Changmesh": [{"ref": "Bl/Molten"}], "CutterSound": "Cutter", "StoneFallSound": "StoneFall",
       "FanSound": "Fan")" +
         (fields.empty() ? "" : ", " + fields) + R"(}],
    "children": [{"name": "Look", "children": [{"name": "Blur", "components": [{"type": "SpriteRenderer"}]},
                                              {"name": "Steel", "components": [{"type": "SpriteRenderer"}]}]},
                 {"name": "Molten", "active": false},
                 {"name": "Fx", "active": false}, {"name": "To", "position": [)" +
         F(tx - 20) + ", 0]}]}";
}

// The local angle about z in degrees, so a turn of the parent would not be counted.
float Turn(const eng::Object& o) { return o.localEulerAngles().z; }

TEST_F(Hazards, ABladeSpinsByItsSpeedEveryFrameAndTravelsOnlyOnceStarted) {
  LoadAndFinishFirstWalk(Blade(R"("rotationspeed": 5, "Speed": 2, "Moveposition": true)"));
  auto& blade = C<Rotatebladeobj>("Bl");
  // Were the target still a child, it would travel along with the blade and could never be
  // reached.
  EXPECT_EQ(Get("To").parent(), nullptr);  // left behind where it was put
  float before = Turn(Get("Bl/Look"));
  Steps(1);
  // Adding 360 before the remainder handles the step past a full turn: from 358 to 3 gives 3 - 358
  // + 360 = 5.
  EXPECT_NEAR(std::fmod(Turn(Get("Bl/Look")) - before + 360, 360), 5, 0.01f);
  Run(0.5f);
  // Spinning runs from the start, but the journey and the effects wait for Startactionnow.
  EXPECT_EQ(Get("Bl").position().x, 20.f);
  EXPECT_FALSE(Get("Bl/Fx").activeSelf());
  blade.Startactionnow = true;
  Run(1);
  // A speed of 2 covers 2 units in the first second, from 20 to 22. The way of 4 units is done
  // before the next two seconds end, and the blade then stops exactly on the target.
  EXPECT_NEAR(Get("Bl").position().x, 22, 0.1f);
  EXPECT_EQ(Get("To").position().x, 24.f);
  EXPECT_TRUE(Get("Bl/Fx").activeSelf());
  Run(2);
  EXPECT_EQ(Get("Bl").position().x, 24.f);
  EXPECT_EQ(Plays("Cutter"), 1);
}

TEST_F(Hazards, AFanBlowsOnceWhenStarted) {
  LoadAndFinishFirstWalk(Blade(R"("isFan": true)"));
  Run(0.2f);
  EXPECT_EQ(Plays("Fan"), 0);
  C<Rotatebladeobj>("Bl").Startactionnow = true;
  Run(1);
  EXPECT_EQ(Plays("Fan"), 1);
  // The component clears its own flag once the fan has sounded, and that is what keeps the sound
  // from starting again in later frames.
  EXPECT_FALSE(C<Rotatebladeobj>("Bl").isFan);
}

TEST_F(Hazards, WhatWrecksABladeAndWhatMeltsIt) {
  // `wrecked` and `melted` exclude each other; with both false the blade has to go on as before.
  // `watching` is written to the component's CheckTrigger field, without which stones and lava do
  // nothing.
  struct Case {
    const char* tag;
    bool watching;  // CheckTrigger
    bool wrecked;   // "Die" 0.2 s later, colliders off
    bool melted;    // stops at once, molten 3 s later
  };
  const Case cases[] = {
      {"stones", true, true, false}, {"stones", false, false, false}, {"Bomb", true, true, false},
      {"Lava", true, false, true},   {"Lava", false, false, false},   {"Obstacle", true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + (c.watching ? " watched" : " unwatched"));
    LoadAndFinishFirstWalk(Blade(c.watching ? R"("CheckTrigger": true)" : "") + "," + Falling("Hit", c.tag, 40));
    auto& blade = C<Rotatebladeobj>("Bl");
    // Put above the blade only after the first walk. The blade's trigger ends at 0.75 + 0.6 =
    // 1.35, so a box whose centre is below 1.3 is surely in contact.
    Get("Hit").SetPosition({20, 2.2f, 0});
    ASSERT_TRUE(rt->StepUntil([&] { return Get("Hit").position().y < 1.3f; }, 2, 0.02f));
    // One more frame gives the contact time to be handled before the immediate effects are
    // checked.
    Steps(1);
    if (c.wrecked) {
      // The 2D collider goes off in the frame of the hit, before the blade counts as dead 0.2
      // seconds later. In between it can hurt nobody although it is still shown whole.
      EXPECT_FALSE(Get("Bl").GetComponent<eng::Collider2D>()->enabled());
      EXPECT_FALSE(blade.Isdead);  // not yet
      Run(0.25f);
      EXPECT_TRUE(blade.Isdead);
      EXPECT_EQ(blade.Anim->currentState(), "Die");
      EXPECT_TRUE(Get("Bl/Fx").activeSelf());
      EXPECT_FALSE(Get("Bl").GetComponent<eng::Collider3D>()->enabled());
      // The falling-stone sound belongs to stones alone; a bomb instead turns the blade's own
      // source down to 0.
      EXPECT_EQ(Plays("StoneFall"), std::string(c.tag) == "stones" ? 1 : 0);
      if (std::string(c.tag) == "Bomb") {
        EXPECT_EQ(blade.audiosource->volume, 0.f);
      }
    } else if (c.melted) {
      // Lava kills at once, without the short wait of the wrecked case. The spin stops in the same
      // moment, but the molten look takes 3 seconds: still hidden after 2.8 and shown after 3.1.
      EXPECT_TRUE(blade.Isdead);
      float turn = Turn(Get("Bl/Look"));
      Run(2.8f);
      EXPECT_EQ(Turn(Get("Bl/Look")), turn);  // stopped at once
      EXPECT_FALSE(Get("Bl/Molten").activeSelf());
      Run(0.3f);
      EXPECT_TRUE(Get("Bl/Molten").activeSelf());
      EXPECT_FALSE(Get("Bl/Look").activeSelf());
      EXPECT_FALSE(blade.Anim->enabled());
    } else {
      Run(0.5f);
      EXPECT_FALSE(blade.Isdead);
      EXPECT_TRUE(Get("Bl").GetComponent<eng::Collider2D>()->enabled());
    }
  }
}

TEST_F(Hazards, ADeadBladeStopsSpinningAndSoDoesEveryBladeOnceTheHeroIsDead) {
  LoadAndFinishFirstWalk(Blade(""));
  // The flag is static and so shared by the whole level, which stops a blade that nothing has
  // touched.
  Playercontroller::Isdead = true;
  float turn = Turn(Get("Bl/Look"));
  Run(0.5f);
  EXPECT_EQ(Turn(Get("Bl/Look")), turn);
}

std::string Plant(float x) {
  // The offset of half the height puts the foot of the trigger on the ground: it covers y from 0
  // to 1.6. The children are not named in any field here.
  return R"({"name": "P", "tag": "Obstacle", "position": [)" + F(x) + R"(, 0], "components": [
      {"type": "BoxCollider2D", "isTrigger": true, "size": [0.8, 1.6], "offset": [0, 0.8]},
      {"type": "Animator", "controller": "AcidPlant"},
      {"type": "TreeController", "Anim": {"ref": "P"}, "AccidicPlant": "PlantWilt"}],
    "children": [{"name": "Alive", "components": [{"type": "SpriteRenderer"}]},
                 {"name": "Wilted", "active": false, "components": [{"type": "SpriteRenderer"}]},
                 {"name": "Fizz", "active": false}]})";
}

TEST_F(Hazards, LavaWiltsTheAcidPlantOnce) {
  // The second lava box falls from 5 instead of 2.5 and arrives after the plant has wilted. One
  // sound in all shows that it no longer counts.
  LoadAndFinishFirstWalk(Plant(20) + "," + Falling("L1", "Lava", 20, 2.5f) + "," + Falling("L2", "Lava", 20.1f, 5));
  Run(1.5f);
  auto& plant = C<TreeController>("P");
  EXPECT_TRUE(plant.Isdead);
  EXPECT_EQ(plant.Anim->currentState(), "Die");
  EXPECT_FALSE(Get("P").GetComponent<eng::Collider2D>()->enabled());
  EXPECT_EQ(Plays("PlantWilt"), 1);
}

TEST_F(Hazards, TheHeroBrushingThePlantTakesTheDeathPose) {
  // The plant's tag decides the rest: an untagged plant only shows the pose.
  LoadAndFinishFirstWalk(R"({"name": "P", "position": [20, 0], "components": [
      {"type": "BoxCollider2D", "isTrigger": true, "size": [0.8, 1.6], "offset": [0, 0.8]},
      {"type": "TreeController"}]})");
  // At x = 2.3 and 0.8 wide, the plant covers 1.9 to 2.7 and so takes in the hero at 2.
  Get("P").SetPosition({2.3f, 0, 0});
  Run(0.3f);
  EXPECT_EQ(Hero().Playeranim->currentState(), "Die");
  // The pose alone does not kill: without the "Obstacle" tag on the plant the hero stays alive.
  EXPECT_FALSE(Playercontroller::Isdead);
}

TEST_F(Hazards, WoodBreaksOnABombAnArrowOrAnObstacleUnlessMadeToWithstandIt) {
  struct Case {
    const char* tag;
    bool withstand;
    bool breaks;
  };
  // DontBreakwithObstacle protects against obstacles only: with it set, a bomb still breaks the
  // wood.
  const Case cases[] = {{"Bomb", false, true},     {"Arrow", false, true},   {"Obstacle", false, true},
                        {"Obstacle", true, false}, {"Bomb", true, true},     {"stones", false, false},
                        {"Lava", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + (c.withstand ? " strong" : ""));
    // The bomb needs a controller of its own here, because the case also checks that landing on
    // the wood makes it go off. For the other tags a plain falling box is enough.
    std::string hit = std::string(c.tag) == "Bomb"
                          ? R"({"name": "Hit", "tag": "Bomb", "position": [20, 3], "components": [
                                {"type": "Rigidbody2D"}, {"type": "CircleCollider2D", "radius": 0.3},
                                {"type": "BomControler", "BombSprite": {"ref": "Hit/Body"}}],
                              "children": [{"name": "Body", "components": [{"type": "SpriteRenderer"}]}]})"
                          : Falling("Hit", c.tag, 20);
    // The null after "Held" stands for an unset entry in the list; it has to be skipped without
    // stopping the work on the real ones.
    LoadAndFinishFirstWalk(std::string(R"({"name": "W", "position": [20, 0.5], "components": [
          {"type": "BoxCollider2D", "isTrigger": true, "size": [2, 0.4]},
          {"type": "WoodEffect", "Effect": {"ref": "W/Bits"}, "HideObjects": {"ref": "W/Plank"},
           "DisableObject": [{"ref": "Held"}, null], "DontBreakwithObstacle": )") +
                           (c.withstand ? "true" : "false") + R"(}],
        "children": [{"name": "Plank"}, {"name": "Bits", "active": false}]},
        {"name": "Held", "position": [22, 3]}, )" + hit);
    Run(1);
    EXPECT_EQ(Get("W/Bits").activeSelf(), c.breaks);
    EXPECT_EQ(Get("W/Plank").activeSelf(), !c.breaks);
    EXPECT_EQ(Get("Held").activeSelf(), !c.breaks);
    if (std::string(c.tag) == "Bomb") {
      EXPECT_FALSE(Get("Hit/Body").GetComponent<eng::SpriteRenderer>()->enabled());
    }
  }
}

// A zone "Z" on the hero's first walk at (1, 0.75) holding a shark, a fish and a heap of stones,
// switching "On" on and "Off" off half a second after it fires.
std::string Zone(const std::string& at = "[1, 0.75]") {
  // The fish starts with Isdead set, so it waits for the zone to wake it. It gets two paths and
  // AngryFishPathIndex 1 picks the second; both refer to "G0", so either choice leads the same
  // way.
  return R"({"name": "G0", "components": [{"type": "Checkpoint", "Assignspeedtoplayer": 3}], "children": [
        {"name": "W0", "position": [20, 5]}, {"name": "W1", "position": [26, 5]}]},
    {"name": "Sh", "tag": "Shark", "position": [20, 5], "components": [
      {"type": "Rigidbody2D", "bodyType": 1}, {"type": "BoxCollider2D", "isTrigger": true, "size": [0.5, 0.5]},
      {"type": "SharkControler", "WayPoints": [{"ref": "G0"}]}]},
    {"name": "Fi", "tag": "Shark", "position": [20, 8], "components": [
      {"type": "Rigidbody2D", "bodyType": 1}, {"type": "BoxCollider2D", "isTrigger": true, "size": [0.5, 0.5]},
      {"type": "AngryFishControler", "Isdead": true, "WayPoints": [{"ref": "G0"}, {"ref": "G0"}]}]},
    {"name": "Heap", "position": [30, 4], "components": [{"type": "FallingStones"}], "children": [
      {"name": "S0", "tag": "stones", "components": [
        {"type": "Rigidbody2D", "bodyType": 1}, {"type": "CircleCollider2D", "radius": 0.3}]}]},
    {"name": "On", "active": false}, {"name": "Off"},
    {"name": "Z", "position": )" +
         at + R"(, "components": [{"type": "BoxCollider2D", "isTrigger": true, "size": [0.4, 1]},
      {"type": "CheckTrigger", "Sharkreff": {"ref": "Sh"}, "AngryFishReff": {"ref": "Fi"}, "AngryFishPathIndex": 1,
       "fallingstoneReff": {"ref": "Heap"}, "EnableObject": {"ref": "On"}, "DisableObject": {"ref": "Off"},
       "DisableTime": 0.5}]})";
}

TEST_F(Hazards, AFishLeftDeadInTheSceneWaitsForTheHeroToWalkIntoItsZone) {
  // Placed away from the hero's walk, so that the first walk does not set it off.
  LoadAndFinishFirstWalk(Zone("[30, 0.75]"));
  auto& fish = C<AngryFishControler>("Fi");
  Run(1);
  EXPECT_EQ(Get("Fi").position().x, 20.f);  // inert
  Get("Z").SetPosition({2, 0.75f, 0});      // the zone comes to the hero
  Run(0.2f);
  EXPECT_FALSE(fish.Isdead);
  EXPECT_TRUE(fish.Startactionnow);
  EXPECT_TRUE(C<SharkControler>("Sh").Startactionnow);
  // Only 0.2 seconds have passed of the DisableTime of 0.5, so "Off" is still there; it is gone
  // after 0.7.
  EXPECT_TRUE(Get("Off").activeSelf());
  EXPECT_FALSE(Get("On").activeSelf());  // only bombs and arrows switch it on
  Run(0.5f);
  EXPECT_FALSE(Get("Off").activeSelf());
  // The path begins at (20, 5), below the fish's place at y = 8, so a falling y shows that it
  // follows the path.
  EXPECT_LT(Get("Fi").position().y, 7.5f);  // swimming the zone's path
  EXPECT_TRUE(Get("Z").activeSelf());
}

// A bomb and an arrow both switch "On" on, but only the bomb brings down the stones. A shark
// starts the linked shark and closes the zone, and a stone does nothing.
TEST_F(Hazards, WhatEachThingEnteringAZoneDoes) {
  struct Case {
    const char* tag;
    bool switchesOn;
    bool dropsStones;
    bool zoneStays;
  };
  const Case cases[] = {{"Bomb", true, true, true},
                        {"Arrow", true, false, true},
                        {"Shark", false, false, false},
                        {"stones", false, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    LoadAndFinishFirstWalk(Zone("[40, 0.75]") + "," + Falling("Hit", c.tag, 60));
    // The zone covers y from 0.25 to 1.25. From 2.5 the box needs only part of the second below,
    // which leaves time for the half-second delay of "Off".
    Get("Hit").SetPosition({40, 2.5f, 0});
    Run(1);
    EXPECT_EQ(Get("On").activeSelf(), c.switchesOn);
    EXPECT_EQ(Get("Heap/S0").GetComponent<eng::Rigidbody2D>()->bodyType == eng::BodyType::Dynamic, c.dropsStones);
    EXPECT_EQ(Get("Z").activeSelf(), c.zoneStays);
    // Everything but a stone makes the zone hide this object, whatever else it does.
    EXPECT_EQ(Get("Off").activeSelf(), std::string(c.tag) == "stones");
    EXPECT_EQ(C<SharkControler>("Sh").Startactionnow, std::string(c.tag) == "Shark");
  }
}

TEST_F(Hazards, ALaserThroughAZoneKillsItsCreatures) {
  LoadAndFinishFirstWalk(Zone("[40, 0.75]"));
  // Despite its name the call kills both linked creatures, the shark as well as the fish.
  C<CheckTrigger>("Z").KillTheFish();
  EXPECT_TRUE(C<SharkControler>("Sh").Isdead);
  EXPECT_TRUE(C<AngryFishControler>("Fi").Isdead);
}

// A creature "K" of `type` at (6, 0.75), alive, whose zone "Z" (far away until a case moves it
// under the hero) sends it along "G" straight at the hero standing at (2, 0).
std::string CreatureWithZone(const std::string& type) {
  // CheckTrigger has a separate field for each kind of creature, so the reference has to go into
  // the one that fits the type.
  const std::string ref = type == "SharkControler" ? "Sharkreff" : "AngryFishReff";
  // The path ends at (2, 0.75), where the hero stands. A creature wrongly started would therefore
  // move and reach him, and the case could not miss it.
  return R"({"name": "G", "components": [{"type": "Checkpoint", "Assignspeedtoplayer": 3}], "children": [
        {"name": "W0", "position": [6, 0.75]}, {"name": "W1", "position": [2, 0.75]}]},
    {"name": "K", "tag": "Shark", "position": [6, 0.75], "components": [
      {"type": "Rigidbody2D", "bodyType": 1}, {"type": "BoxCollider2D", "isTrigger": true, "size": [0.5, 0.5]},
      {"type": ")" + type + R"(", "WayPoints": [{"ref": "G"}]}]},
    {"name": "Z", "position": [40, 0.75], "components": [{"type": "BoxCollider2D", "isTrigger": true, "size": [0.4, 1]},
      {"type": "CheckTrigger", ")" + ref + R"(": {"ref": "K"}}]})";
}

// Whatever killed it, a creature stays dead where it lies: the zone the hero walks into later
// neither starts it on its path nor lets it bite.
TEST_F(Hazards, AKilledCreatureStaysDeadWhenTheHeroWalksIntoItsZone) {
  // Two creatures and three causes make six runs, each in a newly loaded scene.
  for (const char* type : {"AngryFishControler", "SharkControler"}) {
    for (const char* cause : {"lava", "laser", "cloud"}) {
      SCOPED_TRACE(std::string(type) + " killed by " + cause);
      // Only the lava run has something falling on the creature. The other two are killed by the
      // calls below and use the same waiting time.
      LoadAndFinishFirstWalk(CreatureWithZone(type) + (std::string(cause) == "lava" ? "," + Falling("Hit", "Lava", 6) : ""));
      // Asks for the shared base class, which lets the checks read Isdead and Startactionnow
      // without knowing the creature's type.
      auto& creature = *Get("K").GetComponent<Interactableobj>();
      if (std::string(cause) == "laser") C<CheckTrigger>("Z").KillTheFish();
      if (std::string(cause) == "cloud") {
        // Only one of the two lookups finds a component in each run; the other gives null and is
        // passed over.
        if (auto* fish = Get("K").GetComponent<AngryFishControler>()) fish->DestroySelf();
        if (auto* shark = Get("K").GetComponent<SharkControler>()) shark->DestroySelf();
      }
      Run(1.5f);
      ASSERT_TRUE(creature.Isdead);
      // Taken after 1.5 seconds, once the death has run its course, so that any later change can
      // only come from the zone.
      const eng::Vec3 lies = Get("K").position();
      const float facing = Get("K").localScale().x;
      Get("Z").SetPosition({2, 0.75f, 0});  // the zone comes to the hero
      // Two seconds are enough to notice a start, as the path's speed is 3 and the hero is 4 units
      // away.
      Run(2);
      EXPECT_TRUE(creature.Isdead);
      EXPECT_FALSE(creature.Startactionnow);
      EXPECT_EQ(Get("K").position().x, lies.x);
      // The sign of the x scale is the way the creature faces, and a dead one must not even turn
      // towards the hero.
      EXPECT_EQ(Get("K").localScale().x, facing);
      EXPECT_FALSE(Playercontroller::Isdead);
    }
  }
}

TEST_F(Hazards, ASoundOnStartPlaysOnItsOwnSourceOrTheEffectsChannel) {
  // playOnAwake is off, so a voice on this source can only come from CheckSound. "Silent" has
  // neither clip nor source and has to get through its start without either.
  LoadAndFinishFirstWalk(R"({"name": "Own", "components": [{"type": "AudioSource", "playOnAwake": false},
        {"type": "CheckSound", "clip": "Fan", "audiosource": {"ref": "Own"}, "LoopType": true}]},
      {"name": "Shared", "components": [{"type": "CheckSound", "clip": "WoodBreak"}]},
      {"name": "Silent", "components": [{"type": "CheckSound"}]})");
  auto* rec = eng::AudioService::Of(rt->world())->recording();
  // The voice is looked up by the source's id, which proves that the sound runs on the object's
  // own source and not on the shared effects channel.
  const auto* own = rec->VoiceOf(Get("Own").GetComponent<eng::AudioSource>()->id());
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->clip->name, "Fan");
  EXPECT_TRUE(own->loop);
  EXPECT_EQ(Plays("WoodBreak"), 1);
}

}  // namespace
