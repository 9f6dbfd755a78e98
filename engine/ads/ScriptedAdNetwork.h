#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/ads/RewardedVideoNetwork.h"

namespace eng {

// A network that a test drives: loads are answered as `loads` says, and a shown video stays on
// screen until the test ends it. Its events follow the pattern of its style, as the real
// networks' do, and like theirs they arrive from the frame loop (PollServices).
class ScriptedAdNetwork final : public RewardedVideoNetwork {
 public:
  enum class Style {
    SharedVideo,   // one video object: loaded, opened, started, rewarded, closed
    NoLoad,        // shown by placement; one Closed or ShowFailed per show
    VideoPerLoad,  // a video per load, tagged; Rewarded at its end, always Closed
  };
  enum class Answer { Fill, Fail, Wait };

  explicit ScriptedAdNetwork(Style style) : style_(style) {}

  bool supported = true;
  Answer loads = Answer::Fill;
  // A show fails even with a video (a file that cannot be played, a network without fill).
  bool showFails = false;

  bool IsSupported() const override { return supported; }
  void Initialize(const std::string& appId) override;
  int Load(const std::string& unitId, const AdRequest& request) override;
  bool IsLoaded() const override;
  void Show(const std::string& placementId) override;
  void Dispose(int video) override;

  // The shared video is loaded (or not) now, as if an earlier load had been answered.
  void SetLoaded(bool loaded);
  // Answers the loads that wait.
  void AnswerLoads(bool fill);
  // The video on screen ends: watched to its end, or closed before.
  void EndVideo(bool watched);
  bool IsShowing() const { return showing_ != 0; }

  std::vector<std::string> initialized, loadIds, shows;
  std::vector<int> disposed;

 private:
  void Answered(int video, bool fill);

  Style style_;
  bool initialized_ = false;
  int nextVideo_ = 0;
  int latest_ = 0;
  int showing_ = 0;
  std::map<int, bool> videos_;  // number -> loaded
  std::vector<int> waiting_;
};

}  // namespace eng
