/*
 * Plays an entrance in two steps: Enabled puts the item into its hidden starting state, and
 * Animnow, invoked shortly afterwards, tweens it to its resting state. Disabled cancels both the
 * pending call and the tween, so the next enabling begins again from the hidden state.
 */
#include "game/hazards/UIitemanimation.h"

#include "engine/core/FieldTypes.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

PE_COMPONENT(UIitemanimation, eng::Component) {
  t.Field("Delayvalue", &UIitemanimation::Delayvalue);
  t.Field("Currentanimationtype", &UIitemanimation::Currentanimationtype);
  t.Field("Currentanimationmovedirection", &UIitemanimation::Currentanimationmovedirection);
  t.Method("Animnow", &UIitemanimation::Animnow);
  t.Method("updateColor", &UIitemanimation::updateColor);
}

void UIitemanimation::Created() {
  // The resting place has to be saved before Enabled moves the item away; Animnow flies back to
  // it.
  if (Currentanimationtype == Animationtype::Move) intitalpos = object().position();
}

void UIitemanimation::Enabled() {
  eng::Object& o = object();
  switch (Currentanimationtype) {
    case Animationtype::Move: {
      // Only one axis is replaced, and by a fixed world coordinate: an item at (200, 300) coming
      // from the left starts at (-1500, 300).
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
  Invoke("Animnow", kWait);
}

void UIitemanimation::Animnow() {
  eng::Object& o = object();
  switch (Currentanimationtype) {
    case Animationtype::scale:
      // The delay adds to the wait in Enabled: with the default 0.5 the growth starts about 0.6 s
      // after enabling and ends at about 1.1 s.
      eng::Tween::Scale(o, {1, 1, 1}, kTime).SetDelay(Delayvalue).SetEase(eng::Ease::easeOutBack);
      break;
    case Animationtype::Move:
      eng::Tween::Move(o, intitalpos, kTime).SetDelay(Delayvalue).SetEase(eng::Ease::easeOutExpo);
      break;
    case Animationtype::Alpha: {
      // The callback holds a handle and not `this`, so a step that arrives after the component is
      // gone is skipped.
      eng::Handle<UIitemanimation> self(this);
      eng::Tween::Value(o, 0, 1, kTime, [self](float v) {
        if (self) self->updateColor(v);
      }).SetDelay(Delayvalue);
      break;
    }
  }
}

void UIitemanimation::updateColor(float v) {
  // The blend runs from clear to white, so it replaces the image's own tint.
  if (auto* image = GetComponent<eng::Image>()) image->color = eng::Lerp(eng::Color::Clear(), eng::Color::White(), v);
}

void UIitemanimation::Disabled() {
  object().SetLocalScale({1, 1, 1});
  CancelInvoke("Animnow");
  eng::Tween::Cancel(object());
}
