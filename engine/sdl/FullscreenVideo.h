#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Service.h"
#include "engine/input/PointerClaimer.h"
#include "engine/video/VideoPlayer.h"

namespace eng {

class World;

// A video over the whole game view, fitted keeping its shape on black, with no controls: the
// start-up splash. It runs on real time, so a paused game does not hold it. The finished
// callback comes in a later frame than the call that started it, also when the file cannot be
// played (it is then skipped with the decoder's one log line). While it plays it takes every
// press, so nothing under it is touched blind.
class FullscreenVideo : public Service, public PointerClaimer {
 public:
  explicit FullscreenVideo(World& world) : world_(world) {}
  static FullscreenVideo& Of(World& world);

  // `path` is a file, or a name under the content folder ("video/splash.mp4").
  bool Play(const std::string& path, std::function<void()> onFinished);
  // Ends playback without the callback.
  void Stop();
  bool IsPlaying() const { return player_.IsPlaying(); }
  const VideoPlayer& player() const { return player_; }

  void Animate() override;
  bool ClaimsPointer(Vec2 /*screen*/) override { return IsPlaying(); }

 private:
  World& world_;
  VideoPlayer player_;
  std::function<void()> onFinished_;
  bool finished_ = false;
};

// Plays a video full screen in the current world; see FullscreenVideo.
bool PlayFullscreenVideo(const std::string& path, std::function<void()> onFinished = {});

// The same from a scene: `Play` shows `file`, and when it ends (or is skipped) the method named
// `onFinished` is called on the component of this object that has it.
class VideoPlayerComponent : public Component {
 public:
  std::string file = "video/splash.mp4";
  std::string onFinished;
  bool playOnStart = false;

  void Play();
  void Stop();
  bool IsPlaying() const;

 protected:
  void Started() override;
  void ContentLoaded() override;

 private:
  Component* FinishedTarget() const;
};

}  // namespace eng
