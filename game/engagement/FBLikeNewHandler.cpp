/*
 * Writes a marker on the first press only, then asks the ad manager to share with a reward of 0
 * coins at every press.
 */
#include "game/engagement/FBLikeNewHandler.h"

#include "engine/core/FieldTypes.h"
#include "engine/prefs/Prefs.h"
#include "game/session/AdManager.h"

PE_COMPONENT(FBLikeNewHandler, eng::Component) { t.Method("LikeBtnClick", &FBLikeNewHandler::LikeBtnClick); }

void FBLikeNewHandler::LikeBtnClick() {
  if (!eng::prefs().HasKey(kFBlikeEvent)) eng::prefs().SetInt(kFBlikeEvent, 1);
  if (AdManager* ads = AdManager::instance.get()) ads->FacebookShare(0);
}
