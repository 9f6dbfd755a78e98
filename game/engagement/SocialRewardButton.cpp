/*
 * Binds the button on the same object to BuyClicked, which passes the live session manager to the
 * subclass's Run; with no manager a press does nothing.
 */
#include "game/engagement/SocialRewardButton.h"

#include "engine/core/FieldTypes.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

PE_COMPONENT(SocialRewardButton, eng::Component) {
  t.Field("RewardCoins", &SocialRewardButton::RewardCoins);
  t.Method("BuyClicked", &SocialRewardButton::BuyClicked);
}

void SocialRewardButton::Started() {
  eng::Button* button = object().GetComponent<eng::Button>();
  // bound_ keeps a repeated start from adding a second listener and running the action twice per
  // press.
  if (!button || bound_) return;
  bound_ = true;
  eng::Handle<SocialRewardButton> self(this);
  button->onClick.AddListener([self] {
    if (SocialRewardButton* b = self.get()) b->BuyClicked();
  });
}

void SocialRewardButton::BuyClicked() {
  if (AdManager* ads = AdManager::instance.get()) Run(*ads);
}
