/*
 * Turns a press into the session manager's TwitterFollow call with RewardCoins.
 */
#include "game/engagement/TwitterFollowHandler.h"

#include "engine/core/FieldTypes.h"

PE_COMPONENT(TwitterFollowHandler, SocialRewardButton) {}

void TwitterFollowHandler::Run(AdManager& ads) { ads.TwitterFollow(RewardCoins); }
