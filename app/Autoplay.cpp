#include "app/Autoplay.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <thread>

#include "engine/ads/HouseAd.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/runtime/Runtime.h"
#include "engine/sdl/FullscreenVideo.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasSpace.h"
#include "engine/ui/Text.h"
#include "game/core/StoreManager.h"
#include "game/engagement/RatePopHandler.h"
#include "game/engagement/SharePopHandler.h"
#include "game/level/Levelshandler.h"
#include "game/rewards/Bossfighthandler.h"
#include "game/rewards/Chestboxhandler.h"
#include "game/remote/MenuAdPageHandler.h"
#include "game/session/AdManager.h"

namespace {

// The complete page opens 1.5 s after the stars; a page that has not come by then is not coming.
constexpr float kPageWait = 8.f;
// Pages slide in and their buttons grow; a button is pressed once it has stood still this long.
constexpr float kButtonSettle = 1.f;
constexpr int kReviewReadFrames = 60;
// The next level loads through the loading page (or after the boss-fight interlude).
constexpr float kLoadWait = 15.f;
// From the skip button's press to the end of its reward video: the adverts run a few seconds.
constexpr float kVideoWait = 30.f;
// The splash, the welcome page and the start-up timers come before the first level.
constexpr float kStartUpWait = 40.f;

template <class F>
void Walk(eng::Object& o, const F& visit) {
  visit(o);
  for (auto& child : o.children()) Walk(*child, visit);
}

// A box's coins land and its prize is paid within this long of the press.
constexpr float kChestSettle = 2.5f;

bool Showing(eng::Component* page) { return page && page->object().activeInHierarchy(); }

// A popup over the complete page comes 2 s after the page: a level that has one waits for it.
constexpr float kPopupWait = 4.f;
constexpr int kPopupEveryLevels = 5;

// The interactable button of an open page bound to one of `methods`, if one shows.
eng::Button* ButtonCalling(eng::World& world, const std::vector<std::string>& methods) {
  eng::Button* found = nullptr;
  for (auto& root : world.roots())
    Walk(*root, [&](eng::Object& o) {
      if (found || !o.activeInHierarchy()) return;
      for (auto* b : o.GetComponents<eng::Button>()) {
        if (!b->IsInteractable()) continue;
        for (const auto& binding : b->onClick.bindings)
          if (std::ranges::count(methods, binding.method)) found = b;
      }
    });
  return found;
}

eng::Button* NextLevelButton(eng::World& world) { return ButtonCalling(world, Autoplay::NextLevelMethods()); }

const std::vector<std::string>& AcceptMethods() {
  static const std::vector<std::string> accept = {Autoplay::kAcceptMethod};
  return accept;
}

// The welcome page's accept button, once the splash no longer covers it.
eng::Button* AcceptButton(eng::World& world) {
  if (eng::FullscreenVideo::Of(world).IsPlaying()) return nullptr;
  return ButtonCalling(world, AcceptMethods());
}

eng::Vec2 ScreenPoint(const eng::Button& b) {
  eng::ScreenRect r;
  if (auto* rect = b.object().GetComponent<eng::UIRect>())
    r = rect->CanvasRect();
  else if (auto* g = b.object().GetComponent<eng::Graphic>())
    r = g->CanvasRect();
  return eng::CanvasToScreen({r.x + r.w / 2, r.y + r.h / 2});
}

}  // namespace

const std::vector<std::string>& Autoplay::NextLevelMethods() {
  // After the last level the congratulations panel's play-again button is the way on.
  static const std::vector<std::string> names = {"Nextbuttonfunc", "Bossfightbuttonfunc", "ResetLevel"};
  return names;
}

const std::vector<std::string>& Autoplay::ChestMethods() {
  static const std::vector<std::string> names = {"OpenChestBox"};
  return names;
}

const std::vector<std::string>& Autoplay::ChestBoxMethods() {
  static const std::vector<std::string> names = {"Chestboxpressedfunc"};
  return names;
}

const std::vector<std::string>& Autoplay::ChestCloseMethods() {
  static const std::vector<std::string> names = {"Close"};
  return names;
}

const std::vector<std::string>& Autoplay::BossContinueMethods() {
  static const std::vector<std::string> names = {"Taptocontinuebuttonfunc"};
  return names;
}

void Autoplay::Tap(const std::vector<std::string>& methods) {
  tapMethods_ = &methods;
  tapFrames_ = 2;
}

void Autoplay::ChestRound(eng::Runtime& rt, float dt) {
  chestWait_ += dt;
  int keys = Chestboxhandler::Keys();
  if (keys > 0) {
    if (chestWait_ >= kButtonSettle && ButtonCalling(rt.world(), ChestBoxMethods())) {
      Tap(ChestBoxMethods());
      ++chestBoxes_;
      chestWait_ = 0;
    }
    return;
  }
  if (chestWait_ < kChestSettle) return;
  int wallet = StoreManager::GET_COINS();
  std::string shown;
  if (Chestboxhandler* round = Chestboxhandler::Instance())
    for (auto& box : round->AllBoxes) {
      if (!box || box->children().size() < 2) continue;
      eng::Object& prize = *box->children()[1];
      if (!prize.activeSelf() || prize.children().empty()) continue;
      if (auto* text = prize.children()[0]->GetComponent<eng::Text>()) shown += " " + text->text;
    }
  out_ << "autoplay: chest round after level " << levels_[at_].number << ": " << chestBoxes_
       << " boxes showed" << shown << " and paid " << wallet - walletBefore_ << " coins (wallet "
       << walletBefore_ << " -> " << wallet << ")" << std::endl;
  Tap(ChestCloseMethods());
  chestDone_ = true;
  waited_ = 0;  // the page is back: its next-level button comes as after the stars
}

const std::vector<std::string>& Autoplay::SkipMethods() {
  static const std::vector<std::string> names = {"Skiplevel"};
  return names;
}

const std::vector<std::string>& Autoplay::PopupContinueMethods() {
  static const std::vector<std::string> names = {"ShowLevelComplete"};
  return names;
}

Autoplay::Autoplay(std::vector<Level> levels, std::ostream& out, levelcheck::Source source,
                   levelcheck::Settle settle)
    : levels_(std::move(levels)), out_(out), source_(std::move(source)), settle_(settle) {}

Autoplay::~Autoplay() = default;

void Autoplay::Begin(eng::Runtime& rt) {
  if (levels_.empty()) return;
  const auto& build = rt.scenes().buildList();
  if (!source_.json.empty() || build.empty() || build.front() == source_.scene) {
    Start(rt, 0, true);
    return;
  }
  // The start-up scene loads the level scene at the stored level.
  StoreManager::SetTotallevelsunlocked(levels_[0].number);
  rt.LoadScene(build.front());
  phase_ = Phase::StartingUp;
  waited_ = seen_ = 0;
  tapFrames_ = 0;
}

void Autoplay::StartingUp(eng::Runtime& rt, float dt) {
  waited_ += dt;
  if (Levelshandler::Obj) {
    Start(rt, 0, false);
    return;
  }
  if (!accepted_) {
    seen_ = AcceptButton(rt.world()) ? seen_ + dt : 0;
    if (seen_ >= kButtonSettle && tapFrames_ == 0) {
      tapFrames_ = 2;
      tapMethods_ = &AcceptMethods();
      accepted_ = true;
    }
  }
  if (waited_ >= kStartUpWait) {
    out_ << "autoplay: the start-up scene did not lead to the level scene" << std::endl;
    ++stuck_;
    phase_ = Phase::Done;
  }
}

void Autoplay::Start(eng::Runtime& rt, size_t index, bool load) {
  at_ = index;
  const Level& level = levels_[index];
  if (load) {
    StoreManager::SetTotallevelsunlocked(level.number);
    levelcheck::LoadScene(rt, source_);
  }
  scene_ = Levelshandler::Obj.get();
  player_ = std::make_unique<levelcheck::LevelPlayer>(rt, level.plan, settle_);
  phase_ = Phase::Playing;
  if (level.byVideo) {
    player_.reset();
    phase_ = Phase::SkipPressing;
    waited_ = seen_ = 0;
    return;
  }
  if (level.plan.empty() && !level.why.empty()) {
    out_ << "level " << level.number << ": lost (" << level.why << ")" << std::endl;
    ++lost_;
    player_.reset();
    GoOn(rt);
  }
}

void Autoplay::BeforeFrame(eng::Runtime& rt) {
  if (phase_ == Phase::Playing && player_) player_->BeforeFrame();
  if (tapFrames_ > 0 && (tapMethods_ || tapButton_)) {
    // The press, then the release a frame later, where the button is.
    eng::Input* input = rt.world().Get<eng::Input>();
    eng::Button* button = tapButton_ ? tapButton_ : ButtonCalling(rt.world(), *tapMethods_);
    if (input && button) {
      eng::Vec2 at = ScreenPoint(*button);
      if (tapFrames_ == 2)
        input->FeedPointerDown(at, true);
      else
        input->FeedPointerUp(at);
    } else if (input && tapFrames_ == 1) {
      input->FeedPointerUp(input->pointer());
    }
    --tapFrames_;
    if (tapFrames_ == 0) tapButton_ = nullptr;
  }
}

bool Autoplay::EngagementPopupUp() {
  if (auto* review = dynamic_cast<eng::StoreReviewModel*>(eng::services().review); review && review->HasPending())
    review->Answer(false, eng::kReviewCancelled);
  // The store's dialog comes up a frame after its request; a player reads it for a second and
  // answers "Not now".
  bool reviewing = false;
  if (auto* store = dynamic_cast<eng::DesktopStoreReview*>(eng::services().review)) {
    reviewFrames_ = store->DialogShowing() ? reviewFrames_ + 1 : 0;
    if (reviewFrames_ > kReviewReadFrames) store->NotNow();
    reviewing = store->Busy();
  }
  AdManager* ads = AdManager::instance.get();
  if (!ads) return reviewing;
  bool up = reviewing || ads->IsInvoking(AdManager::kShowRatePopUp) || ads->IsInvoking(AdManager::kShowSharePopUp);
  eng::Object* close = nullptr;
  if (RatePopHandler* rate = RatePopHandler::instance.get(); rate && rate->IsShown()) close = rate->CloseBtn.get();
  if (SharePopHandler* share = SharePopHandler::instance.get(); share && share->IsShown()) close = share->CloseBtn.get();
  if (!close) return up;
  // Once it has grown in, as a player would wait for it.
  eng::Button* button = close->GetComponent<eng::Button>();
  if (button && tapFrames_ == 0 && close->localScale().x >= 0.99f && button->IsInteractable()) {
    tapButton_ = button;
    tapMethods_ = nullptr;
    tapFrames_ = 2;
  }
  return true;
}

bool Autoplay::AfterFrame(eng::Runtime& rt) {
  float dt = rt.time().unscaledDeltaTime;
  switch (phase_) {
    case Phase::Done: return false;
    case Phase::StartingUp:
      StartingUp(rt, dt);
      break;
    case Phase::Playing:
      if (!player_) return phase_ != Phase::Done;
      player_->AfterFrame();
      if (player_->finished()) LevelOver(rt, player_->outcome() == levelcheck::Outcome::Won);
      break;
    case Phase::AwaitingPage: {
      waited_ += dt;
      if (tapFrames_ > 0) break;
      // The cross-promotion popup over the page: closed as the player would, once it is up. It
      // can come up over the new-hero reveal too, whose buttons it then covers, so it goes first.
      if (AdManager* ads = AdManager::instance.get(); ads && ads->IsMenuadloaded) {
        MenuAdPageHandler* menuAd = MenuAdPageHandler::instance.get();
        menuAdWait_ = menuAd && menuAd->object().activeInHierarchy() ? menuAdWait_ + dt : 0;
        if (menuAdWait_ >= kButtonSettle) {
          menuAd->Close();
          menuAdWait_ = 0;
        }
        break;
      }
      // So can the chest round, when the level that brings a new hero also brings the third key.
      if (Showing(Chestboxhandler::Instance())) {
        ChestRound(rt, dt);
        break;
      }
      if (ButtonCalling(rt.world(), PopupContinueMethods())) {
        popupWait_ += dt;
        if (popupWait_ >= kButtonSettle) {
          if (!popupSeen_)
            out_ << "autoplay: new hero revealed after level " << levels_[at_].number << std::endl;
          popupSeen_ = true;
          tapMethods_ = &PopupContinueMethods();
          tapFrames_ = 2;
          popupWait_ = 0;
        }
        break;
      }
      popupWait_ = 0;
      if (!chestDone_ && ButtonCalling(rt.world(), ChestMethods())) {
        chestWait_ += dt;
        if (chestWait_ >= kButtonSettle) {
          walletBefore_ = StoreManager::GET_COINS();
          chestBoxes_ = 0;
          chestWait_ = 0;
          Tap(ChestMethods());
        }
        break;
      }
      bool popupDue = levels_[at_].number % kPopupEveryLevels == 0 && !popupSeen_ && waited_ < kPopupWait;
      seen_ = NextLevelButton(rt.world()) ? seen_ + dt : 0;
      if (seen_ >= kButtonSettle && !popupDue) {
        phase_ = Phase::AwaitingLoad;
        tapMethods_ = &NextLevelMethods();
        tapFrames_ = 2;
        waited_ = chestWait_ = 0;
      } else if (waited_ >= kPageWait) {
        // No complete page in this scene: go on as its next-level button would.
        if (!warnedNoPage_)
          out_ << "autoplay: no next-level button showed after level " << levels_[at_].number
               << "; going on without it" << std::endl;
        warnedNoPage_ = true;
        StoreManager::SetTotallevelsunlocked(levels_[at_].number + 1);
        GoOn(rt);
      }
      break;
    }
    case Phase::AwaitingLoad: {
      waited_ += dt;
      if (Showing(Bossfighthandler::Instance()) && !bossTapped_ && tapFrames_ == 0) {
        // The card goes on by itself at 2 s; a player taps through it a little sooner.
        chestWait_ += dt;
        if (chestWait_ >= kButtonSettle) {
          out_ << "autoplay: boss fight after level " << levels_[at_].number << std::endl;
          Tap(BossContinueMethods());
          bossTapped_ = true;
        }
        break;
      }
      bool reloaded = Levelshandler::Obj && Levelshandler::Obj.get() != scene_;
      // The last level is left through the congratulations panel, which starts again at level 1.
      int after = StoreManager::Totallevelsunlocked();
      bool stored = after == levels_[at_].number + 1 || (after == 1 && levels_[at_].number > 1);
      if (at_ + 1 >= levels_.size() && stored) {
        phase_ = Phase::Done;
      } else if (reloaded && at_ + 1 < levels_.size() && Levelshandler::Levelnumber == levels_[at_ + 1].number) {
        if (tapFrames_ > 0 || EngagementPopupUp()) break;
        Start(rt, at_ + 1, false);
      } else if (reloaded || waited_ >= kLoadWait) {
        if (!stored) {
          out_ << "autoplay: the next-level button of level " << levels_[at_].number << " did not lead to level "
               << levels_[at_].number + 1 << std::endl;
          ++stuck_;
        }
        GoOn(rt);
      }
      break;
    }
    case Phase::SkipPressing:
    case Phase::SkipWatching:
      Skipping(rt, dt);
      break;
  }
  return phase_ != Phase::Done;
}

// The skip button once it stands still, then its advert, closed as soon as it has played to its
// end; the skip page then loads the next level as after a win.
void Autoplay::Skipping(eng::Runtime& rt, float dt) {
  const Level& level = levels_[at_];
  waited_ += dt;
  if (phase_ == Phase::SkipPressing) {
    seen_ = ButtonCalling(rt.world(), SkipMethods()) ? seen_ + dt : 0;
    if (seen_ >= kButtonSettle) {
      phase_ = Phase::SkipWatching;
      tapFrames_ = 2;
      tapMethods_ = &SkipMethods();
      waited_ = 0;
    } else if (waited_ >= kPageWait) {
      out_ << "level " << level.number << ": lost (no skip button showed)" << std::endl;
      ++lost_;
      GoOn(rt);
    }
    return;
  }
  eng::HouseAdScreen* advert = eng::HouseAdScreen::Current();
  if (advert && advert->IsShowing() && advert->HasEnded()) {
    advert->Close();
    out_ << "level " << level.number << ": skipped by video" << std::endl;
    phase_ = Phase::AwaitingLoad;
    waited_ = 0;
  } else if (waited_ >= kVideoWait) {
    out_ << "level " << level.number << ": lost (no reward video played to its end)" << std::endl;
    ++lost_;
    if (advert) advert->Close();
    GoOn(rt);
  }
}

void Autoplay::LevelOver(eng::Runtime& rt, bool won) {
  const Level& level = levels_[at_];
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.1f", player_->seconds());
  if (won) {
    out_ << "level " << level.number << ": won in " << seconds << " s" << std::endl;
    ++won_;
    phase_ = Phase::AwaitingPage;
    waited_ = seen_ = popupWait_ = chestWait_ = 0;
    popupSeen_ = chestDone_ = bossTapped_ = false;
    return;
  }
  ++lost_;
  std::string cause = player_->outcome() == levelcheck::Outcome::Lost ? player_->cause()
                      : !player_->error().empty()                     ? player_->error()
                                                                      : "stood still";
  out_ << "level " << level.number << ": lost (" << cause << ")" << std::endl;
  GoOn(rt);
}

// The next level of the range, loaded here (the stored level is set to it on the way).
void Autoplay::GoOn(eng::Runtime& rt) {
  player_.reset();
  if (at_ + 1 >= levels_.size()) {
    phase_ = Phase::Done;
    return;
  }
  Start(rt, at_ + 1, true);
}

int RunAutoplay(const Options& options, std::ostream& out, std::ostream& err) {
  levelcheck::CheckSettings settings;
  settings.jobs = int(std::max(1u, std::thread::hardware_concurrency()));
  levelcheck::LevelChecker checker({}, settings);
  std::string error;
  int count = checker.CountLevels(error);
  if (!error.empty()) {
    err << "pin-escape: autoplay: " << error << "\n";
    return 1;
  }
  int first = options.firstLevel > 0 ? options.firstLevel : 1;
  int last = options.lastLevel > 0 ? options.lastLevel : count;
  if (std::string outside = CheckLevelRange(options, count); !outside.empty()) {
    err << "pin-escape: autoplay: " << outside << "\n";
    return 2;
  }
  std::vector<int> numbers;
  for (int n = first; n <= last; ++n) numbers.push_back(n);
  std::vector<levelcheck::LevelReport> reports;
  try {
    reports = checker.Check(numbers);
  } catch (const levelcheck::WorkerError& e) {
    err << "pin-escape: autoplay: " << e.what() << "\n";
    return 1;
  }
  std::vector<Autoplay::Level> levels;
  for (const levelcheck::LevelReport& r : reports) {
    Autoplay::Level level{r.level, r.shortestWin, {}};
    level.byVideo = std::ranges::count(options.skipByVideo, r.level) > 0;
    if (!r.solvable() && !level.byVideo) level.why = r.error.empty() ? "no winning sequence" : r.error;
    levels.push_back(std::move(level));
  }
  Autoplay autoplay(std::move(levels), out);
  int status = RunGame(options, &autoplay);
  return status != 0 ? status : autoplay.Status();
}
