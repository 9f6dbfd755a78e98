/*
 * Builds a one-level scene as JSON, plays it up to the point where the hero stands still, and
 * records what the hero touched when it died. Play must come first in a test, since it creates the
 * runtime and attaches the DeathWitness to the spawned hero; Pull, Drops and the witness then work
 * on that running level. The witness watches the static Isdead flag from its trigger, physics and
 * frame callbacks, and whichever sees it first fixes the killer and the time.
 */
#include "tests/game/hazards/LiquidLevelScene.h"

#include "engine/core/FieldTypes.h"
#include "engine/core/World.h"
#include "engine/input/Gestures.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Liquid.h"
#include "game/core/StoreManager.h"
#include "game/level/Playercontroller.h"

namespace test {

PE_COMPONENT(DeathWitness, eng::Component) {}

// The level name goes in twice, as the prefab to load and as the handler's path to it, so
// "LavaPour" gives levels/LavaPour and Levels/LavaPour, and the two must agree. The WaterCamera's
// culling mask 16 is bit 4, the layer of LiquidMesh.
std::string LiquidLevelScene(const std::string& level) {
  return R"({"objects": [
    {"name": "SoundManager", "prefab": "prefabs/SoundManager"},
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -20],
     "components": [{"type": "Camera", "orthographicSize": 10},
       {"type": "Camfollow", "Zoffsetvalue": 20, "Cameraorthographicsizevalue": 10,
        "Thiscamera": {"ref": "Main Camera"}, "Watercamera": {"ref": "Main Camera/WaterCamera"},
        "Meshforlavaparticle": {"ref": "Main Camera/LiquidMesh"}, "Lavasmokemat": "lava",
        "AcidMat": "acid", "Water": "water", "CelebrationEffect": {"ref": "Main Camera/Celebration"},
        "Yvalue": 3},
       {"type": "LiquidLayer", "tags": ["Lava", "water"], "mesh": {"ref": "Main Camera/LiquidMesh"}}],
     "children": [
       {"name": "WaterCamera", "components": [{"type": "Camera", "orthographicSize": 10, "depth": 1,
                                               "clearColor": false, "cullingMask": 16}]},
       {"name": "LiquidMesh", "layer": 4, "position": [0, 0, 20],
        "components": [{"type": "MeshRenderer", "enabled": false, "materials": ["lava"]}]},
       {"name": "Celebration"}]},
    {"name": "Levels", "components": [{"type": "Levelshandler", "Alllevels": [{"ref": "Levels/)" +
         level + R"("}]}],
     "children": [{"prefab": "levels/)" + level + R"(", "active": false}]},
    {"name": "CharacterHandler", "components": [{"type": "CharacterHandler",
        "AllPlayers": [{"asset": "prefabs/heroes/Hero1"}]}]}]})";
}

void DeathWitness::Note(eng::Object& other) {
  last_ = other.name;
  lastIsDrop_ = other.GetComponent<eng::Rigidbody2D>() && other.GetComponent<eng::LiquidDrop>();
}

void DeathWitness::TriggerEnter(eng::Collider2D& other) {
  // The hero's own controller comes first on its object, so a deadly contact has already
  // killed it when this runs.
  if (diedAt < 0 && Playercontroller::Isdead) {
    Note(other.object());
    killer = last_;
    killerIsDrop = lastIsDrop_;
    diedAt = world().time().time;
  }
}

// Keeps only the first particle, so firstGasAt marks the start of the poisoning and last_ holds
// that cloud until the death is seen.
void DeathWitness::ParticleCollision(eng::Object& other) {
  if (firstGasAt < 0) {
    firstGasAt = world().time().time;
    Note(other);
  }
}

// Deaths that come later than the contact (gas) are seen at the next step or frame.
void DeathWitness::PhysicsStep() { AfterFrame(); }
// With no gas before the death, last_ is still empty and so is the killer.
void DeathWitness::AfterFrame() {
  if (diedAt < 0 && Playercontroller::Isdead) {
    killer = last_;
    killerIsDrop = lastIsDrop_;
    diedAt = world().time().time;
  }
}

void LiquidLevelTest::SetUp() {
  savedSelected_ = StoreManager::Characterselected;
  // The scene has a single hero template, so the selection is pinned to it; the static outlives
  // the runtime and has to be put back.
  StoreManager::Characterselected = 1;
}

void LiquidLevelTest::TearDown() {
  rt.reset();
  StoreManager::Characterselected = savedSelected_;
}

void LiquidLevelTest::Play(const std::string& level) {
  level_ = level;
  rt = std::make_unique<eng::Runtime>();
  rt->LoadSceneJson(LiquidLevelScene(level));
  ASSERT_TRUE(rt->StepUntil([] { return bool(Playercontroller::Obj); }, 1));
  witness_ = Playercontroller::Obj->object().AddComponent<DeathWitness>();
  // The flag is false before the walk too, so its start has to be seen first or the wait for its
  // end would pass at once.
  ASSERT_TRUE(rt->StepUntil([] { return Playercontroller::Obj->Movetonextpoint; }, 1));
  ASSERT_TRUE(rt->StepUntil([] { return !Playercontroller::Obj->Movetonextpoint; }, 3));
  rt->StepSeconds(2);  // the view has zoomed out onto the level, and its liquid has settled
}

void LiquidLevelTest::Pull(const std::string& pin, eng::Vec2 direction) {
  eng::Vec3 from = InLevel(pin).position();
  eng::input::Swipe(*rt, from, from + eng::Vec3(direction));
}

int LiquidLevelTest::Drops(const std::string& tag) {
  int n = 0;
  for (eng::Object* o : rt->world().FindAllWithTag(tag))
    if (o->GetComponent<eng::Rigidbody2D>() && o->GetComponent<eng::LiquidDrop>()) ++n;
  return n;
}

}  // namespace test
