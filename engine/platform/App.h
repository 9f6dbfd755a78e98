#pragma once

namespace eng {

// Requests from the game to the application around it; the frame loop reads the flags.
class App {
 public:
  void Quit();
  bool QuitRequested() const { return quitRequested_; }
  void KeepScreenAwake(bool awake) { keepScreenAwake_ = awake; }
  bool ScreenKeptAwake() const { return keepScreenAwake_; }

 private:
  bool quitRequested_ = false;
  bool keepScreenAwake_ = false;
};

}  // namespace eng
