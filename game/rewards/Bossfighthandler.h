#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

// The boss-fight title card between a boss level's complete page and the next level; the next
// level loads behind the loading page once the card has had its moment or the player taps.
class Bossfighthandler : public eng::Component {
 public:
  static inline eng::Handle<Bossfighthandler> _instance;
  static Bossfighthandler* Instance() { return _instance.get(); }
  eng::Handle<eng::Object> BossFight;
  eng::Handle<eng::Object> Crab;
  eng::Handle<eng::Object> Effect;
  eng::Handle<eng::Text> Availablecoinstext;
  const eng::AudioClip* Titlesound = nullptr;
  const eng::AudioClip* Effectsound = nullptr;

  static constexpr float kTitleDelay = 0.1f;
  static constexpr float kEffectDelay = 0.5f;
  static constexpr float kContinueDelay = 2.f;

  void Open();
  void Taptocontinuebuttonfunc();
  void ShowTitle();
  void ShowEffect();
  void Close();
  void Retrybuttonfunc();

 protected:
  void Created() override;
  void Destroyed() override;

 private:
  void PlayEffect(const eng::AudioClip* clip);
};
