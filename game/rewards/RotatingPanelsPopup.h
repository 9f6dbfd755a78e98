#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

// What the daily reward and the watch-video upgrade popups share: one of their panels per
// opening, in turn (the turn is stored, so it carries over to the next run), and claim buttons
// that grow in once the popup has been up for three seconds, not counting time under the
// menu-ad popup.
class RotatingPanelsPopup : public eng::Component {
 public:
  std::vector<eng::Handle<eng::Object>> Rewardpopuptypes;  // one panel per popup type
  std::vector<eng::Handle<eng::Object>> Allclaimsbuttons;
  int Popuptype = 0;          // the panel of the next opening
  bool Popupopened = false;   // the popup is up
  float timervalue = 0;       // seconds towards revealing the claim buttons

  static constexpr float kRevealSeconds = 3.f;
  static constexpr float kSlideSeconds = 0.4f;
  static constexpr float kGrowSeconds = 0.4f;

  void EnableAllcalimsbuttons();

 protected:
  // The key the turn is stored under.
  virtual const std::string& PopupKey() const = 0;
  // Watch-video upgrade: a button is reset before it grows in again.
  virtual bool ResetsButtons() const = 0;
  // What a watched video of the popup's video button does, on the frame after it.
  virtual void OnWatchedVideo() = 0;

  // Shows the popup with the panel whose turn it is, the claim buttons hidden, and passes
  // the turn on.
  void OpenNextPanel();
  void Hide();
  // Hides the popup when a reward video asked by one of its buttons is watched.
  void CloseOnWatchedVideo();

  void Created() override;
  void Enabled() override;
  void Disabled() override;
  void AfterFrame() override;

 private:
  bool videoWatched_ = false;
};
