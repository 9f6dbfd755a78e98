/*
 * Passes the button's RewardCoins to the ad manager's Instagram follow action.
 */
#include "game/engagement/InstagramFollowHandler.h"

#include "engine/core/FieldTypes.h"

PE_COMPONENT(InstagramFollowHandler, SocialRewardButton) {}

void InstagramFollowHandler::Run(AdManager& ads) { ads.InstagramFollow(RewardCoins); }
