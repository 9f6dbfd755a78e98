/*
 * Keeps a rate button in step with the stored rating. The start reads the flag left by earlier
 * ratings, while the popup's success event, heard only while the component is enabled, greys the
 * button out at once.
 */
#include "game/engagement/RateBtnHandler.h"

#include "engine/core/FieldTypes.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "game/engagement/RatePopHandler.h"
#include "game/session/AdManager.h"

PE_COMPONENT(RateBtnHandler, eng::Component) {
  t.Method("RateBtnClick", &RateBtnHandler::RateBtnClick);
}

void RateBtnHandler::Enabled() {
  // The check captures a bare this, so Disabled must remove it under the same owner key.
  RatePopHandler::RateSuccessCallBack.Add(this, [this] { InAppSuccessCallBack(); });
}

void RateBtnHandler::Disabled() { RatePopHandler::RateSuccessCallBack.Remove(this); }

void RateBtnHandler::Started() {
  if (eng::prefs().GetString(AdManager::kIsRated, "false") == AdManager::kTrue) {
    SetInteractable(false);
    return;
  }
  SetInteractable(true);
  // bound_ stops a repeated start from adding a second listener, which would handle each press
  // twice.
  if (eng::Button* button = object().GetComponent<eng::Button>(); button && !bound_) {
    bound_ = true;
    // Through the handle, a listener that outlives the component does nothing.
    eng::Handle<RateBtnHandler> self(this);
    button->onClick.AddListener([self] {
      if (RateBtnHandler* handler = self.get()) handler->RateBtnClick();
    });
  }
}

void RateBtnHandler::RateBtnClick() {
  if (AdManager* ads = AdManager::instance.get()) ads->ShowRatePopUp();
}

void RateBtnHandler::InAppSuccessCallBack() {
  eng::Log("-------------- InAppSuccessCallBack");
  SetInteractable(false);
}

void RateBtnHandler::SetInteractable(bool on) {
  if (eng::Button* button = object().GetComponent<eng::Button>()) button->interactable = on;
}
