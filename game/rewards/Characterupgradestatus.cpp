/*
 * Drives one character card: it shows the group that fits the character's state and handles the
 * press that selects, buys or unlocks it. A press on an owned character selects it and has the
 * player created anew; otherwise coins unlock at once, while a video only raises Isvideowatched
 * for Frame to act on. StoreManager::Characterselected is shared by the cards, so they agree on
 * which one carries the mark.
 */
#include "game/rewards/Characterupgradestatus.h"

#include "engine/core/FieldTypes.h"
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "game/core/StoreManager.h"
#include "game/level/CharacterHandler.h"
#include "game/rewards/Upgradepagehandler.h"
#include "game/session/AdManager.h"

PE_COMPONENT(Characterupgradestatus, eng::Component) {
  t.Field("Characterindexvalue", &Characterupgradestatus::Characterindexvalue);
  t.Field("Currentcharacterpurchasetype", &Characterupgradestatus::Currentcharacterpurchasetype);
  t.Field("Coinset", &Characterupgradestatus::Coinset);
  t.Field("Videoset", &Characterupgradestatus::Videoset);
  t.Field("selecttext", &Characterupgradestatus::selecttext);
  t.Field("Pricetext", &Characterupgradestatus::Pricetext);
  t.Field("Pricevalue", &Characterupgradestatus::Pricevalue);
  t.Field("Portrait", &Characterupgradestatus::Portrait);
  t.Field("Selectedmark", &Characterupgradestatus::Selectedmark);
  t.Method("Characterstatus", &Characterupgradestatus::Characterstatus);
  t.Method("Unlockcharacterfunc", &Characterupgradestatus::Unlockcharacterfunc);
  t.Method("Unlockcharacternow", &Characterupgradestatus::Unlockcharacternow);
}

namespace {

// Tolerates an empty handle, so a card may leave out a group or the mark.
void SetShown(const eng::Handle<eng::Object>& o, bool shown) {
  if (eng::Object* p = o.get()) p->SetActive(shown);
}

constexpr eng::Color kLockedTint{0.35f, 0.35f, 0.42f, 1};
constexpr eng::Color kOwnedTint{1, 1, 1, 1};

}  // namespace

bool Characterupgradestatus::IsOwned(int character) {
  return character == 1 || StoreManager::GetcharacterStatus(character);
}

void Characterupgradestatus::Enabled() { Characterstatus(); }

void Characterupgradestatus::Frame() {
  if (Isvideowatched) {
    Isvideowatched = false;
    Unlockcharacternow();
  }
  // Refreshed each frame because a press on another card changes the shared selection without
  // telling this one.
  ShowLook();
}

// Hides the three groups first and then shows one, so a card never offers a price and a video
// together. Ownership is tested before the purchase type.
void Characterupgradestatus::Characterstatus() {
  SetShown(Coinset, false);
  SetShown(Videoset, false);
  SetShown(selecttext, false);
  if (IsOwned(Characterindexvalue)) {
    SetShown(selecttext, true);
  } else if (Currentcharacterpurchasetype == Purchasetype::Videobased) {
    SetShown(Videoset, true);
  } else {
    SetShown(Coinset, true);
    if (Pricetext) Pricetext->text = std::to_string(Pricevalue);
  }
  ShowLook();
}

void Characterupgradestatus::ShowLook() {
  bool owned = IsOwned(Characterindexvalue);
  if (Portrait) Portrait->color = owned ? kOwnedTint : kLockedTint;
  SetShown(Selectedmark, owned && StoreManager::Characterselected == Characterindexvalue);
}

void Characterupgradestatus::ShowOnPage(bool refreshCoins) {
  Upgradepagehandler* page = Upgradepagehandler::Instance();
  if (!page) return;
  page->Checkcharacterimg(Characterindexvalue);
  page->ShowEffect();
  if (refreshCoins) page->Checkavailablecoins();
}

void Characterupgradestatus::Unlockcharacterfunc() {
  if (IsOwned(Characterindexvalue)) {
    StoreManager::Characterselected = Characterindexvalue;
    ShowOnPage(false);
    if (CharacterHandler* spawner = CharacterHandler::instance.get()) spawner->CreatePlayer();
    ShowLook();
    return;
  }
  if (Currentcharacterpurchasetype == Purchasetype::Videobased) {
    // Clears an earlier result, so that only the video started now can unlock the character.
    Isvideowatched = false;
    AdManager::ShowRewardVideoFor(*this, [this](bool rewarded) { Isvideowatched = rewarded; });
  } else if (StoreManager::CHECK_AND_DEDUCTCOINS(Pricevalue)) {
    Unlockcharacternow();
  } else {
    eng::Log("No cash");
    // The price shakes: the player sees why nothing was bought.
    if (eng::Object* price = Coinset.get()) {
      // Without the cancel and the reset, quick presses would start a new punch from a
      // half-stretched scale.
      eng::Tween::Cancel(*price);
      price->SetLocalScale({1, 1, 1});
      eng::Tween::PunchScale(*price, {0.25f, 0.25f, 0}, 0.4f).SetEase(eng::Ease::punch);
    }
  }
  // Reached on each path for a character that was locked at the press, even when nothing was
  // bought: the page then previews it. After a purchase this also plays the page's effect, which
  // Unlockcharacternow leaves out.
  ShowOnPage(true);
}

// Takes no payment itself: callers come here after the coins were deducted or the video was
// rewarded. The groups are switched by hand to the owned state, matching what Characterstatus
// would show.
void Characterupgradestatus::Unlockcharacternow() {
  StoreManager::Unlockcharacter(Characterindexvalue);
  StoreManager::Characterselected = Characterindexvalue;
  if (Upgradepagehandler* page = Upgradepagehandler::Instance()) {
    page->Checkcharacterimg(Characterindexvalue);
    page->Checkavailablecoins();
  }
  SetShown(Coinset, false);
  SetShown(Videoset, false);
  SetShown(selecttext, true);
  ShowLook();
}
