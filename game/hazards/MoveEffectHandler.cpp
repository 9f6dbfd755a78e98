/*
 * Places the object off to one side of its resting place and tweens it back. Enabled chooses local
 * or world movement by whether the object has a UIRect, and Slide does the rest.
 */
#include "game/hazards/MoveEffectHandler.h"

#include "engine/core/FieldTypes.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"

PE_COMPONENT(MoveEffectHandler, eng::Component) {
  t.Field("_moveMode", &MoveEffectHandler::_moveMode);
  t.Field("moveTime", &MoveEffectHandler::moveTime);
  t.Field("moveDelay", &MoveEffectHandler::moveDelay);
  t.Field("defaultValue", &MoveEffectHandler::defaultValue);
  t.Field("_InitialPosition", &MoveEffectHandler::_InitialPosition);
}

void MoveEffectHandler::Enabled() { Slide(GetComponent<eng::UIRect>() != nullptr); }

void MoveEffectHandler::Slide(bool ui) {
  eng::Object& o = object();
  // A zero vector stands for not recorded yet; a position set beforehand is kept and used as home.
  if (_InitialPosition == eng::Vec3{0, 0, 0}) _InitialPosition = o.localPosition();
  // Cancel, then reset, then measure: an unfinished slide would otherwise keep moving the object,
  // and home would be read from wherever it had got to.
  eng::Tween::Cancel(o);
  o.SetLocalPosition(_InitialPosition);
  eng::Vec3 world = o.position();
  bool vertical = _moveMode == eMOVE_MODE::Up || _moveMode == eMOVE_MODE::Down;
  float start = 0;
  switch (_moveMode) {
    case eMOVE_MODE::Up: start = world.y + defaultValue; break;
    case eMOVE_MODE::Down: start = world.y - defaultValue; break;
    // In the world, Left with x at 200 and defaultValue 1500 starts at -1300 and slides back to
    // 200.
    case eMOVE_MODE::Left: start = world.x - defaultValue; break;
    case eMOVE_MODE::Right: start = world.x + defaultValue; break;
    default: return;
  }
  // It waits out the delay at the start of the slide, then comes back to where it is now.
  eng::TweenRef slide;
  if (ui) {
    eng::Vec3 p = o.localPosition();
    float home = vertical ? p.y : p.x;
    o.SetLocalPosition(vertical ? eng::Vec3{p.x, start, p.z} : eng::Vec3{start, p.y, p.z});
    slide = vertical ? eng::Tween::MoveLocalY(o, home, moveTime) : eng::Tween::MoveLocalX(o, home, moveTime);
  } else {
    float home = vertical ? world.y : world.x;
    o.SetPosition(vertical ? eng::Vec3{world.x, start, world.z} : eng::Vec3{start, world.y, world.z});
    slide = vertical ? eng::Tween::MoveY(o, home, moveTime) : eng::Tween::MoveX(o, home, moveTime);
  }
  slide.SetDelay(moveDelay).SetEase(eng::Ease::easeInOutBack);
}
