#include "engine/ui/RawImage.h"

using eng::RawImage;
PE_COMPONENT(RawImage, eng::Graphic) {
  t.Field("texture", &RawImage::texture);
  t.Field("uvRect", &RawImage::uvRect);
}
