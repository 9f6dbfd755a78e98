#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// One character card of the roster: owned (press to play it), for coins, or for a reward video.
class Characterupgradestatus : public eng::Component {
 public:
  enum class Purchasetype { coinbased = 0, Videobased = 1 };

  int Characterindexvalue = 1;  // the character number, 1-based
  Purchasetype Currentcharacterpurchasetype = Purchasetype::coinbased;
  eng::Handle<eng::Object> Coinset;     // price group
  eng::Handle<eng::Object> Videoset;    // watch-video group
  eng::Handle<eng::Object> selecttext;  // the owned label
  eng::Handle<eng::Text> Pricetext;
  int Pricevalue = 1000;
  bool Isvideowatched = false;  // the unlock video was watched; unlocked in the next frame
  // The look of the card: the portrait dims while the character is locked, and the mark shows
  // on the card of the character being played.
  eng::Handle<eng::Image> Portrait;
  eng::Handle<eng::Object> Selectedmark;

  // Character 1 is everyone's from the start, whatever the stored string says.
  static bool IsOwned(int character);

  void Characterstatus();
  void Unlockcharacterfunc();
  void Unlockcharacternow();

 protected:
  void Enabled() override;
  void Frame() override;

 private:
  void ShowOnPage(bool refreshCoins);
  void ShowLook();
};
