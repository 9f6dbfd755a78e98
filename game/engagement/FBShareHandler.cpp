/*
 * Passes the button's RewardCoins to the ad manager's Facebook share action.
 */
#include "game/engagement/FBShareHandler.h"

#include "engine/core/FieldTypes.h"

PE_COMPONENT(FBShareHandler, SocialRewardButton) {}

void FBShareHandler::Run(AdManager& ads) { ads.FacebookShare(RewardCoins); }
