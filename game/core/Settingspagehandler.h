#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

// The in-level settings page: music, sound and vibration switches, the privacy link and the
// rate button. A stored "On" is what the switch's on button writes, and it silences the
// channel (or stops the death vibration); "Off" or nothing lets it sound.
// While the page is open the level behind it waits (time scale 0), so nothing can be lost or
// won under it and no end page can open over it; closing it lets the level go on as it was.
class Settingspagehandler : public eng::Component {
 public:
  static inline eng::Handle<Settingspagehandler> _instance;
  static Settingspagehandler* Instance() { return _instance.get(); }

  static inline const std::string Musicstatus = "Musicstatus";
  static inline const std::string Soundstatus = "Soundstatus";
  static inline const std::string Vibratestatus = "Vibratestatus";
  static inline const std::string kOn = "On";
  static inline const std::string kOff = "Off";

  eng::Handle<eng::Object> Musiconbutton;
  eng::Handle<eng::Object> Musicoffbutton;
  eng::Handle<eng::Object> Soundonbutton;
  eng::Handle<eng::Object> Soundoffbutton;
  eng::Handle<eng::Object> Vibrateonbutton;
  eng::Handle<eng::Object> Vibrateoffbutton;
  eng::Handle<eng::Button> RateBtn;
  eng::Handle<eng::Text> RateText;
  // The panel that slides in when the page opens; optional.
  eng::Handle<eng::Object> PopUp;
  // Development scenes without a HUD show the page as soon as it is loaded.
  bool OpenOnLoad = false;

  // The session manager's side of the privacy and rate buttons. Empty until the session
  // manager is part of the game; it sets them when it is created and clears them when it goes.
  struct SessionManagerCalls {
    std::function<void()> Privacypolicybuttonfunction;
    std::function<void()> ShowRatePopUp;
  };
  static inline SessionManagerCalls SessionManager;

  void Open();
  void Close();
  void Backbuttonfunc();

  void CheckMusicstatus();
  void CheckSoundstatus();
  void CheckVibratestatus();

  void MusicOnbuttonfunc();
  void MusicOffbuttonfunc();
  void SoundOnbuttonfunc();
  void SoundOffbuttonfunc();
  void VibrateOnbuttonfunc();
  void VibrateOffbuttonfunc();

  // True exactly when that switch's stored value is "On": music silenced, sounds silenced,
  // death vibration off.
  static bool GetMusic();
  static bool GetSound();
  static bool GetVibration();

  void Privacybuttonfunc();
  void Ratebuttonfunc();

  static constexpr float kSlideFrom = 1000;
  static constexpr float kSlideSeconds = 0.4f;

 protected:
  void Created() override;
  void Enabled() override;
  void Disabled() override;

 private:
  void CheckAll();
  void HoldTheLevel();
  void ReleaseTheLevel();
  static void ShowSwitch(const std::string& key, const eng::Handle<eng::Object>& on,
                         const eng::Handle<eng::Object>& off);

  bool holdingTheLevel_ = false;
  float timeScaleBefore_ = 1;
};
