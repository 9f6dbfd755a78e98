/*
 * Keeps an image's fill amount in range, fits its picture into its box and describes its fields
 * for scene files.
 */
#include "engine/ui/Image.h"

#include <nlohmann/json.hpp>


namespace eng {

// Only NaN differs from itself, and it becomes 0 here before the clamp.
void Image::SetFillAmount(float v) { fillAmount_ = v != v ? 0.f : Clamp01(v); }

// A scene file may hold any number; the image never shows more than whole or less than nothing.
void Image::Created() { SetFillAmount(fillAmount_); }

ScreenRect Image::DrawRect() const {
  ScreenRect r = CanvasRect();
  if (!preserveAspect || sprite.empty() || r.w <= 0 || r.h <= 0) return r;
  float aspect = sprite.aspect();
  // The box is wider than the picture, so height decides: a 200 x 100 box with aspect 1 gives
  // width 100, moved right by 50.
  if (r.w / r.h > aspect) {
    float w = r.h * aspect;
    return {r.x + (r.w - w) * 0.5f, r.y, w, r.h};
  }
  float h = r.w / aspect;
  return {r.x, r.y + (r.h - h) * 0.5f, r.w, h};
}

void FieldTraits<FillMethod>::Load(FillMethod& v, const nlohmann::json& j, FieldLoader&) {
  LoadNamed(v, j,
            {{FillMethod::None, "None"}, {FillMethod::Horizontal, "Horizontal"},
             {FillMethod::Radial360, "Radial360"}});
}

void DescribeImage(TypeBuilder<Image>& t) {
  t.Field("sprite", &Image::sprite);
  // Loading writes the field directly, past the clamp, which Created then applies.
  t.Field("fillAmount", &Image::fillAmount_);
  t.Field("fillMethod", &Image::fillMethod);
  t.Field("preserveAspect", &Image::preserveAspect);
}

}  // namespace eng

using eng::Image;
PE_COMPONENT(Image, eng::Graphic) { eng::DescribeImage(t); }
