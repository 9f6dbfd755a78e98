#include "game/rewards/Upgradepagehandler.h"

#include <cmath>
#include <string>

#include "engine/core/FieldTypes.h"
#include "engine/tween/Tween.h"
#include "game/core/StoreManager.h"
#include "game/level/IngameUIhandler.h"
#include "game/level/Playercontroller.h"
#include "game/rewards/Characterupgradestatus.h"
#include "game/session/AdManager.h"

PE_COMPONENT(Upgradepagehandler, eng::Component) {
  t.Field("Chacterimg", &Upgradepagehandler::Chacterimg);
  t.Field("AllChacterimg", &Upgradepagehandler::AllChacterimg);
  t.Field("Effect", &Upgradepagehandler::Effect);
  t.Field("Availablecoinstext", &Upgradepagehandler::Availablecoinstext);
  t.Field("PopUp", &Upgradepagehandler::PopUp);
  t.Method("Open", &Upgradepagehandler::Open);
  t.Method("Close", &Upgradepagehandler::Close);
  t.Method("Watchvideobuttonclicked", &Upgradepagehandler::Watchvideobuttonclicked);
  t.Method("Checkcharacterimg", &Upgradepagehandler::Checkcharacterimg);
  t.Method("Checkavailablecoins", &Upgradepagehandler::Checkavailablecoins);
}

int Upgradepagehandler::Highestowned() {
  // Only the roster's own positions count: a longer stored string (kept as it is) cannot pick a
  // character that has no card or hero.
  int highest = 1;
  for (int i = 1; i <= kCharacterCount; ++i)
    if (StoreManager::GetcharacterStatus(i)) highest = i;
  return highest;
}

void Upgradepagehandler::Created() {
  _instance = this;
  IngameUIhandler::OpenUpgradePage = [this] { Open(); };
  object().SetActive(false);
  CheckSelection();
  Checkcharacterimg(StoreManager::Characterselected);
  Checkavailablecoins();
}

void Upgradepagehandler::Destroyed() {
  if (_instance.get() == this) IngameUIhandler::OpenUpgradePage = nullptr;
}

// With no choice yet (a fresh run), or a choice that is not owned, the roster plays the highest
// character owned.
void Upgradepagehandler::CheckSelection() {
  int selected = StoreManager::Characterselected;
  if (selected >= 1 && selected <= kCharacterCount && Characterupgradestatus::IsOwned(selected)) return;
  StoreManager::Characterselected = Highestowned();
  Checkcharacterimg(StoreManager::Characterselected);
}

void Upgradepagehandler::Open() {
  object().SetActive(true);
  CheckSelection();
  Checkcharacterimg(StoreManager::Characterselected);
  if (Effect) Effect->SetActive(false);
  // The wallet may have grown since the page was built (the level award, a video).
  Checkavailablecoins();
  if (eng::Object* panel = PopUp.get()) {
    eng::Tween::Cancel(*panel);
    panel->SetLocalPosition({0, 1000, 0});
    eng::Tween::MoveLocalY(*panel, 0, 0.4f).SetEase(eng::Ease::spring);
  }
}

void Upgradepagehandler::Close() {
  object().SetActive(false);
  if (Playercontroller* hero = Playercontroller::Obj.get()) hero->Movetonextpoint = true;
}

void Upgradepagehandler::Watchvideobuttonclicked() {
  Isvideowatched = false;
  AdManager::ShowRewardVideoFor(*this, [this](bool rewarded) { Isvideowatched = rewarded; });
}

void Upgradepagehandler::Frame() {
  if (!Isvideowatched) return;
  Isvideowatched = false;
  StoreManager::ADDCOINS(kVideoReward);
  Checkavailablecoins();
}

void Upgradepagehandler::Checkcharacterimg(int indexvalue) {
  if (!Chacterimg || indexvalue < 1 || indexvalue > int(AllChacterimg.size())) return;
  Chacterimg->sprite = AllChacterimg[size_t(indexvalue - 1)];
}

void Upgradepagehandler::ShowEffect() {
  if (eng::Object* effect = Effect.get()) {
    effect->SetActive(true);
    eng::Tween::Cancel(*effect);
    effect->SetLocalScale({1, 1, 1});
    eng::Tween::PunchScale(*effect, {0.2f, 0.2f, 0}, 0.4f).SetEase(eng::Ease::punch);
  }
}

// Counts from what the label showed to the wallet, so a payment reads as coins coming in.
void Upgradepagehandler::Checkavailablecoins() {
  if (!Availablecoinstext) return;
  int coins = StoreManager::GET_COINS();
  int from = shownCoins_ < 0 ? coins : shownCoins_;
  shownCoins_ = coins;
  eng::Object& label = Availablecoinstext->object();
  eng::Tween::Cancel(label);
  if (from == coins || !label.activeInHierarchy()) {
    Availablecoinstext->text = std::to_string(coins);
    return;
  }
  eng::Handle<eng::Text> text = Availablecoinstext;
  eng::Tween::Value(label, 0.f, 1.f, kCountSeconds, [text, from, coins](float f) {
    if (text) text->text = std::to_string(std::llround(double(from) + (double(coins) - from) * f));
  });
}
