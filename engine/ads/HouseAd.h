#pragma once

#include <functional>
#include <string>

#include "engine/video/VideoPlayer.h"

namespace eng {

// The desktop networks' full-screen advert: a shipped video of the game itself over the game,
// with a countdown to the reward and a close button. It plays on real time. Closing it before
// the video has ended is a skip; after the end the last picture stays until it is closed.
class HouseAdScreen {
 public:
  using Ended = std::function<void()>;
  using Closed = std::function<void(bool completed)>;

  // Starts `file` (a path, or a name under the content folder such as "video/house_ad.mp4").
  // False, with `error()` saying why, when another advert is on screen or the file cannot be
  // played; nothing shows then.
  bool Open(const std::string& file, Ended ended, Closed closed);
  void Update(double realDt);
  // The close button: the advert leaves the screen and says whether it had played to its end.
  void Close();
  // The window goes with the advert on it: it leaves without telling anyone.
  void Abandon();

  bool IsShowing() const { return showing_; }
  bool HasEnded() const { return ended_; }
  // Whole seconds until the reward, rounded up; 0 once the video has ended.
  int SecondsLeft() const;
  const VideoFrame& Frame() const { return player_.CurrentFrame(); }
  const std::string& file() const { return file_; }
  const std::string& error() const { return error_; }

  // The screen the desktop draws and closes, or null where there is none.
  static HouseAdScreen* Current();
  static void SetCurrent(HouseAdScreen* screen);

 private:
  VideoPlayer player_;
  std::string file_, error_;
  Ended ended_cb_;
  Closed closed_cb_;
  bool showing_ = false;
  bool ended_ = false;
  bool reachedEnd_ = false;
};

}  // namespace eng
