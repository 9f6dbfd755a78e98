/*
 * Passes the button's RewardCoins to the ad manager's Facebook like action.
 */
#include "game/engagement/FBLikeHandler.h"

#include "engine/core/FieldTypes.h"

PE_COMPONENT(FBLikeHandler, SocialRewardButton) {}

void FBLikeHandler::Run(AdManager& ads) { ads.FBLike(RewardCoins); }
