#pragma once

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/Picture.h"
#include "engine/ui/Image.h"

// The new-character reveal after every fifth level: a teaser picture of a hero still to win,
// with a way to the roster and one back to the level-complete page. Nothing is unlocked here.
class UnlockNewCharacter : public eng::Component {
 public:
  static inline eng::Handle<UnlockNewCharacter> _instance;
  static UnlockNewCharacter* Instance() { return _instance.get(); }
  eng::Handle<eng::Image> Character;
  std::vector<eng::Sprite> UnlockCharImage;
  eng::Handle<eng::Animator> NextButton;  // its attention animation starts a second after opening
  eng::Handle<eng::Object> PopUp;         // optional: the panel that slides in
  int Index = 0;                          // the picture shown

  static constexpr float kNextButtonDelay = 1.f;

  void Open();
  void ShowUpgrade();
  void ShowLevelComplete();
  void Close();
  void StarNextButtonTween();

 protected:
  void Created() override;
  void Destroyed() override;
};
