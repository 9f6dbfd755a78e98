/*
 * Spends stored keys on boxes and pays a random prize for each one opened. A press takes a key and
 * sets a small timetable: lid and prize at 0.3 s, coin burst at 0.4 s. That order matters, because
 * the prize is put in the wallet first and the burst then reads the wallet as the target of the
 * count-up. shownCoins_ keeps the balance the counter shows or is counting towards, so the next
 * count knows where to start. A rewarded video raises a flag that Frame turns into three new keys
 * and closed boxes.
 */
#include "game/rewards/Chestboxhandler.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Activation.h"
#include "engine/core/FieldTypes.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/StoreManager.h"
#include "game/core/StoredSwitches.h"
#include "game/level/Levelcompletehandler.h"
#include "game/session/AdManager.h"

PE_COMPONENT(Chestboxhandler, eng::Component) {
  t.Field("AllBoxes", &Chestboxhandler::AllBoxes);
  t.Field("AllKEYS", &Chestboxhandler::AllKEYS);
  t.Field("EffectPois", &Chestboxhandler::EffectPois);
  t.Field("WatchVideo", &Chestboxhandler::WatchVideo);
  t.Field("StartEffect", &Chestboxhandler::StartEffect);
  t.Field("coinRef", &Chestboxhandler::coinRef);
  t.Field("destinatioPoint", &Chestboxhandler::destinatioPoint);
  t.Field("Availablecoinstext", &Chestboxhandler::Availablecoinstext);
  t.Field("TopPrize", &Chestboxhandler::TopPrize);
  t.Field("PopUp", &Chestboxhandler::PopUp);
  t.Field("Closedimg", &Chestboxhandler::Closedimg);
  t.Field("Openedimg", &Chestboxhandler::Openedimg);
  t.Field("Opensound", &Chestboxhandler::Opensound);
  t.Field("Prizesound", &Chestboxhandler::Prizesound);
  t.Field("Unitsize", &Chestboxhandler::Unitsize);
  t.Method("Open", &Chestboxhandler::Open);
  t.Method("Chestboxpressedfunc", &Chestboxhandler::Chestboxpressedfunc);
  t.Method("Get3xkeysbuttonfunc", &Chestboxhandler::Get3xkeysbuttonfunc);
  t.Method("Close", &Chestboxhandler::Close);
  t.Method("EnableClickedBox", &Chestboxhandler::EnableClickedBox);
  t.Method("AfterTweenEnd", &Chestboxhandler::AfterTweenEnd);
}

namespace {

// Gives null for a missing parent or an index past the end, so callers can chain it through a box
// that lacks its prize image or text.
eng::Object* Child(eng::Object* o, size_t i) {
  if (!o || o->children().size() <= i) return nullptr;
  return o->children()[i].get();
}

// The box number after the first four characters of its name; 0 when there is none.
int BoxNumber(const std::string& name) {
  if (name.size() <= 4) return 0;
  return std::atoi(name.c_str() + 4);
}

void SetText(const eng::Handle<eng::Text>& t, const std::string& s) {
  if (t) t->text = s;
}

}  // namespace

int Chestboxhandler::Keys() {
  // A negative stored count reads as 0 and one above the limit as 3, whatever the preference
  // holds.
  return std::clamp(eng::prefs().GetInt(StoreManager::KEYS, 0), 0, kMaxKeys);
}

int Chestboxhandler::DrawPrize() {
  // Repeated amounts in the table take more indexes and so weight the draw: 450 stands at four of
  // the 23 places, 650 at one.
  return RewardScore[size_t(eng::Random::Of(world()).Range(0, int(RewardScore.size())))];
}

void Chestboxhandler::Created() {
  _instance = this;
  Levelcompletehandler::OpenChestRound = [this] { Open(); };
  object().SetActive(false);
  shownCoins_ = StoreManager::GET_COINS();
  SetText(Availablecoinstext, std::to_string(shownCoins_));
  // Reset here and not in Open, so the total carries on through refills and through rounds
  // reopened on the same object.
  TopPrizeTotal = 0;
}

void Chestboxhandler::Destroyed() {
  // Clears the hook only while this object is the current instance; it captures this and must not
  // be called after destruction.
  if (_instance.get() == this) Levelcompletehandler::OpenChestRound = nullptr;
}

void Chestboxhandler::Open() {
  object().SetActive(true);
  // A stored count above three is held as three: there are three key icons to spend.
  if (eng::prefs().GetInt(StoreManager::KEYS, 0) > kMaxKeys) eng::prefs().SetInt(StoreManager::KEYS, kMaxKeys);
  shownCoins_ = StoreManager::GET_COINS();
  SetText(Availablecoinstext, std::to_string(shownCoins_));
  SetText(TopPrize, "$" + std::to_string(TopPrizeTotal));
  ResetBoxes();
  Levelcompletehandler::SlideIn(PopUp.get(), {}, 0);
}

void Chestboxhandler::ResetBoxes() {
  for (auto& box : AllBoxes) {
    if (!box) continue;
    // Drops a lid change still waiting on the box, which would otherwise put the open sprite back
    // on a box just closed.
    eng::Tween::Cancel(*box);
    if (auto* button = box->GetComponent<eng::Button>()) button->interactable = true;
    if (auto* anim = box->GetComponent<eng::Animator>()) anim->SetTrigger("idle");
    eng::SetActive(Child(box.get(), 1), false);
    if (auto* image = box->GetComponent<eng::Image>()) {
      image->SetEnabled(true);
      if (!Closedimg.empty()) image->sprite = Closedimg;
    }
  }
  int keys = Keys();
  // Icons fill from the front: with 2 keys, icons 0 and 1 show and icon 2 is hidden.
  for (int i = 0; i < int(AllKEYS.size()); ++i) eng::SetActive(AllKEYS[i], i < keys);
  eng::SetActive(WatchVideo, false);
}

void Chestboxhandler::Chestboxpressedfunc(std::string name) {
  int keys = Keys();
  // The checks for a key, a known box and a box not yet opened all come before the key is spent,
  // so a rejected press costs nothing.
  if (keys <= 0) return;
  eng::Object* box = nullptr;
  for (auto& b : AllBoxes)
    if (b && b->name == name) box = b.get();
  if (!box) return;
  auto* button = box->GetComponent<eng::Button>();
  if (button && !button->interactable) return;
  if (auto* anim = box->GetComponent<eng::Animator>()) anim->SetTrigger("Open");
  if (button) button->interactable = false;
  PlayEffect(Opensound);
  // Kept for EnableClickedBox, which Invoke calls without arguments.
  ScoreImage = Child(box, 1);
  // The lid opens once the box has shaken, with the prize.
  if (auto* image = box->GetComponent<eng::Image>(); image && !Openedimg.empty()) {
    eng::Handle<eng::Image> lid(image);
    eng::Sprite opened = Openedimg;
    // An empty tween serves as a timer: 0.29 s of delay and 0.01 s of run end at kPrizeDelay.
    // Tying it to the box lets ResetBoxes cancel it.
    eng::Tween::Value(*box, 0, 1, 0.01f, [](float) {}).SetDelay(kPrizeDelay - 0.01f).SetOnComplete([lid, opened] {
      if (lid) lid->sprite = opened;
    });
  }

  keys -= 1;
  eng::prefs().SetInt(StoreManager::KEYS, keys);
  if (keys <= 0) eng::SetActive(WatchVideo, true);
  // The count after spending is the index of the icon to hide: going from 3 keys to 2 hides icon
  // 2.
  if (keys >= 0 && keys < int(AllKEYS.size())) eng::SetActive(AllKEYS[size_t(keys)], false);

  int n = BoxNumber(box->name);
  eng::Vec3 at = box->position();
  // The box's own position is the fallback when its number has no entry in EffectPois.
  if (n >= 1 && n <= int(EffectPois.size())) at = EffectPois[size_t(n - 1)];
  if (StartEffect) {
    // Switched off and on again, so the effect is activated afresh at the new box even if it was
    // still showing.
    StartEffect->SetActive(false);
    StartEffect->SetPosition(at);
    StartEffect->SetActive(true);
  }
  StartRoutine(CoinBurst(at));
  Invoke("EnableClickedBox", kPrizeDelay);
}

// Draws and pays even if the box has no prize image, since the picture is only the display of the
// win. TopPrizeTotal grows by the same amount as the wallet.
void Chestboxhandler::EnableClickedBox() {
  eng::Object* prize = ScoreImage.get();
  eng::SetActive(prize, true);
  int won = DrawPrize();
  TopPrizeTotal += won;
  if (prize) {
    if (auto* label = Child(prize, 0))
      if (auto* text = label->GetComponent<eng::Text>()) text->text = "$" + std::to_string(won);
    eng::Tween::Cancel(*prize);
    prize->SetLocalScale({0.2f, 0.2f, 1});
    eng::Tween::Scale(*prize, {1, 1, 1}, 0.35f).SetEase(eng::Ease::easeOutBack);
  }
  PlayEffect(Prizesound);
  StoreManager::ADDCOINS(won);
  SetText(TopPrize, "$" + std::to_string(TopPrizeTotal));
  // The counter itself counts up while the coins fly; a round closed before then shows it.
  if (!object().activeInHierarchy()) {
    shownCoins_ = StoreManager::GET_COINS();
    SetText(Availablecoinstext, std::to_string(shownCoins_));
    if (Levelcompletehandler* page = Levelcompletehandler::Instance()) page->Checkavailablecoins();
  }
}

// Gives start, a sag point and target. The sag is the height to climb divided by d, held within 0
// and 1.5, so a target below the start gives none. With ChangeZ, from (0, 0) to (6, 12): d is 12,
// the sag is 1 and the middle point is (0.5, -1).
std::array<eng::Vec3, 3> Chestboxhandler::Path(eng::Vec3 start, eng::Vec3 target, bool ChangeZ) {
  if (ChangeZ) start.z = target.z = -1;
  float d = ChangeZ ? 12.f : 2.f;
  float c = std::clamp((target.y - start.y) / d, 0.f, 1.5f);
  eng::Vec3 mid{start.x + (target.x - start.x) / d, start.y - c, std::min(start.z, target.z)};
  return {start, mid, target};
}

eng::Routine Chestboxhandler::CoinBurst(eng::Vec3 at) {
  co_await eng::WaitSeconds{kBurstDelay};
  CoinsList.clear();
  eng::Object* ref = coinRef.get();
  eng::Object* goal = destinatioPoint.get();
  float longest = 0;
  if (ref && goal) {
    eng::Random& dice = eng::Random::Of(world());
    bool sound = StoredSwitches::GetSound();
    for (int k = 0; k < kCoinsPerBurst; ++k) {
      // Scatters the coins around the box in units: at a Unitsize of 200, x runs from about -200
      // to 150 pixels.
      eng::Vec3 offset{dice.Range(-1.0f, 0.75f), dice.Range(-0.75f, 1.0f), 0};
      eng::Object* coin = world().Instantiate(*ref, at + offset * Unitsize, eng::Quat{}, ref->parent());
      coin->SetActive(true);
      coin->SetLocalScale({1, 1, 1});
      CoinsList.emplace_back(coin);
      // Distances are measured in units, so the flight takes as long on any canvas scale.
      eng::Vec3 from = coin->position() * (1.f / Unitsize);
      eng::Vec3 to = goal->position() * (1.f / Unitsize);
      TimeToTravel = (to - from).Length() * 0.05f;
      // Comes to 0.25 s per unit: 800 pixels at a Unitsize of 200 are 4 units, so 1 s of flight.
      float seconds = TimeToTravel * 5;
      longest = std::max(longest, seconds);
      auto path = Path(from, to, true);
      float z = coin->position().z;
      eng::Handle<eng::Object> h(coin);
      float unit = Unitsize;
      eng::Tween::Value(*coin, 0, 1, seconds, [h, path, z, unit](float t) {
        if (!h) return;
        // Through the sag point on a smooth curve: a quadratic curve whose middle is point 1.
        float u = 1 - t;
        eng::Vec3 p = path[0] * (u * u) + path[1] * (2 * u * t) + path[2] * (t * t);
        // Scaled back to pixels. The z of the path is left unused and the coin keeps the depth it
        // was created with.
        h->SetPosition({p.x * unit, p.y * unit, z});
      }).SetEase(eng::Ease::linear).SetOnComplete([h] {
        // Landed: out of sight, its chime still to come.
        if (h)
          if (auto* image = h->GetComponent<eng::Image>()) image->SetEnabled(false);
      });
      if (sound)
        if (auto* source = coin->GetComponent<eng::AudioSource>()) {
          eng::Handle<eng::AudioSource> s(source);
          eng::Tween::Value(*coin, 0, 1, 0.01f, [](float) {})
              .SetDelay(k * 0.05f + 0.7f)
              .SetOnComplete([s] {
                if (s) s->PlayOneShot(s->clip);
              });
        }
    }
  }
  // Restarts the clean-up clock, or the timer of an earlier burst would remove these coins too
  // soon.
  CancelInvoke("AfterTweenEnd");
  Invoke("AfterTweenEnd", kCoinsLifetime);
  CountCoinsUp(std::max(0.5f, longest));
}

void Chestboxhandler::CountCoinsUp(float seconds) {
  int target = StoreManager::GET_COINS();
  if (!Availablecoinstext) return;
  eng::Object& label = Availablecoinstext->object();
  eng::Tween::Cancel(label);
  int from = shownCoins_;
  shownCoins_ = target;
  eng::Handle<eng::Text> text = Availablecoinstext;
  eng::Tween::Value(label, float(from), float(target), seconds, [text](float v) {
    if (text) text->text = std::to_string(int(std::lround(v)));
  }).SetOnComplete([text, target] {
    if (text) text->text = std::to_string(target);
  });
  label.SetLocalScale({1, 1, 1});
  eng::Tween::PunchScale(label, {0.15f, 0.15f, 0}, seconds);
}

void Chestboxhandler::AfterTweenEnd() {
  for (auto& coin : CoinsList)
    if (coin) world().Destroy(coin.get());
  CoinsList.clear();
}

void Chestboxhandler::Get3xkeysbuttonfunc() {
  Isvideowatched = false;
  if (!AdManager::instance) return;
  AdManager::ShowRewardVideoFor(*this, [this](bool rewarded) {
    // Only raises the flag; the refill itself happens in Frame.
    if (rewarded) Isvideowatched = true;
  });
}

void Chestboxhandler::Frame() {
  if (!Isvideowatched) return;
  Isvideowatched = false;
  // Must be stored before ResetBoxes, which reads the count to light the key icons and hides the
  // video offer.
  eng::prefs().SetInt(StoreManager::KEYS, kMaxKeys);
  ResetBoxes();
}

void Chestboxhandler::Close() {
  // Coins still in flight go with the round; their prizes are in the wallet already or will be
  // when their boxes' prizes are drawn.
  AfterTweenEnd();
  object().SetActive(false);
  if (Levelcompletehandler* page = Levelcompletehandler::Instance()) {
    page->Checkchestboxstatus();
    page->Checkavailablecoins();  // the page's own counter shows the chests' winnings too
  }
}

void Chestboxhandler::PlayEffect(const eng::AudioClip* clip) {
  if (!clip || !StoredSwitches::GetSound()) return;
  if (auto* source = GetComponent<eng::AudioSource>()) source->PlayOneShot(clip);
}
