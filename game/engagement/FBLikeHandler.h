#pragma once

#include "game/engagement/SocialRewardButton.h"

// A button for the maker's Facebook page.
class FBLikeHandler : public SocialRewardButton {
 protected:
  void Run(AdManager& ads) override;
};
