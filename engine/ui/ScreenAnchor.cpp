#include "engine/ui/ScreenAnchor.h"

#include "engine/core/FieldTypes.h"
#include "engine/core/Object.h"
#include "engine/ui/CanvasSpace.h"

namespace eng {

void ScreenAnchor::Apply() {
  Vec2 extra = VisibleCanvasSize(CurrentScreenSize()) - Vec2{CanvasSpace::kWidth, CanvasSpace::kHeight};
  Vec2 shift{(anchor.x - 0.5f) * extra.x, (anchor.y - 0.5f) * extra.y};
  if (shift == applied_) return;
  // Only the change of the shift, so that whatever else places the object keeps its say.
  object().SetLocalPosition(object().localPosition() + Vec3{shift.x - applied_.x, shift.y - applied_.y, 0});
  applied_ = shift;
}

}  // namespace eng

using eng::ScreenAnchor;
PE_COMPONENT(ScreenAnchor, eng::Component) { t.Field("anchor", &ScreenAnchor::anchor); }
