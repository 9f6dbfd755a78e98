/*
 * Ties tile `i` of the panel to entry `i` of the session manager's picture and link lists.
 * `Created` installs the open and close hooks and the tiles' listeners, `CreateMGList` puts in the
 * pictures, and each `Open` shows one tile, picked from an index kept in the preferences.
 */
#include "game/remote/MoreGamesHandler.h"

#include "engine/core/FieldTypes.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "game/session/AdManager.h"

PE_COMPONENT(MoreGamesHandler, eng::Component) {
  t.Field("MGList", &MoreGamesHandler::MGList);
  t.Method("Open", &MoreGamesHandler::Open);
  t.Method("Close", &MoreGamesHandler::Close);
}

void MoreGamesHandler::Created() {
  instance = this;
  AdManager::Parts.ShowMoreGames = [this] { Open(); };
  AdManager::Parts.HideMoreGames = [this] { Close(); };
  for (std::size_t i = 0; i < MGList.size(); ++i) {
    eng::Object* tile = MGList[i].get();
    if (!tile) continue;
    if (auto* button = tile->GetComponentInChildren<eng::Button>(true)) {
      eng::Handle<MoreGamesHandler> self(this);
      // `i` is captured by value, so each tile keeps its own link index.
      button->onClick.AddListener([self, i] {
        if (self) self->MGBtnClick(int(i));
      });
    }
  }
  object().SetActive(false);
}

void MoreGamesHandler::Destroyed() {
  // A page that has been replaced must not remove its successor's hooks.
  if (instance.get() != this) return;
  AdManager::Parts.ShowMoreGames = nullptr;
  AdManager::Parts.HideMoreGames = nullptr;
}

void MoreGamesHandler::CreateMGList(int count) {
  // Until this is set, the count is 0 and `SetMGList` falls back to the first tile each time.
  MgListCount = count;
  IsCreatedMGList = true;
  AdManager* ads = AdManager::instance.get();
  if (!ads) return;
  // Stops at the shorter of the two lists. A picture that hasn't arrived leaves its tile as it
  // was.
  for (std::size_t i = 0; i < ads->MgImgList.size() && i < MGList.size(); ++i) {
    eng::Object* tile = MGList[i].get();
    if (!tile || !ads->MgImgList[i]) continue;
    if (auto* image = tile->GetComponentInChildren<eng::RawImage>(true)) image->texture = ads->MgImgList[i];
  }
}

void MoreGamesHandler::Open() {
  AdManager* ads = AdManager::instance.get();
  if (!ads || ads->MgImgList.empty()) return;
  object().SetActive(true);
  // All tiles go off first, or the one from the last opening would stay beside the new one.
  for (auto& tile : MGList)
    if (tile) tile->SetActive(false);
  SetMGList();
}

void MoreGamesHandler::SetMGList() {
  if (MGList.empty()) return;
  // The default of -1 makes the first opening show tile 0. With four entries, a stored 2 leads to
  // 3, and a stored 3 goes back to 0.
  int next = eng::prefs().GetInt(kLastShownMGIndex, -1) + 1;
  if (next >= MgListCount || next < 0) next = 0;
  // More pictures than tiles: the rotation goes round the tiles there are.
  if (next >= int(MGList.size())) next = 0;
  if (eng::Object* tile = MGList[std::size_t(next)].get()) tile->SetActive(true);
  // Stored even if that tile's handle is empty, so the next opening moves past the gap.
  eng::prefs().SetInt(kLastShownMGIndex, next);
}

void MoreGamesHandler::Close() { object().SetActive(false); }

void MoreGamesHandler::MGBtnClick(int index) {
  AdManager* ads = AdManager::instance.get();
  if (!ads || index < 0 || index >= int(ads->MgLinkToList.size())) return;
  const std::string& link = ads->MgLinkToList[std::size_t(index)];
  if (!eng::services().links->Open(link)) eng::LogWarning("cross-promotion: the link " + link + " was not opened");
}
