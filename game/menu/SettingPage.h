#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"

// The menu's settings page: one switch for all sound, through the master volume. Its caption
// names what the button does, so it reads "SOUND OFF" while sound is on.
class SettingPage : public eng::Component {
 public:
  eng::Handle<eng::Text> SoundTxt;

  static inline const std::string kTrue = "true";
  static inline const std::string kFalse = "false";
  static inline const std::string kSoundOffCaption = "SOUND OFF";
  static inline const std::string kSoundOnCaption = "SOUND ON";

  // The page manager's way back to the menu page. Empty until the page manager is part of the
  // game; it sets it when it is created and clears it when it goes.
  static inline std::function<void()> ShowMenuPage;

  void CheckSound();
  void Open();
  void Close();
  void OnSoundClick();
  void ShowMenu();

 protected:
  void Started() override;
};
