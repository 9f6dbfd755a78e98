/*
 * Writes coin amounts into a text label, either the stored balance as soon as the component starts
 * or a one-second count that begins after half a second. Both ways do nothing when the label isn't
 * set.
 */
#include "game/core/UpdateMyCoins.h"

#include <cmath>
#include <string>

#include "engine/core/FieldTypes.h"
#include "engine/tween/Tween.h"
#include "game/core/StoreManager.h"

PE_COMPONENT(UpdateMyCoins, eng::Component) {
  t.Field("CoinsTxt", &UpdateMyCoins::CoinsTxt);
  t.Method("UpdateCoins", &UpdateMyCoins::UpdateCoins);
  t.Method("UpdateCoinsWithTween", &UpdateMyCoins::UpdateCoinsWithTween);
  t.Method("OnUpdateProcess", &UpdateMyCoins::OnUpdateProcess);
}

void UpdateMyCoins::Created() { Obj = this; }

void UpdateMyCoins::Started() { UpdateCoins(); }

void UpdateMyCoins::UpdateCoins() {
  if (CoinsTxt) CoinsTxt->text = std::to_string(StoreManager::GET_COINS());
}

void UpdateMyCoins::UpdateCoinsWithTween(int value) {
  // Counted as a fraction so that large balances end on their exact value.
  eng::Handle<UpdateMyCoins> self(this);
  eng::Tween::Value(object(), 0.f, 1.f, kCountSeconds,
                    [self, value](float f) {
                      // The handle is checked at each step because the component may be gone
                      // before the count ends. For a value of 301, f = 0.5 shows 151.
                      if (self) self->OnUpdateProcess(int(std::llround(double(value) * f)));
                    })
      .SetDelay(kCountDelay)
      .SetEase(eng::Ease::linear);
}

void UpdateMyCoins::OnUpdateProcess(int value) {
  if (CoinsTxt) CoinsTxt->text = std::to_string(value);
}
