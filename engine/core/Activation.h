#pragma once

#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace eng {

// Switches the object on or off when the reference is set: a reference a scene leaves empty is
// skipped.
inline void SetActive(const Handle<Object>& object, bool active) {
  if (object) object->SetActive(active);
}

inline void SetActive(const std::vector<Handle<Object>>& objects, bool active) {
  for (const auto& o : objects) SetActive(o, active);
}

}  // namespace eng
