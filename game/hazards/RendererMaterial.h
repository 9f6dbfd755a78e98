#pragma once

namespace eng {
class Component;
class Material;
class Renderer;
}  // namespace eng

namespace hazards {

// Material `index` of the renderer (its own copy), or nullptr, with one warning per component
// (`warned` remembers it), when the renderer has no such material to scroll.
eng::Material* ScrolledMaterial(eng::Renderer& renderer, int index, bool& warned, const eng::Component& who);

}  // namespace hazards
