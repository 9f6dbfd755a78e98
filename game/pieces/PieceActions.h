#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"

// What every movable piece does to the rest of the level: the hero, the pin sound, scene
// objects switched on and off, and the creatures that may not be built into the game.
namespace pieces {

bool HeroIsDead();
bool HeroExists();
void MoveHero(int checkpoint);
void SetHeroAnim(const std::string& name);
// On level 1 a solved piece hides the hints, one frame later, through a routine run on `on`.
void HideHintsOnFirstLevel(eng::Component& on);
void PlayPinSound();

void SetActive(const std::vector<eng::Handle<eng::Object>>& objects, bool active);

// Whether `object` carries a component registered under `type` (or a subclass of it); false
// while no such type is built into the game.
bool Carries(const eng::Object& object, std::string_view type);
// Sets the bool field `field` of the first component of `object` registered under `type`; does
// nothing when there is none.
void SetFlag(const eng::Object& object, std::string_view type, std::string_view field, bool value);

}  // namespace pieces
