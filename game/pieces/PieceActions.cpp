/*
 * Shared actions through which pins reach the hero, the sounds and the hints. They go through the
 * static handles of those managers and check them first, so a scene without a hero, sound manager
 * or hint manager simply skips the action.
 */
#include "game/pieces/PieceActions.h"

#include "engine/core/Component.h"
#include "engine/input/Collider3D.h"
#include "game/core/SoundManager.h"
#include "game/level/Levelshandler.h"
#include "game/level/Playercontroller.h"
#include "game/pieces/HelpHandler.h"

namespace pieces {

bool HeroIsDead() { return Playercontroller::Isdead; }
bool HeroExists() { return bool(Playercontroller::Obj); }

void MoveHero(int checkpoint) {
  if (Playercontroller::Obj) Playercontroller::Obj->Movetonextpointfunc(checkpoint);
}

void SetHeroAnim(const std::string& name) {
  if (Playercontroller::Obj) Playercontroller::Obj->SetPlayerAnim(name);
}

void HideHintsOnFirstLevel(eng::Component& on) {
  // Hint 100 is meant to match no entry, so ShowHelp hides the hints and shows none.
  if (Levelshandler::Levelnumber == 1 && HelpHandler::Obj)
    on.StartRoutine(HelpHandler::Obj->ShowHelp(100, 0));
}

void PlayPinSound() {
  if (SoundManager::Obj) SoundManager::Obj->PlayOtherSound(SoundManager::Obj->PinSound, false, 1);
}

void PlayLockClick() {
  if (SoundManager::Obj) SoundManager::Obj->PlayOtherSound(SoundManager::Obj->Button, false, 1);
}

void SendHeroOn(eng::Component& pin, int checkpoint, const std::string& anim) {
  if (!HeroExists() || checkpoint == kPathUsed || checkpoint < 1) return;
  MoveHero(checkpoint);
  SetHeroAnim(anim);
  // Drops this pin's earlier timer, so a second send within the second does not have its animation
  // cut short.
  pin.CancelInvoke("SetPlayerIdleAnim");
  pin.Invoke("SetPlayerIdleAnim", 1);
}

void SetCollidersEnabled(eng::Object& object, bool on) {
  // Only Collider3D components are switched; a Collider2D on the same object keeps its state.
  for (auto* c : object.GetComponents<eng::Collider3D>()) c->SetEnabled(on);
}

}  // namespace pieces
