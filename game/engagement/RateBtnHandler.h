#pragma once

#include "engine/core/Component.h"

// A rate button on a page: it opens the rate popup until the player has rated, then stays
// greyed out.
class RateBtnHandler : public eng::Component {
 public:
  void RateBtnClick();
  void InAppSuccessCallBack();

 protected:
  void Enabled() override;
  void Disabled() override;
  void Started() override;

 private:
  void SetInteractable(bool on);
  bool bound_ = false;
};
