// Gives the hazards their way to the hero, the HUD's fail page, the sound channels and the
// waypoint groups' speeds, the hero's reactions and the level camera, all of which live above
// them.
#include "engine/core/Handle.h"
#include "game/core/SoundManager.h"
#include "game/hazards/HeroLink.h"
#include "game/level/Camfollow.h"
#include "game/level/Checkpoint.h"
#include "game/level/IngameUIhandler.h"
#include "game/level/Playercontroller.h"

namespace {

const bool kFilled = [] {
  hazards::HeroLink& link = hazards::Link();
  link.exists = [] { return bool(Playercontroller::Obj); };
  link.isDead = [] { return Playercontroller::Isdead; };
  link.kill = [] {
    if (Playercontroller* hero = Playercontroller::Obj.get()) hero->SetPlayerAnim("Die");
    Playercontroller::Isdead = true;
    if (IngameUIhandler* hud = IngameUIhandler::Instance())
      hud->Invoke("ShowLevelFailPage", Playercontroller::kFailPageDelay);
  };
  link.laserHit = [] {
    if (Playercontroller* hero = Playercontroller::Obj.get()) hero->LaserHit();
  };
  link.play = [](eng::AudioSource* source, const eng::AudioClip* clip) {
    SoundManager* sound = SoundManager::Obj.get();
    if (!sound) return;
    if (source)
      sound->PlayOtherSound(source, clip, false, 1);
    else
      sound->PlayOtherSound(clip, false, 1);
  };
  link.playWith = [](eng::AudioSource* source, const eng::AudioClip* clip, bool loop, float volume) {
    SoundManager* sound = SoundManager::Obj.get();
    if (!sound) return;
    if (source)
      sound->PlayOtherSound(source, clip, loop, volume);
    else
      sound->PlayOtherSound(clip, loop, volume);
  };
  link.groupSpeed = [](const eng::Object& group) {
    const Checkpoint* c = group.GetComponent<Checkpoint>();
    return c ? c->Assignspeedtoplayer : -1.f;
  };
  link.setAnim = [](const std::string& name) {
    if (Playercontroller* hero = Playercontroller::Obj.get()) hero->SetPlayerAnim(name);
  };
  link.levelCamera = []() -> eng::Camera* { return Camfollow::Obj ? Camfollow::Obj->Thiscamera.get() : nullptr; };
  return true;
}();

}  // namespace
