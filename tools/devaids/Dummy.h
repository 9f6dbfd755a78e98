#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

// A development aid for trying out pointer turning: `obj2` follows the pointer and `angle`
// reads the direction from `obj1` to it.
class Dummy : public eng::Component {
 public:
  eng::Vec3 Initipos;
  eng::Vec3 Dragpos;
  eng::Vec3 screenPos;
  eng::Handle<eng::Object> obj1;
  eng::Handle<eng::Object> obj2;
  float angle = 0;
  float angleOffset = 0;
  std::vector<eng::Handle<eng::Object>> Effects;
  std::vector<float> Limitvalues;
  int Moveindexvalue = -1;
  bool Issucess = false;

 protected:
  void Frame() override;
};
