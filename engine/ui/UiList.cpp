/*
 * Flattens the canvases of a world into one back-to-front list, which serves both drawing and hit
 * testing. Walk goes down each tree carrying the nearest active control and a stack of press
 * shrinks, and emits items with final box and tint. UiRaycast rebuilds that list and reads it
 * backwards, so what is drawn last is met first.
 */
#include "engine/ui/UiList.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/render/Renderers.h"

namespace eng {

namespace {

// The shrink of a pressed control about its place, applied to everything below it.
struct Squeeze {
  // In canvas units, like the boxes it is applied to.
  Vec2 centre;
  float k;
};

// Applies the innermost shrink first, then those of the controls above it. With centre 0 and k
// 0.9, a box at x -50 of width 100 becomes x -45, width 90.
ScreenRect Apply(ScreenRect r, const std::vector<Squeeze>& stack) {
  for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
    Vec2 c = it->centre;
    r = {c.x + (r.x - c.x) * it->k, c.y + (r.y - c.y) * it->k, r.w * it->k, r.h * it->k};
  }
  return r;
}

Color Times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

class Walk {
 public:
  Walk(const Canvas& canvas, std::vector<UiItem>& out) : canvas_(canvas), out_(out) {}

  void Visit(const Object& o, Button* control) {
    if (!o.activeInHierarchy()) return;
    // The walk's own root is exempt, or it would stop at once. An object whose nested canvas is
    // disabled is walked as part of this one.
    if (&o != &canvas_.object())
      if (const Canvas* nested = o.GetComponent<Canvas>(); nested && nested->IsActiveAndEnabled())
        return;  // drawn in its own turn
    bool squeezed = false;
    if (Button* b = o.GetComponent<Button>(); b && b->IsActiveAndEnabled()) {
      // From here down this control replaces the one passed in, for this object's graphics and its
      // children.
      control = b;
      if (float k = b->CurrentScale(); k != 1.f) {
        squeezed = true;
        stack_.push_back({canvas_.ToCanvas(o.position()), k});
      }
    }
    bool drawn = false;
    for (Graphic* g : o.GetComponents<Graphic>()) {
      if (!g->IsActiveAndEnabled()) continue;
      drawn = true;
      Color tint = g->color;
      // Only the target graphic takes the control's tint; its other graphics keep their own
      // colour.
      if (control && control->targetGraphic.get() == g) tint = Times(tint, control->CurrentTint());
      out_.push_back({g, control, Apply(g->CanvasRect(), stack_), tint});
    }
    // Gives a control with no enabled graphic on its own object a box that presses can hit;
    // graphics on its children do not count.
    if (!drawn && control && &control->object() == &o)
      if (const UIRect* r = o.GetComponent<UIRect>())
        out_.push_back({nullptr, control, Apply(r->CanvasRect(), stack_), Color::White()});
    for (auto& child : o.children()) Visit(*child, control);
    // Popped only after the children, so they shrink with the control while its siblings do not.
    if (squeezed) stack_.pop_back();
  }

 private:
  const Canvas& canvas_;
  std::vector<UiItem>& out_;
  std::vector<Squeeze> stack_;
};

}  // namespace

std::vector<UiItem> UiDrawList(World& world) {
  std::vector<Canvas*> canvases = Renderers::Of(world).canvases();
  // A stable sort keeps canvases of equal order in the sequence Renderers holds them.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  std::vector<UiItem> out;
  for (Canvas* c : canvases) {
    // A nested canvas starts from the control above it, if any.
    Button* above = nullptr;
    // Visit sees only what lies below the canvas, so a control further up has to be looked for
    // here.
    for (Object* p = c->object().parent(); p && !above; p = p->parent())
      if (Button* b = p->GetComponent<Button>(); b && b->IsActiveAndEnabled()) above = b;
    Walk(*c, out).Visit(c->object(), above);
  }
  return out;
}

UiHit UiRaycast(World& world, Vec2 screenPoint, Vec2 screenSize) {
  Vec2 p = ScreenToCanvas(screenPoint, screenSize);
  std::vector<UiItem> items = UiDrawList(world);
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    bool target = it->graphic ? it->graphic->raycastTarget : true;
    if (!target || !it->rect.Contains(p)) continue;
    if (it->control) {
      if (it->control->IsInteractable()) return {it->control, it->graphic, true};
      // A control that is not interactable does not end the search; the items beneath it are still
      // tested.
      continue;
    }
    return {nullptr, it->graphic, true};
  }
  return {};
}

Button* UiPick(World& world, Vec2 screenPoint, Vec2 screenSize) {
  return UiRaycast(world, screenPoint, screenSize).control;
}

Button* UiPick(Vec2 screenPoint) {
  if (!World::HasCurrent()) return nullptr;
  return UiPick(World::Current(), screenPoint, CurrentScreenSize());
}

}  // namespace eng
