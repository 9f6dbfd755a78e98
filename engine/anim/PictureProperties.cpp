// What clips animate on what is drawn: the picture and colour of sprite renderers, and of the
// user interface's images and other graphics.
#include "engine/anim/AnimatedProperty.h"
#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace eng {

namespace {

template <class T>
AnimatedProperty PictureOf(const char* needs) {
  AnimatedProperty p;
  p.kind = AnimValueKind::Text;
  p.needs = needs;
  p.check = [](const AnimValue& v) { Sprite::Named(v.text); };
  p.bind = [](Object& o) -> AnimWriter {
    Handle<T> target = o.GetComponent<T>();
    if (!target) return {};
    // A stepped track writes the same picture every frame; it is looked up only when it changes.
    return [target, last = std::string("\n")](const AnimValue& v) mutable {
      if (!target || v.text == last) return;
      last = v.text;
      target->sprite = Sprite::Named(v.text);
    };
  };
  return p;
}

template <class T>
AnimatedProperty ColorOf(const char* needs) {
  AnimatedProperty p;
  p.kind = AnimValueKind::Color;
  p.needs = needs;
  p.bind = [](Object& o) -> AnimWriter {
    Handle<T> target = o.GetComponent<T>();
    if (!target) return {};
    return [target](const AnimValue& v) {
      if (target) target->color = v.color();
    };
  };
  return p;
}

[[maybe_unused]] const bool kRegistered = [] {
  RegisterAnimatedProperty("sprite", PictureOf<SpriteRenderer>("a SpriteRenderer"));
  RegisterAnimatedProperty("sprite", PictureOf<Image>("an Image"));
  RegisterAnimatedProperty("color", ColorOf<SpriteRenderer>("a SpriteRenderer"));
  RegisterAnimatedProperty("color", ColorOf<Graphic>("a Graphic"));
  return true;
}();

}  // namespace

}  // namespace eng
