#pragma once

#include <string>

#include "game/rewards/RotatingPanelsPopup.h"

// The watch-video upgrade popup; closing it lets the level-complete button that waits on it
// go on.
class Watchvideoupgradescript : public RotatingPanelsPopup {
 public:
  static inline eng::Handle<Watchvideoupgradescript> Obj;
  static inline const std::string kPopupKey = "Watchvideoupgradepopup";

  void EnableWatchvideoupgradepopup();
  // `unused` changes nothing; always true.
  bool Open(int unused = 0);
  void Closebuttonfunction();
  void WatchvideoUpgradebuttonfunction();

 protected:
  const std::string& PopupKey() const override { return kPopupKey; }
  bool ResetsButtons() const override { return true; }
  void OnWatchedVideo() override { Closebuttonfunction(); }
  void Created() override;
};
