#pragma once

#include <string>

// The player's music, sound and vibration switches as the settings page stores them. A stored
// "On" is what the switch's on button writes, and it silences the channel (or stops the death
// vibration); "Off" or nothing lets it sound. The sound manager reads them, the settings page
// writes them.
struct StoredSwitches {
  static inline const std::string Musicstatus = "Musicstatus";
  static inline const std::string Soundstatus = "Soundstatus";
  static inline const std::string Vibratestatus = "Vibratestatus";
  static inline const std::string kOn = "On";
  static inline const std::string kOff = "Off";

  // True exactly when that switch's stored value is "On": music silenced, sounds silenced,
  // death vibration off.
  static bool GetMusic();
  static bool GetSound();
  static bool GetVibration();
  static bool StoredOn(const std::string& key);
};
