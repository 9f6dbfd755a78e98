#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

// The popup that greets a player who came back through a reward reminder: the claim button
// pays the gift, then gives way to the continue button, which closes the popup.
class NotificationRewardHandler : public eng::Component {
 public:
  static inline eng::Handle<NotificationRewardHandler> Instance;

  static constexpr float kButtonSeconds = 0.4f;
  static constexpr float kButtonDelay = 0.4f;

  eng::Handle<eng::Object> PopUp;
  eng::Handle<eng::Object> ClaimBtn;
  eng::Handle<eng::Object> ContinueBtn;
  int RewardCoins = 0;
  eng::Handle<eng::Text> RewardText;  // shows `RewardCoins`; optional

  void Open();
  void ClaimBtnClick();
  void ContinueBtnClick();

  bool Claimed() const { return claimed_; }

 protected:
  void Created() override;

 private:
  bool claimed_ = false;
};
