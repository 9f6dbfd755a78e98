/*
 * Turns a press into the session manager's YoutubeSubscribe call with RewardCoins.
 */
#include "game/engagement/YoutubeSubscribeHandler.h"

#include "engine/core/FieldTypes.h"

PE_COMPONENT(YoutubeSubscribeHandler, SocialRewardButton) {}

void YoutubeSubscribeHandler::Run(AdManager& ads) { ads.YoutubeSubscribe(RewardCoins); }
