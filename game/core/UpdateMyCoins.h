#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"

// A coin label: shows the balance at once, or counts up to an amount.
class UpdateMyCoins : public eng::Component {
 public:
  static inline eng::Handle<UpdateMyCoins> Obj;  // the most recently created coin label
  eng::Handle<eng::Text> CoinsTxt;

  static constexpr float kCountDelay = 0.5f;
  static constexpr float kCountSeconds = 1.f;

  void UpdateCoins();
  // Counts from 0 (not the previous balance) to `value`.
  void UpdateCoinsWithTween(int value);
  void OnUpdateProcess(int value);

 protected:
  void Created() override;
  void Started() override;
};
