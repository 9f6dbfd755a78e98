/*
 * Copies its positive settings onto the level camera's blur component once, at start; changing
 * these fields later does nothing to the blur.
 */
#include "game/hazards/SetParticleOutLine.h"

#include "engine/core/FieldTypes.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "game/hazards/BlurController.h"
#include "game/hazards/HeroLink.h"

PE_COMPONENT(SetParticleOutLine, eng::Component) {
  t.Field("SetOutLine", &SetParticleOutLine::SetOutLine);
  t.Field("iterations", &SetParticleOutLine::iterations);
}

void SetParticleOutLine::Started() {
  // Leaving before the camera lookup keeps a level that tunes nothing from logging the warning
  // below.
  if (SetOutLine <= 0 && iterations <= 0) return;
  eng::Camera* camera = hazards::LevelCamera();
  BlurController* blur = camera ? camera->object().GetComponent<BlurController>() : nullptr;
  if (!blur) {
    eng::LogWarning(object().Path() + ": the level camera has no blur to tune");
    return;
  }
  if (SetOutLine > 0) blur->blurSpread = SetOutLine;
  if (iterations > 0) blur->iterations = iterations;
}
