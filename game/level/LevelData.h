#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/EnumField.h"

// On each level's root: the hero's start marker and the colour of the level's liquid.
class LevelData : public eng::Component {
 public:
  enum class AccidColor { geen = 0, red = 1, water = 2 };

  eng::Handle<eng::Object> PlayerPosi;
  AccidColor ChangeAcidColor = AccidColor::red;

 protected:
  void Started() override;
};

// Scene files may name the colour ("geen", "red", "water") or give its number.
template <>
struct eng::FieldTraits<LevelData::AccidColor> : eng::NamedEnum<LevelData::AccidColor> {
  static void Load(LevelData::AccidColor& v, const nlohmann::json& j, eng::FieldLoader&);
};
