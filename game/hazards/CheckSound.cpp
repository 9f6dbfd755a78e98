/*
 * Starts its clip once as the object starts, with `LoopType` deciding whether it repeats. The
 * remaining methods are registered by name for callers outside the class and play nothing.
 */
#include "game/hazards/CheckSound.h"

#include "engine/core/FieldTypes.h"
#include "game/hazards/HeroLink.h"

PE_COMPONENT(CheckSound, eng::Component) {
  t.Field("clip", &CheckSound::clip);
  t.Field("audiosource", &CheckSound::audiosource);
  t.Field("LoopType", &CheckSound::LoopType);
  t.Field("isOnce", &CheckSound::isOnce);
  t.Method("ScareSound", &CheckSound::ScareSound);
  t.Method("ScreamSound", &CheckSound::ScreamSound);
  t.Method("HappySound", &CheckSound::HappySound);
  t.Method("HappyFinishSound", &CheckSound::HappyFinishSound);
}

void CheckSound::Started() {
  // Without a clip the component stays silent; `audiosource` may be unset too.
  if (!clip) return;
  hazards::Play(audiosource.get(), clip, LoopType, 1);
}

void CheckSound::ScareSound() {}
void CheckSound::ScreamSound() {}
void CheckSound::HappySound() {}
void CheckSound::HappyFinishSound() { isOnce = true; }
