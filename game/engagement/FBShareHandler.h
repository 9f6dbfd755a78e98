#pragma once

#include "game/engagement/SocialRewardButton.h"

// A button for shares the game's link.
class FBShareHandler : public SocialRewardButton {
 protected:
  void Run(AdManager& ads) override;
};
