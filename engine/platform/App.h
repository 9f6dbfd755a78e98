#pragma once

namespace eng {

// Requests from the game to the application around it; the frame loop reads the flags.
class App {
 public:
  void Quit();
  bool QuitRequested() const { return quitRequested_; }
  void KeepScreenAwake(bool awake) { keepScreenAwake_ = awake; }
  bool ScreenKeptAwake() const { return keepScreenAwake_; }
  // The game came back after being put away (a phone's app switcher; on the desktop, a minimised
  // or hidden window shown again). Readers compare the count with the one they saw last.
  void Resumed() { ++resumes_; }
  int Resumes() const { return resumes_; }

 private:
  int resumes_ = 0;
  bool quitRequested_ = false;
  bool keepScreenAwake_ = false;
};

}  // namespace eng
