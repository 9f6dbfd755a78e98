/*
 * Drives an image's alpha by tween. Enabling cancels tweens on the object, writes the start alpha,
 * then starts a linear fade to fadeAmount, each step going through OnUpdateProcess.
 */
#include "game/hazards/FadeEffectHandler.h"

#include "engine/core/FieldTypes.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

PE_COMPONENT(FadeEffectHandler, eng::Component) {
  t.Field("_fademode", &FadeEffectHandler::_fademode);
  t.Field("fadeAmount", &FadeEffectHandler::fadeAmount);
  t.Field("fadeTime", &FadeEffectHandler::fadeTime);
  t.Field("fadeDelay", &FadeEffectHandler::fadeDelay);
  t.Method("SetToDefaultValue", &FadeEffectHandler::SetToDefaultValue);
  t.Method("OnUpdateProcess", &FadeEffectHandler::OnUpdateProcess);
}

void FadeEffectHandler::Enabled() {
  eng::Tween::Cancel(object());
  // Written before the tween is made, so the image already shows its start alpha while fadeDelay
  // runs.
  SetToDefaultValue();
  RequestToFadeFrom(fadeTime, fadeDelay, fadeAmount);
}

void FadeEffectHandler::SetToDefaultValue() { OnUpdateProcess(StartAlpha()); }

void FadeEffectHandler::RequestToFadeFrom(float time, float delay, float targetAlpha) {
  // The tween can outlast this component, so the callback holds a handle and skips the write once
  // it is empty.
  eng::Handle<FadeEffectHandler> self(this);
  eng::Tween::Value(object(), StartAlpha(), targetAlpha, time, [self](float v) {
    if (self) self->OnUpdateProcess(v);
  }).SetDelay(delay).SetEase(eng::Ease::linear);
}

void FadeEffectHandler::OnUpdateProcess(float v) {
  if (auto* image = GetComponent<eng::Image>()) image->color.a = v;
}
