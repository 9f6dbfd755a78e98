#pragma once

#include "engine/core/EnumField.h"
#include "engine/render/Picture.h"
#include "engine/ui/Graphic.h"

namespace eng {

// How an image shows part of itself as its fill amount grows: not at all (always whole), from
// the left edge, or sweeping clockwise from the top around its centre.
enum class FillMethod { None, Horizontal, Radial360 };

// A picture on the canvas, tinted by `color`.
class Image : public Graphic {
 public:
  Sprite sprite;
  FillMethod fillMethod = FillMethod::None;
  bool preserveAspect = false;  // fit the picture inside the box instead of stretching it

  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float v);  // kept within 0..1

  // Where the picture is drawn in canvas units: the box, or the part of it that keeps the
  // picture's shape.
  ScreenRect DrawRect() const;

 protected:
  void Created() override;

 private:
  friend void DescribeImage(TypeBuilder<Image>&);
  float fillAmount_ = 1;
};

template <>
struct FieldTraits<FillMethod> : NamedEnum<FillMethod> {
  static void Load(FillMethod& v, const nlohmann::json& j, FieldLoader&);
};

}  // namespace eng
