#pragma once

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

// The page after the hero's death: retry the level, skip it for a reward video, or watch a
// video for coins. There is no continuing the failed attempt.
class Levelfailhandler : public eng::Component {
 public:
  static inline eng::Handle<Levelfailhandler> _instance;
  static Levelfailhandler* Instance() { return _instance.get(); }
  std::vector<eng::Handle<eng::Animator>> AllButtons;  // attention animations
  eng::Handle<eng::Object> MiniVideo;
  eng::Handle<eng::Object> SkipButton;  // hidden on the last level
  eng::Handle<eng::Text> CoinsText;
  bool Isvideowatched = false;
  bool Isskipelevel = false;  // a skip video was earned; taken up in the next frame
  // The panel that slides in and the buttons that grow in after `Growdelay`; optional.
  eng::Handle<eng::Object> PopUp;
  std::vector<eng::Handle<eng::Object>> Growbuttons;
  float Growdelay = 0.6f;

  static constexpr int kVideoReward = 1000;

  void Open();
  void Close();
  void ShowMiniAd();
  void RandomTween();
  void Retrybuttonfunc();
  void Skiplevelbuttnonfunc();
  void Watchvideofunc();
  // The coin video's outcome.
  void OnCoinVideo(bool rewarded);

 protected:
  void Created() override;
  void Frame() override;

 private:
  void ShowCoins();
};
