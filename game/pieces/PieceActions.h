#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Activation.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"

// What every movable piece does to the rest of the level: the hero, the pin sound, scene
// objects switched on and off.
namespace pieces {

// A path or checkpoint index already spent: a pin writes it into a creature's path index once it
// has sent the creature on, and a pin whose hero index holds it sends the hero nowhere.
inline constexpr int kPathUsed = 100;

bool HeroIsDead();
bool HeroExists();
void MoveHero(int checkpoint);
void SetHeroAnim(const std::string& name);
// Sends the hero to `checkpoint` playing `anim`, back to idle a second later through the pin's
// "SetPlayerIdleAnim"; nothing without a hero, or for an index that is used or below 1.
void SendHeroOn(eng::Component& pin, int checkpoint, const std::string& anim);
// Switches every pointer collider of `object`, so a moving pin takes no second swipe.
void SetCollidersEnabled(eng::Object& object, bool on);
// On level 1 a solved piece hides the hints, one frame later, through a routine run on `on`.
void HideHintsOnFirstLevel(eng::Component& on);
void PlayPinSound();
// A locked piece answers a tug with a click (not the pin's slide).
void PlayLockClick();

// A swipe on a pin: where the finger went down, then where it has got to, each time it moves
// and when it lifts; the pin checks the swipe's direction at every step.
template <class Pin>
void SwipeStarted(Pin& pin) {
  pin.initPosi = eng::Input::mousePosition();
}
template <class Pin>
void SwipeMoved(Pin& pin) {
  pin.FinalPosi = eng::Input::mousePosition();
  pin.CheckCurrentMoveType();
}

}  // namespace pieces
