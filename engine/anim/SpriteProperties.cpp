// What clips animate on sprite renderers: the picture and the colour.
#include "engine/anim/AnimatedProperty.h"
#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"

namespace eng {

namespace {

[[maybe_unused]] const bool kRegistered = [] {
  AnimatedProperty sprite;
  sprite.kind = AnimValueKind::Text;
  sprite.needs = "a SpriteRenderer";
  sprite.check = [](const AnimValue& v) { Sprite::Named(v.text); };
  sprite.bind = [](Object& o) -> AnimWriter {
    Handle<SpriteRenderer> r = o.GetComponent<SpriteRenderer>();
    if (!r) return {};
    // A stepped track writes the same picture every frame; it is looked up only when it changes.
    return [r, last = std::string("\n")](const AnimValue& v) mutable {
      if (!r || v.text == last) return;
      last = v.text;
      r->sprite = Sprite::Named(v.text);
    };
  };
  RegisterAnimatedProperty("sprite", std::move(sprite));

  AnimatedProperty color;
  color.kind = AnimValueKind::Color;
  color.needs = "a SpriteRenderer";
  color.bind = [](Object& o) -> AnimWriter {
    Handle<SpriteRenderer> r = o.GetComponent<SpriteRenderer>();
    if (!r) return {};
    return [r](const AnimValue& v) {
      if (r) r->color = v.color();
    };
  };
  RegisterAnimatedProperty("color", std::move(color));
  return true;
}();

}  // namespace

}  // namespace eng
