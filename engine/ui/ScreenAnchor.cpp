#include "engine/ui/ScreenAnchor.h"

#include "engine/core/FieldTypes.h"
#include "engine/core/Object.h"
#include "engine/ui/CanvasSpace.h"

namespace eng {

void ScreenAnchor::Apply() {
  // The place it was given, taken again whenever something else has moved it since.
  if (!placed_ || object().localPosition() != last_) placed_at_ = object().localPosition(), placed_ = true;
  Vec2 extra = VisibleCanvasSize(CurrentScreenSize()) - Vec2{CanvasSpace::kWidth, CanvasSpace::kHeight};
  Vec2 shift{(anchor.x - 0.5f) * extra.x, (anchor.y - 0.5f) * extra.y};
  last_ = placed_at_ + Vec3{shift.x, shift.y, 0};
  object().SetLocalPosition(last_);
}

}  // namespace eng

using eng::ScreenAnchor;
PE_COMPONENT(ScreenAnchor, eng::Component) { t.Field("anchor", &ScreenAnchor::anchor); }
