#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "app/Desktop.h"
#include "app/Options.h"
#include "tools/levelcheck/LevelChecker.h"

namespace eng {
class Button;
class Object;
}

// Plays levels one after another by the level checker's shortest solutions, through the same
// pointer events a player's finger makes, and leaves each won level through the complete
// page's next-level button as a player would, through the chest round when its button shows
// and the boss-fight card when one comes. A level marked to go by video is skipped through
// the HUD's skip button instead, its reward video closed at its end. One line per level:
// "level N: won in T s", "level N: skipped by video" or "level N: lost (cause)". The game's own
// levels are reached as a player reaches them: through the start-up scene, accepting its welcome
// page on a first run.
class Autoplay : public FrameHook {
 public:
  struct Level {
    int number = 0;
    std::vector<int> plan;  // the checker's shortest win; empty with `why` when there is none
    std::string why;
    bool byVideo = false;   // skipped with the HUD's skip button and its reward video instead
  };

  Autoplay(std::vector<Level> levels, std::ostream& out, levelcheck::Source source = {},
           levelcheck::Settle settle = {});
  ~Autoplay() override;

  void Begin(eng::Runtime& rt) override;
  void BeforeFrame(eng::Runtime& rt) override;
  bool AfterFrame(eng::Runtime& rt) override;
  // 0 when every level was won and left for the next one.
  int Status() const override { return lost_ == 0 && stuck_ == 0 ? 0 : 1; }

  int won() const { return won_; }
  int lost() const { return lost_; }

  // Names of the methods a complete page's buttons call to go on to the next level.
  static const std::vector<std::string>& NextLevelMethods();
  // Names of the methods the HUD's skip button calls.
  static const std::vector<std::string>& SkipMethods();
  static inline const std::string kAcceptMethod = "Acceptbuttonclicked";
  // Names of the methods of popups that open over the complete page and are left by going on
  // (the new-character reveal of every fifth level).
  static const std::vector<std::string>& PopupContinueMethods();
  // The complete page's chest button, the round's boxes and its close button, and the boss
  // card's tap area.
  static const std::vector<std::string>& ChestMethods();
  static const std::vector<std::string>& ChestBoxMethods();
  static const std::vector<std::string>& ChestCloseMethods();
  static const std::vector<std::string>& BossContinueMethods();

 private:
  enum class Phase { StartingUp, Playing, AwaitingPage, AwaitingLoad, SkipPressing, SkipWatching, Done };

  void Start(eng::Runtime& rt, size_t index, bool load);
  void LevelOver(eng::Runtime& rt, bool won);
  void GoOn(eng::Runtime& rt);
  void Skipping(eng::Runtime& rt, float dt);
  void StartingUp(eng::Runtime& rt, float dt);
  // Plays an open chest round: a box per key, then close once the coins have landed.
  void ChestRound(eng::Runtime& rt, float dt);
  void Tap(const std::vector<std::string>& methods);

  std::vector<Level> levels_;
  std::ostream& out_;
  levelcheck::Source source_;
  levelcheck::Settle settle_;
  size_t at_ = 0;
  Phase phase_ = Phase::Done;
  std::unique_ptr<levelcheck::LevelPlayer> player_;
  float waited_ = 0, seen_ = 0, popupWait_ = 0, menuAdWait_ = 0;
  int tapFrames_ = 0;
  int reviewFrames_ = 0;  // frames the store's review dialog has been up
  const std::vector<std::string>* tapMethods_ = nullptr;  // what the tap under way presses
  eng::Button* tapButton_ = nullptr;  // or the one button it presses
  // A rate or share popup due or up after the next-level button: true while it holds the next
  // level back; its close button is pressed, and the store's review dialog answered "not now".
  bool EngagementPopupUp();
  bool popupSeen_ = false;  // a popup over this level's complete page came and was left
  const void* scene_ = nullptr;  // the level handler of the scene being played
  int won_ = 0, lost_ = 0, stuck_ = 0;
  bool warnedNoPage_ = false;
  bool accepted_ = false;
  float chestWait_ = 0;
  bool chestDone_ = false, bossTapped_ = false;
  int chestBoxes_ = 0, walletBefore_ = 0;
};

// Finds the shortest solutions of the levels of `--levels A-B` (all by default) with the level
// checker, then runs the game, in the window or headless, playing them.
int RunAutoplay(const Options& options, std::ostream& out, std::ostream& err);
