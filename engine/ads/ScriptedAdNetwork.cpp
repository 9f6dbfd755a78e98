/*
 * Plays the part of an advertising network under a test's control and records the calls it
 * receives. Load answers at once or queues the video for AnswerLoads, Show puts a video on screen,
 * and EndVideo takes it off with the closing events. The style decides the video numbers and which
 * events are posted; the videos_ map holds whether each number is loaded.
 */
#include "engine/ads/ScriptedAdNetwork.h"

#include <algorithm>

namespace eng {

void ScriptedAdNetwork::Initialize(const std::string& appId) {
  initialized.push_back(appId);
  initialized_ = true;
}

int ScriptedAdNetwork::Load(const std::string& unitId, const AdRequest&) {
  loadIds.push_back(unitId);
  if (style_ == Style::NoLoad) return 0;
  int video = style_ == Style::VideoPerLoad ? ++nextVideo_ : 1;
  if (style_ == Style::VideoPerLoad) latest_ = video;
  // The shared video is number 1 each time, so a repeated load keeps its loaded flag until an
  // answer changes it.
  if (!videos_.count(video)) videos_[video] = false;
  if (!initialized_) {
    Post({AdEventKind::LoadFailed, video, false, "not initialised", {}, 0});
  } else if (loads == Answer::Wait) {
    waiting_.push_back(video);
  } else {
    Answered(video, loads == Answer::Fill);
  }
  return video;
}

void ScriptedAdNetwork::Answered(int video, bool fill) {
  auto it = videos_.find(video);
  if (it == videos_.end()) return;  // disposed meanwhile
  it->second = fill;
  if (fill)
    Post({AdEventKind::Loaded, video, false, {}, {}, 0});
  else
    Post({AdEventKind::LoadFailed, video, false, "no fill", {}, 0});
}

void ScriptedAdNetwork::AnswerLoads(bool fill) {
  std::vector<int> due;
  // Taking the list empties the queue, so no load is answered twice by a later call.
  due.swap(waiting_);
  for (int video : due) Answered(video, fill);
}

bool ScriptedAdNetwork::IsLoaded() const {
  if (style_ == Style::NoLoad) return initialized_ && !showFails;
  int video = style_ == Style::VideoPerLoad ? latest_ : 1;
  auto it = videos_.find(video);
  return it != videos_.end() && it->second;
}

void ScriptedAdNetwork::SetLoaded(bool loaded) {
  // Takes a new number as a load would, but posts no event.
  int video = style_ == Style::VideoPerLoad ? (latest_ = ++nextVideo_) : 1;
  videos_[video] = loaded;
}

void ScriptedAdNetwork::Show(const std::string& placementId) {
  shows.push_back(placementId);
  int video = style_ == Style::VideoPerLoad ? latest_ : 1;
  // IsLoaded is false for NoLoad when showFails is set, so initialisation is tested instead; the
  // failure then says "cannot play the video", not "no video".
  bool ready = style_ == Style::NoLoad ? initialized_ : IsLoaded();
  if (!ready || showFails || showing_ != 0) {
    Post({AdEventKind::ShowFailed, video, false, ready ? "cannot play the video" : "no video", {}, 0});
    return;
  }
  if (style_ != Style::NoLoad) videos_[video] = false;  // used up
  // 0 means nothing is on screen, so a show without a video number is marked -1, which EndVideo
  // turns into 0 for its event.
  showing_ = style_ == Style::NoLoad ? -1 : video;
  if (style_ == Style::SharedVideo) {
    Post({AdEventKind::Opened, video, false, {}, {}, 0});
    Post({AdEventKind::Started, video, false, {}, {}, 0});
  } else if (style_ == Style::VideoPerLoad) {
    Post({AdEventKind::Impression, video, false, {}, {}, 0});
  }
}

void ScriptedAdNetwork::EndVideo(bool watched) {
  if (showing_ == 0) return;
  int video = std::max(showing_, 0);
  // Cleared before the disposal check, so a video disposed while on screen ends without events yet
  // makes room for the next show.
  showing_ = 0;
  bool disposedMeanwhile = style_ == Style::VideoPerLoad && !videos_.count(video);
  if (disposedMeanwhile) return;
  if (watched && style_ != Style::NoLoad) Post({AdEventKind::Rewarded, video, false, {}, "coins", 1});
  Post({AdEventKind::Closed, video, watched, {}, {}, 0});
}

void ScriptedAdNetwork::Dispose(int video) {
  disposed.push_back(video);
  videos_.erase(video);
  std::erase(waiting_, video);
}

}  // namespace eng
