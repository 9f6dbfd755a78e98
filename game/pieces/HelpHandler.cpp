#include "game/pieces/HelpHandler.h"

#include "engine/core/FieldTypes.h"
#include "engine/core/Object.h"
#include "game/level/Levelshandler.h"

PE_COMPONENT(HelpHandler, eng::Component) { t.Field("HelpObj", &HelpHandler::HelpObj); }

void HelpHandler::Created() {
  Obj = this;
  if (Levelshandler::Levelnumber != 1) object().SetActive(false);
}

eng::Routine HelpHandler::ShowHelp(int number, float delay) {
  eng::Handle<HelpHandler> self = this;
  if (delay > 0)
    co_await eng::WaitSeconds{delay};
  else
    co_await eng::NextFrame{};
  // The manager may have gone with its scene, and a switched-off manager (any level but the
  // first) shows nothing even when a hint lies outside its own object.
  if (!self || !self->object().activeInHierarchy()) co_return;
  for (const auto& hint : self->HelpObj)
    if (hint) hint->SetActive(false);
  if (number >= 0 && size_t(number) < self->HelpObj.size() && self->HelpObj[number])
    self->HelpObj[number]->SetActive(true);
}
