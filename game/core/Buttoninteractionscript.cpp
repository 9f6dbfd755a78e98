#include "game/core/Buttoninteractionscript.h"

#include "engine/core/FieldTypes.h"
#include "engine/core/Object.h"
#include "game/core/SoundManager.h"

PE_COMPONENT(Buttoninteractionscript, eng::Component) {
  t.Field("isonce", &Buttoninteractionscript::isonce);
  t.Field("Scalevaluenew", &Buttoninteractionscript::Scalevaluenew);
}

void Buttoninteractionscript::PointerDown() {
  eng::Object& o = object();
  // A press during the last pop starts again from the size the button rests at, so quick
  // presses do not leave it bigger.
  if (pop_.IsRunning()) {
    pop_.Cancel();
    o.SetLocalScale(rest_);
  } else {
    rest_ = o.localScale();
  }
  pop_ = eng::Tween::PunchScale(o, {Scalevaluenew, Scalevaluenew, 0}, kPopSeconds).SetEase(eng::Ease::easeOutBack);
  if (isonce) return;
  isonce = true;
  if (SoundManager* sound = SoundManager::Obj.get()) sound->PlayOtherSound(sound->Button, false, 1);
}

void Buttoninteractionscript::Disabled() {
  pop_.Cancel();
  object().SetLocalScale({1, 1, 1});
}
