#pragma once

#include <string>

#include "game/rewards/RotatingPanelsPopup.h"

// The daily reward popup of the session; opened by its scene control.
class Dailyrewardscript : public RotatingPanelsPopup {
 public:
  static inline eng::Handle<Dailyrewardscript> Obj;
  static inline const std::string kPopupKey = "Dailyrewardpopup";
  int Sessioncount = 0;  // the stored "SessionCount" when the popup was last asked for

  void EnableDailyrewardpopup();
  void Open();
  void ClaimRewardbuttonfunction();
  void Watchvideorewardbuttonfunction();

 protected:
  const std::string& PopupKey() const override { return kPopupKey; }
  bool ResetsButtons() const override { return false; }
  void OnWatchedVideo() override { Hide(); }
  void Created() override;
};
