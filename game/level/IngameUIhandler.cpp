#include "game/level/IngameUIhandler.h"

#include "engine/core/FieldTypes.h"

PE_COMPONENT(IngameUIhandler, eng::Component) {
  t.Method("ShowLevelCompletePage", &IngameUIhandler::ShowLevelCompletePage);
  t.Method("ShowLevelFailPage", &IngameUIhandler::ShowLevelFailPage);
}

void IngameUIhandler::Created() { _instance = this; }

// The stars, the key award and the complete page come with the HUD's pages.
void IngameUIhandler::ShowLevelCompletePage() {}

// Opens the fail page once the level's pages exist.
void IngameUIhandler::ShowLevelFailPage() {}
