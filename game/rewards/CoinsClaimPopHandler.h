#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/session/AdManager.h"

// The popup that thanks the player for a coin reward, states it and offers one more reward
// video for extra coins. Its close button grows in about three seconds after it opens.
class CoinsClaimPopHandler : public eng::Component {
 public:
  static inline eng::Handle<CoinsClaimPopHandler> instance;
  eng::Handle<eng::Object> PopUp;     // the sliding panel
  eng::Handle<eng::Object> CloseBtn;
  eng::Handle<eng::Text> Desc;        // the thank-you line
  eng::Handle<eng::Text> RewardDesc;  // "Your reward 50 Coins"
  eng::Handle<eng::Text> Amounttext;  // optional: the reward counting up beside a coin
  eng::Handle<eng::Text> Videotext;   // optional: the extra video's coins on its button
  bool Isvideowatched = false;        // the extra video was watched; paid in the next frame

  static constexpr float kSlideSeconds = 0.4f;
  static constexpr float kCloseDelay = 2.5f;
  static constexpr float kCloseGrowSeconds = 0.5f;
  static constexpr float kCountSeconds = 0.8f;

  static std::string ThankYouText(AdManager::RewardDescType type);
  static std::string RewardText(int coins);

  void Open(int coins, AdManager::RewardDescType rewardDescType);
  void Close();
  void WatchVideoClick();

 protected:
  void Created() override;
  void Frame() override;
};
