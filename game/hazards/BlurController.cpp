/*
 * Registers `blurShader` as a field on top of the base blur.
 */
#include "game/hazards/BlurController.h"

#include "engine/core/FieldTypes.h"

PE_COMPONENT(BlurController, eng::BlurEffect) { t.Field("blurShader", &BlurController::blurShader); }
