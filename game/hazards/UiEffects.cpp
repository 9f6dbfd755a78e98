/*
 * Entrance effects that start over each time their component is enabled: a slide, a grow, fly or
 * fade for interface items, and a plain alpha fade. Each sets its starting state at once and
 * leaves a delayed tween to bring the object to its final state. The slide and the alpha fade
 * cancel earlier tweens as they start, while UIitemanimation cancels its own when disabled.
 */
#include "game/hazards/UiEffects.h"

#include "engine/core/FieldTypes.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

PE_COMPONENT(MoveEffectHandler, eng::Component) {
  t.Field("_moveMode", &MoveEffectHandler::_moveMode);
  t.Field("moveTime", &MoveEffectHandler::moveTime);
  t.Field("moveDelay", &MoveEffectHandler::moveDelay);
  t.Field("defaultValue", &MoveEffectHandler::defaultValue);
  t.Field("_InitialPosition", &MoveEffectHandler::_InitialPosition);
}

PE_COMPONENT(MoveEffectHandlerGun, MoveEffectHandler) {
  t.Method("ShowGunAssembleAnim", &MoveEffectHandlerGun::ShowGunAssembleAnim);
}

// Having a UIRect selects the slide in local coordinates; other objects slide in world
// coordinates.
void MoveEffectHandler::Enabled() { Slide(GetComponent<eng::UIRect>() != nullptr); }

void MoveEffectHandler::Slide(bool ui) {
  eng::Object& o = object();
  // Zero stands for "not recorded yet". Once a position is stored, later slides go back to it and
  // not to wherever the object happens to be.
  if (_InitialPosition == eng::Vec3{0, 0, 0}) _InitialPosition = o.localPosition();
  // The old tween has to go before the object is put back, or it could keep moving it. Putting it
  // back before reading the world position makes an interrupted slide restart from the resting
  // place and not from halfway.
  eng::Tween::Cancel(o);
  o.SetLocalPosition(_InitialPosition);
  eng::Vec3 world = o.position();
  bool vertical = _moveMode == eMOVE_MODE::Up || _moveMode == eMOVE_MODE::Down;
  float start = 0;
  switch (_moveMode) {
    // The mode names the side the object comes from: with a world y of 100 and a defaultValue of
    // 50, Up starts at 150 and slides down to 100.
    case eMOVE_MODE::Up: start = world.y + defaultValue; break;
    case eMOVE_MODE::Down: start = world.y - defaultValue; break;
    case eMOVE_MODE::Left: start = world.x - defaultValue; break;
    case eMOVE_MODE::Right: start = world.x + defaultValue; break;
    // Any other mode leaves the object at its resting place with no slide.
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
    // Read from the position taken before the object is moved out; the slide needs the resting
    // coordinate as its goal.
    float home = vertical ? world.y : world.x;
    o.SetPosition(vertical ? eng::Vec3{world.x, start, world.z} : eng::Vec3{start, world.y, world.z});
    slide = vertical ? eng::Tween::MoveY(o, home, moveTime) : eng::Tween::MoveX(o, home, moveTime);
  }
  // This easing overshoots, so the object swings slightly past its goal before settling.
  slide.SetDelay(moveDelay).SetEase(eng::Ease::easeInOutBack);
}

// Passes false, so this replay uses world coordinates even on an object that has a UIRect.
void MoveEffectHandlerGun::ShowGunAssembleAnim() { Slide(false); }

PE_COMPONENT(UIitemanimation, eng::Component) {
  t.Field("Delayvalue", &UIitemanimation::Delayvalue);
  t.Field("Currentanimationtype", &UIitemanimation::Currentanimationtype);
  t.Field("Currentanimationmovedirection", &UIitemanimation::Currentanimationmovedirection);
  t.Method("Animnow", &UIitemanimation::Animnow);
  t.Method("updateColor", &UIitemanimation::updateColor);
}

void UIitemanimation::Created() {
  // Saved only for the Move type, the only one whose tween reads it, and before Enabled shifts the
  // object.
  if (Currentanimationtype == Animationtype::Move) intitalpos = object().position();
}

void UIitemanimation::Enabled() {
  eng::Object& o = object();
  switch (Currentanimationtype) {
    case Animationtype::Move: {
      // Starting from the current position keeps the other two axes, so the item flies in along a
      // straight horizontal or vertical line.
      eng::Vec3 p = o.position();
      switch (Currentanimationmovedirection) {
        case Moveanimationdirection::Left: p.x = -kAway; break;
        case Moveanimationdirection::Right: p.x = kAway; break;
        case Moveanimationdirection::Up: p.y = kAway; break;
        case Moveanimationdirection::Down: p.y = -kAway; break;
      }
      o.SetPosition(p);
      break;
    }
    case Animationtype::scale: o.SetLocalScale({0, 0, 0}); break;
    case Animationtype::Alpha:
      if (auto* image = GetComponent<eng::Image>()) image->color = eng::Color::Clear();
      break;
  }
  // Until this call comes the item stays in the hidden state set above; Disabled can still call it
  // off.
  Invoke("Animnow", kWait);
}

void UIitemanimation::Animnow() {
  eng::Object& o = object();
  switch (Currentanimationtype) {
    case Animationtype::scale:
      // easeOutBack grows slightly past full size before settling at 1.
      eng::Tween::Scale(o, {1, 1, 1}, kTime).SetDelay(Delayvalue).SetEase(eng::Ease::easeOutBack);
      break;
    case Animationtype::Move:
      eng::Tween::Move(o, intitalpos, kTime).SetDelay(Delayvalue).SetEase(eng::Ease::easeOutExpo);
      break;
    case Animationtype::Alpha: {
      // The tween can outlive the component, so the lambda tests a handle before each update.
      eng::Handle<UIitemanimation> self(this);
      eng::Tween::Value(o, 0, 1, kTime, [self](float v) {
        if (self) self->updateColor(v);
      }).SetDelay(Delayvalue);
      break;
    }
  }
}

void UIitemanimation::updateColor(float v) {
  // At 0.5 the image is halfway between clear and white; an object without an image is left alone.
  if (auto* image = GetComponent<eng::Image>()) image->color = eng::Lerp(eng::Color::Clear(), eng::Color::White(), v);
}

void UIitemanimation::Disabled() {
  // Full scale is restored whatever the type, so a grow cut short does not leave the item small.
  // Position and colour are left as they are, since Enabled sets their starting values again.
  object().SetLocalScale({1, 1, 1});
  CancelInvoke("Animnow");
  eng::Tween::Cancel(object());
}

PE_COMPONENT(FadeEffectHandler, eng::Component) {
  t.Field("_fademode", &FadeEffectHandler::_fademode);
  t.Field("fadeAmount", &FadeEffectHandler::fadeAmount);
  t.Field("fadeTime", &FadeEffectHandler::fadeTime);
  t.Field("fadeDelay", &FadeEffectHandler::fadeDelay);
  t.Method("SetToDefaultValue", &FadeEffectHandler::SetToDefaultValue);
  t.Method("OnUpdateProcess", &FadeEffectHandler::OnUpdateProcess);
}

void FadeEffectHandler::Enabled() {
  // Cancelled first, or a fade still running from the last time could overwrite the alpha set
  // next.
  eng::Tween::Cancel(object());
  // Shows the starting alpha at once, so that the image already has it while the tween waits out
  // its delay.
  SetToDefaultValue();
  RequestToFadeFrom(fadeTime, fadeDelay, fadeAmount);
}

void FadeEffectHandler::SetToDefaultValue() { OnUpdateProcess(StartAlpha()); }

void FadeEffectHandler::RequestToFadeFrom(float time, float delay, float targetAlpha) {
  eng::Handle<FadeEffectHandler> self(this);
  // Starts from the same StartAlpha() that SetToDefaultValue applied, so there is no jump when the
  // delay ends. The handle guards against the component going away during the fade.
  eng::Tween::Value(object(), StartAlpha(), targetAlpha, time, [self](float v) {
    if (self) self->OnUpdateProcess(v);
  }).SetDelay(delay).SetEase(eng::Ease::linear);
}

void FadeEffectHandler::OnUpdateProcess(float v) {
  // Only the alpha is written, so the image keeps its tint, unlike in
  // UIitemanimation::updateColor.
  if (auto* image = GetComponent<eng::Image>()) image->color.a = v;
}
