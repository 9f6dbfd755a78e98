/*
 * Plays one advert at a time and turns its playback into two callbacks. Open starts the player and
 * stores them, Update advances it and runs Ended once when the video finishes, and Close takes the
 * advert away and tells Closed whether that had happened.
 */
#include "engine/ads/HouseAd.h"

#include <cmath>
#include <filesystem>
#include <utility>

#include "engine/render/Picture.h"

namespace eng {

namespace {

// Not owned: it must be replaced before the screen it points to is destroyed.
HouseAdScreen* g_current = nullptr;

// A relative path that exists from the working directory wins over the content folder. The error
// code keeps the check from throwing.
std::string Resolve(const std::string& path) {
  std::filesystem::path p(path);
  std::error_code ec;
  if (p.is_absolute() || std::filesystem::exists(p, ec)) return path;
  return (ContentRoot() / p).string();
}

}  // namespace

HouseAdScreen* HouseAdScreen::Current() { return g_current; }
void HouseAdScreen::SetCurrent(HouseAdScreen* screen) { g_current = screen; }

bool HouseAdScreen::Open(const std::string& file, Ended ended, Closed closed) {
  if (showing_) {
    error_ = "another advert is on screen";
    return false;
  }
  reachedEnd_ = false;
  // The player says when the last picture has had its time, from inside Play or Update.
  player_.SetFinishedCallback([this] { reachedEnd_ = true; });
  // The decoder has said what is wrong with the file.
  if (!player_.Play(Resolve(file))) {
    error_ = "cannot play " + file;
    return false;
  }
  file_ = file;
  error_.clear();
  ended_cb_ = std::move(ended);
  closed_cb_ = std::move(closed);
  showing_ = true;
  ended_ = false;
  return true;
}

void HouseAdScreen::Update(double realDt) {
  if (!showing_ || ended_) return;
  player_.Update(realDt);
  if (!reachedEnd_) return;
  ended_ = true;
  if (Ended done = std::exchange(ended_cb_, nullptr)) done();
}

void HouseAdScreen::Close() {
  if (!showing_) return;
  showing_ = false;
  player_.Stop();
  bool completed = ended_;
  ended_cb_ = nullptr;
  // The callback is taken out and showing_ is already false, so it may open the next advert
  // without losing that advert's callbacks.
  if (Closed done = std::exchange(closed_cb_, nullptr)) done(completed);
}

void HouseAdScreen::Abandon() {
  showing_ = false;
  player_.Stop();
  ended_cb_ = nullptr;
  closed_cb_ = nullptr;
}

int HouseAdScreen::SecondsLeft() const {
  if (!showing_ || ended_) return 0;
  double left = player_.Duration() - player_.Time();
  // With 4.2 seconds left this gives 5. At or past the duration it gives 1 until Update has marked
  // the end.
  return left > 0 ? int(std::ceil(left)) : 1;
}

}  // namespace eng
