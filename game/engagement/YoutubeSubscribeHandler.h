#pragma once

#include "game/engagement/SocialRewardButton.h"

// A button for the maker's YouTube channel.
class YoutubeSubscribeHandler : public SocialRewardButton {
 protected:
  void Run(AdManager& ads) override;
};
