#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/render/Picture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// The in-level roster page: the character cards, a large preview of the character last used,
// the wallet, and a video button that pays 2000 coins. Opening it stops the hero's walk;
// closing it lets the hero walk on.
class Upgradepagehandler : public eng::Component {
 public:
  static inline eng::Handle<Upgradepagehandler> _instance;
  static Upgradepagehandler* Instance() { return _instance.get(); }
  eng::Handle<eng::Image> Chacterimg;
  std::vector<eng::Sprite> AllChacterimg;  // entry i is character i + 1
  eng::Handle<eng::Object> Effect;         // the highlight behind the preview
  eng::Handle<eng::Text> Availablecoinstext;
  eng::Handle<eng::Object> PopUp;          // optional: the panel that slides in
  bool Isvideowatched = false;             // a coin video was watched; paid in the next frame

  static constexpr int kVideoReward = 2000;
  static constexpr int kCharacterCount = 15;
  static constexpr float kCountSeconds = 0.6f;

  // The highest character owned among the roster's fifteen (1 when only the first is).
  static int Highestowned();

  void Open();
  void Close();
  void Watchvideobuttonclicked();
  void Checkcharacterimg(int indexvalue);
  void Checkavailablecoins();
  void ShowEffect();

 protected:
  void Created() override;
  void Destroyed() override;
  void Frame() override;

 private:
  void CheckSelection();
  int shownCoins_ = -1;
};
