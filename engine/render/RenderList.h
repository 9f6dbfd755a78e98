#pragma once

#include <vector>

#include "engine/render/Renderer.h"

namespace eng {

class Camera;
class World;

// What one camera draws, back to front: the enabled renderers on active objects of the
// layers in its culling mask whose bounds touch its view, by sorting order and, within one
// order, farthest first (larger z is farther from the cameras, which look along +z); ties keep
// the order in which they were enabled.
std::vector<Renderer*> RenderList(const Camera& camera);

// The world's enabled cameras in the order they draw: increasing depth, then enabling order.
std::vector<Camera*> CameraOrder(World& world);

// The world box a camera sees.
Bounds ViewBounds(const Camera& camera);

}  // namespace eng
