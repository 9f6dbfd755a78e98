#pragma once

#include "game/engagement/SocialRewardButton.h"

// A button for the maker's Instagram page.
class InstagramFollowHandler : public SocialRewardButton {
 protected:
  void Run(AdManager& ads) override;
};
