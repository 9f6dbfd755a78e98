/*
 * Reads the level's liquid colour from scene data and passes it to the level camera when the level
 * starts; without a registered camera nothing changes.
 */
#include "game/level/LevelData.h"

#include "game/level/Camfollow.h"

void eng::FieldTraits<LevelData::AccidColor>::Load(LevelData::AccidColor& v,
                                                   const nlohmann::json& j, eng::FieldLoader&) {
  using C = LevelData::AccidColor;
  // These strings must match the scene files letter for letter, so the spelling geen has to stay.
  LoadNamed(v, j, {{C::geen, "geen"}, {C::red, "red"}, {C::water, "water"}});
}

PE_COMPONENT(LevelData, eng::Component) {
  t.Field("PlayerPosi", &LevelData::PlayerPosi);
  t.Field("ChangeAcidColor", &LevelData::ChangeAcidColor);
}

void LevelData::Started() {
  Camfollow* cam = Camfollow::Obj.get();
  if (!cam) return;
  switch (ChangeAcidColor) {
    case AccidColor::geen: cam->ChangeAccidColor(); break;
    case AccidColor::red: cam->Changelavacolor(); break;
    case AccidColor::water: cam->ChangeWaterColor(); break;
  }
}
