#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

// The back button (Escape on the desktop) never leaves the game at once: online, with an exit
// page address known, it shows the maker's exit page; otherwise the game's own exit popup asks.
class ExitPopHandler : public eng::Component {
 public:
  static inline eng::Handle<ExitPopHandler> instance;

  static constexpr float kButtonSeconds = 0.5f;
  static constexpr float kYesDelay = 0.4f;
  static constexpr float kNoDelay = 0.5f;

  eng::Handle<eng::Object> ExitInNoNet;
  eng::Handle<eng::Object> PopUp;
  eng::Handle<eng::Object> YesBtn;
  eng::Handle<eng::Object> NoBtn;
  bool isNativeExtiOpened = false;

  // What a press of the back button does.
  void BackPressed();
  void YesClick();
  void NoClick();

 protected:
  void Created() override;
  void Frame() override;

 private:
  void OpenOwnPopup();
  void CloseOwnPopup();
};
