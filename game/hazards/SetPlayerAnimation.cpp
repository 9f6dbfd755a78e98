/*
 * Sends the hero the animation chosen by an enum field when an object tagged "Player" enters, then
 * switches off its own collider so that the reaction is not sent again.
 */
#include "game/hazards/SetPlayerAnimation.h"

#include "engine/core/FieldTypes.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider2D.h"
#include "game/hazards/HeroLink.h"

PE_COMPONENT(SetPlayerAnimation, eng::Component) { t.Field("PlayerAnim", &SetPlayerAnimation::PlayerAnim); }

const char* SetPlayerAnimation::AnimName(PlayerAnimType type) {
  switch (type) {
    case PlayerAnimType::Idle: return "Idle";
    case PlayerAnimType::Scare: return "Scare";
    case PlayerAnimType::Happy: return "Happy";
    case PlayerAnimType::Finish: return "Finish";
  }
  // A value outside the four named ones matches no case and falls back to "Idle".
  return "Idle";
}

void SetPlayerAnimation::TriggerEnter(eng::Collider2D& other) {
  if (other.object().tag != "Player") return;
  hazards::SetHeroAnim(AnimName(PlayerAnim));
  if (auto* zone = GetComponent<eng::Collider2D>()) zone->SetEnabled(false);
}
