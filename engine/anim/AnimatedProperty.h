#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

class Object;

// What a key frame holds; continuous kinds interpolate linearly, flags and texts step.
enum class AnimValueKind { Number, Vector, Color, Flag, Text };

struct AnimValue {
  float v[4] = {0, 0, 0, 0};  // number: v[0]; vector: x, y, z; colour: r, g, b, a
  bool flag = false;
  std::string text;

  float number() const { return v[0]; }
  Vec3 vector() const { return {v[0], v[1], v[2]}; }
  Color color() const { return {v[0], v[1], v[2], v[3]}; }
};

// Writes one sampled value into what it was bound to; it checks its target is still alive.
using AnimWriter = std::function<void(const AnimValue&)>;

// A property that clip tracks can name. The transform and the active flag are built in;
// pictures ("sprite") and colours ("color") are registered by the components that draw them,
// so the animator never depends on the renderer.
struct AnimatedProperty {
  AnimValueKind kind = AnimValueKind::Number;
  // A writer for the object at a track's path, or an empty one when that object has nothing
  // this property can animate (a colour on an object without a renderer).
  std::function<AnimWriter(Object&)> bind;
  std::string needs;  // what the object must carry, for messages: "a SpriteRenderer"
  // Optional: throws FieldError for a key value the property cannot take (a missing picture).
  std::function<void(const AnimValue&)> check;
};

// Several components may register the same name (a colour on a sprite or on an image); the
// first whose bind succeeds on an object animates it. All of one name share one kind.
void RegisterAnimatedProperty(const std::string& name, AnimatedProperty property);
// The registrations of `name`, or nullptr when nothing registered it.
const std::vector<AnimatedProperty>* FindAnimatedProperty(std::string_view name);
std::vector<std::string> AnimatedPropertyNames();

}  // namespace eng
