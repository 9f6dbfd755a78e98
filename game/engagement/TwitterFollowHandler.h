#pragma once

#include "game/engagement/SocialRewardButton.h"

// A button for the maker's Twitter page.
class TwitterFollowHandler : public SocialRewardButton {
 protected:
  void Run(AdManager& ads) override;
};
