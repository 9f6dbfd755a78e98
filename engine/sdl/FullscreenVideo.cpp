/*
 * Plays one video at a time over the game view and tells the caller when it has ended.
 * PlayFullscreenVideo and VideoPlayerComponent both go through FullscreenVideo::Of, so they share
 * a single player per world, and a new Play replaces the running video and its callback. The
 * player's end report only sets finished_; Animate, which also advances the player, later runs the
 * callback from there.
 */
#include "engine/sdl/FullscreenVideo.h"

#include <filesystem>

#include "engine/core/FieldTypes.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Picture.h"
#include "engine/runtime/Runtime.h"

namespace eng {

namespace {

[[maybe_unused]] const bool kInstalled = [] {
  // Registered during static initialisation, so the service can be set up for a world without a
  // call from game code.
  RegisterServiceInstaller(600, [](World& w) { FullscreenVideo::Of(w); });
  return true;
}();

// Before the user interface: the video covers it.
constexpr int kClaimFirst = 1000;

std::string Resolve(const std::string& path) {
  std::filesystem::path p(path);
  if (p.is_absolute()) return path;
  // The error_code overload keeps a failed lookup from throwing; the path is then taken as
  // relative to the content root, like one that doesn't exist.
  std::error_code ec;
  if (std::filesystem::exists(p, ec)) return path;
  return (ContentRoot() / p).string();
}

}  // namespace

FullscreenVideo& FullscreenVideo::Of(World& world) {
  if (auto* v = world.Get<FullscreenVideo>()) return *v;
  FullscreenVideo& video = world.Install<FullscreenVideo>(world);
  // Both are services of the world and die with it, so the claimer is never left behind.
  if (auto* input = world.Get<Input>()) input->AddClaimer(video, kClaimFirst);
  return video;
}

bool FullscreenVideo::Play(const std::string& path, std::function<void()> onFinished) {
  player_.Stop();
  // Reset after the stop, so an end left over from the earlier video can't fire the new callback.
  finished_ = false;
  onFinished_ = std::move(onFinished);
  // The player reports the end from inside Play or Update; the game hears of it in Animate.
  player_.SetFinishedCallback([this] { finished_ = true; });
  return player_.Play(Resolve(path));
}

void FullscreenVideo::Stop() {
  player_.Stop();
  finished_ = false;
  onFinished_ = nullptr;
}

void FullscreenVideo::Animate() {
  if (player_.IsPlaying()) player_.Update(world_.time().unscaledDeltaTime);
  if (!finished_) return;
  finished_ = false;
  // The flag is cleared and the callback moved out before the call, so a callback that starts
  // another video keeps the state the new Play has set.
  if (auto done = std::exchange(onFinished_, nullptr)) done();
}

bool PlayFullscreenVideo(const std::string& path, std::function<void()> onFinished) {
  if (!World::HasCurrent()) {
    LogError("video: no world to play " + path + " in");
    return false;
  }
  return FullscreenVideo::Of(World::Current()).Play(path, std::move(onFinished));
}

Component* VideoPlayerComponent::FinishedTarget() const {
  if (onFinished.empty()) return nullptr;
  for (auto& c : object().components())
    if (c->type() && c->type()->FindMethod(onFinished)) return c.get();
  return nullptr;
}

void VideoPlayerComponent::ContentLoaded() {
  // A misspelt method name is thus reported when the content loads, not when the video ends.
  if (!onFinished.empty() && !FinishedTarget())
    throw FieldError("onFinished: no component of this object has a method \"" + onFinished + "\"");
}

void VideoPlayerComponent::Started() {
  if (playOnStart) Play();
}

void VideoPlayerComponent::Play() {
  // The component may be destroyed while the video runs; the handle is tested before any member is
  // touched.
  Handle<Component> self(this);
  FullscreenVideo::Of(world()).Play(file, [self, this] {
    if (!self) return;
    if (Component* target = FinishedTarget()) target->Call(onFinished);
  });
}

// This stops the world's shared player, even if something else started the video.
void VideoPlayerComponent::Stop() { FullscreenVideo::Of(world()).Stop(); }

bool VideoPlayerComponent::IsPlaying() const { return FullscreenVideo::Of(world()).IsPlaying(); }

}  // namespace eng

using eng::VideoPlayerComponent;
PE_COMPONENT(VideoPlayerComponent, eng::Component) {
  t.Field("file", &VideoPlayerComponent::file);
  t.Field("onFinished", &VideoPlayerComponent::onFinished);
  t.Field("playOnStart", &VideoPlayerComponent::playOnStart);
  t.Method("Play", &VideoPlayerComponent::Play);
  t.Method("Stop", &VideoPlayerComponent::Stop);
}
