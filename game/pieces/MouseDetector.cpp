/*
 * Passes a press on this object to the linked turning piece.
 */
#include "game/pieces/MouseDetector.h"

#include "engine/core/FieldTypes.h"

PE_COMPONENT(MouseDetector, eng::Component) { t.Field("main", &MouseDetector::main); }

void MouseDetector::PointerDown() {
  if (main) main->OnMouseClick();
}
