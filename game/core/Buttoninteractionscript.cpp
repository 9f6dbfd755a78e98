#include "game/core/Buttoninteractionscript.h"

#include <cmath>

#include "engine/core/FieldTypes.h"
#include "engine/core/Handle.h"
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
  // One swell out and back over half a sine: at 30 frames a second two of its three frames
  // show the button well above its size. A back-eased or many-swing curve spends most of 0.1 s
  // below or near the rest size and is lost between frames.
  eng::Handle<eng::Object> self(&o);
  eng::Vec3 rest = rest_, amount{Scalevaluenew, Scalevaluenew, 0};
  pop_ = eng::Tween::Value(o, 0, 1, kPopSeconds, [self, rest, amount](float t) {
    if (self) self->SetLocalScale(rest + amount * std::sin(eng::kPi * t));
  });
  if (isonce) return;
  isonce = true;
  if (SoundManager* sound = SoundManager::Obj.get()) sound->PlayOtherSound(sound->Button, false, 1);
}

void Buttoninteractionscript::Disabled() {
  pop_.Cancel();
  object().SetLocalScale({1, 1, 1});
}
