// Gives the hazards their way to the hero, the HUD's fail page, the sound channels and the
// waypoint groups' speeds, all of which live above them.
#include "engine/core/Handle.h"
#include "game/core/SoundManager.h"
#include "game/hazards/HeroLink.h"
#include "game/level/Checkpoint.h"
#include "game/level/IngameUIhandler.h"
#include "game/level/Playercontroller.h"

namespace {

// The initialiser does the work: setting up this constant fills the shared link during static
// initialisation, and the stored true has no other use here.
const bool kFilled = [] {
  hazards::HeroLink& link = hazards::Link();
  link.exists = [] { return bool(Playercontroller::Obj); };
  link.isDead = [] { return Playercontroller::Isdead; };
  // The dead flag is set even when no hero is registered. The fail page opens through a delayed
  // call on the HUD, so the death animation has time to play.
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
    // Without a source of its own, the clip goes to the overload that takes none.
    if (source)
      sound->PlayOtherSound(source, clip, false, 1);
    else
      sound->PlayOtherSound(clip, false, 1);
  };
  link.playLoop = [](eng::AudioSource* source, const eng::AudioClip* clip) {
    if (SoundManager* sound = SoundManager::Obj.get()) sound->PlayOtherSound(source, clip, true, 1);
  };
  link.groupSpeed = [](const eng::Object& group) {
    const Checkpoint* c = group.GetComponent<Checkpoint>();
    // A result of -1 marks a group without a Checkpoint, which keeps it apart from a real speed of
    // 0.
    return c ? c->Assignspeedtoplayer : -1.f;
  };
  return true;
}();

}  // namespace
