/*
 * Takes the quad's bounds from the shared QuadBounds, given the object and the size.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Object.h"

namespace eng {

Bounds MeshRenderer::WorldBounds() const { return QuadBounds(object(), size); }

}  // namespace eng

using eng::MeshRenderer;
PE_COMPONENT(MeshRenderer, eng::Renderer) { t.Field("size", &MeshRenderer::size); }
