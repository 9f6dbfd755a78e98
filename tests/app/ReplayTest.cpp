/*
 * Records short headless runs of the game to text files and plays them back, checking that the
 * same inputs lead to the same end. The first tests work on the recording format alone, through
 * the parser and then a write and read of one file. The later ones go through RunGame with its
 * output captured: a hook plays a plan found by simulation, the run leaves a recording, and a
 * second run without a hook replays it. Each test keeps its files in a temporary folder that is
 * deleted when the test ends.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/Desktop.h"
#include "app/Options.h"
#include "app/Replay.h"
#include "engine/input/InputRecording.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/Runtime.h"
#include "game/core/StoreManager.h"
#include "game/session/AdManager.h"
#include "tools/levelcheck/LevelChecker.h"
#include "tools/levelcheck/LevelPlayer.h"

namespace {

namespace fs = std::filesystem;

class Folder {
 public:
  // mkdtemp writes the generated name over the six X characters, so it needs the string's own
  // writable buffer and not a constant.
  Folder() {
    std::string pattern = (fs::temp_directory_path() / "pe-replay-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~Folder() { fs::remove_all(path_); }
  fs::path operator/(const std::string& name) const { return path_ / name; }

 private:
  fs::path path_;
};

// Returns the whole file as one string; a file that cannot be opened gives an empty string, not an
// error.
std::string Slurp(const fs::path& file) {
  std::ifstream in(file);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(InputRecording, ADamagedFileIsRefusedNamingTheLine) {
  const std::string head = "pin-escape replay 1\nlevel 3\ncharacter 1\nseed 7\n";
  struct Case {
    std::string text;
    std::string error;  // after "replay r.txt "
  };
  for (const Case& c : std::vector<Case>{
           {"", "is empty (it starts with \"pin-escape replay 1\")"},
           {"# a note\nhello\n", "line 2: not a replay (it starts with \"pin-escape replay 1\")"},
           {head + "12 down 270 480\n11 up 270 480\n", "line 6: frame 11 comes after frame 12"},
           {head + "seed\n", "line 5: \"seed\" has no value"},
           {head + "12x down 1 2\n", "line 5: \"12x\" is not a frame number"},
           {head + "0 down 1 2\n", "line 5: \"0\" is not a frame number"},
           {head + "12\n", "line 5: frame 12 has no event"},
           {head + "12 down 270\n", "line 5: down needs the pointer's x and y, like \"12 down 270 480\""},
           {head + "12 move 270 nan\n", "line 5: \"270 nan\" is not a pointer position"},
           {head + "12 key-down Hyper\n", "line 5: \"Hyper\" is not a key name"},
           {head + "12 jump\n", "line 5: \"jump\" is not an event (down, move, up, key-down, key-up or view)"},
           {head + "12 view 0 960\n", "line 5: view needs a width and a height in pixels, like \"1 view 540 960\""},
           {head + "12 up 1 2\nlevel 4\n", "line 6: \"level\" comes after the events; facts about the start go first"},
           {head + "12 up 1 2\nend 10 won 0 0\n", "line 6: the end comes before the last event"},
           {head + "end 20 won 0 0\n13 up 1 2\n", "line 6: nothing may follow the end line"},
       }) {
    std::string error;
    EXPECT_FALSE(eng::InputRecording::Parse(c.text, "r.txt", error)) << c.text;
    EXPECT_EQ(error, "replay r.txt " + c.error) << c.text;
  }
}

// What the recorder writes reads back as the same events, to the last bit of every position.
TEST(InputRecording, WhatIsRecordedReadsBackExactly) {
  Folder dir;
  {
    // The inner block destroys the recorder before the file is read back, so nothing is still
    // waiting to be written.
    eng::InputRecorder rec(dir / "r.txt");
    ASSERT_TRUE(rec.ok());
    rec.Fact("level", "2");
    rec.SetFrame(1);
    rec.View(540, 960);
    rec.View(540, 960);  // unchanged: not written again
    rec.SetFrame(4);
    // A float needs up to nine significant digits to survive a trip through text, and this
    // position uses all nine.
    rec.Fed({eng::FedInput::Kind::Down, {270.123457f, 0.1f}, eng::Key::None, true});
    rec.SetFrame(5);
    // Written with six fixed decimals, 1e-7 would come back as 0. The move, the up and the
    // key-down share frame 5, so their order in the file matters as well.
    rec.Fed({eng::FedInput::Kind::Move, {1e-7f, 959.999f}});
    rec.Fed({eng::FedInput::Kind::Up, {3.f, 4.f}});
    rec.Fed({eng::FedInput::Kind::KeyDown, {}, eng::Key::Escape});
    rec.SetFrame(9);
    rec.Fed({eng::FedInput::Kind::KeyUp, {}, eng::Key::Digit7});
    rec.End("won 1.5 -2");
  }
  std::string error;
  auto r = eng::InputRecording::Read(dir / "r.txt", error);
  ASSERT_TRUE(r) << error;
  EXPECT_EQ(r->Fact("level"), "2");
  // End is given only the result; the recorder puts the current frame, 9, in front of it.
  EXPECT_EQ(r->Fact("end"), "9 won 1.5 -2");
  // One view, down, move, up, key-down and key-up make six; a second view line would make seven.
  // This stops the test on a wrong count because the lines below index the events.
  ASSERT_EQ(r->events.size(), 6u) << Slurp(dir / "r.txt");
  EXPECT_TRUE(r->events[0].view);
  EXPECT_EQ(r->events[0].width, 540);
  const auto& down = r->events[1];
  EXPECT_EQ(down.frame, 4);
  // The comparison is exact on purpose: a tolerance would hide digits lost in writing.
  EXPECT_EQ(down.input.at.x, 270.123457f);
  EXPECT_EQ(down.input.at.y, 0.1f);
  EXPECT_TRUE(down.input.touch);
  EXPECT_EQ(r->events[2].input.at.x, 1e-7f);
  EXPECT_EQ(r->events[2].input.at.y, 959.999f);
  EXPECT_EQ(r->events[3].input.kind, eng::FedInput::Kind::Up);
  EXPECT_EQ(r->events[4].input.key, eng::Key::Escape);
  EXPECT_EQ(r->events[5].input.key, eng::Key::Digit7);
  EXPECT_EQ(r->events[5].frame, 9);
}

// Plays a plan of the level checker's in the level scene through the pointer, as a finger
// would, and ends the run a little after the level is decided.
class PlayPlan : public FrameHook {
 public:
  explicit PlayPlan(std::vector<int> plan) : plan_(std::move(plan)) {}
  // The player is created only here, after the scene is loaded, so the frame methods and outcome()
  // must not be called before Begin.
  void Begin(eng::Runtime& rt) override {
    rt.LoadScene("Game");
    player_ = std::make_unique<levelcheck::LevelPlayer>(rt, plan_);
  }
  void BeforeFrame(eng::Runtime&) override { player_->BeforeFrame(); }
  bool AfterFrame(eng::Runtime&) override {
    player_->AfterFrame();
    // While the level is undecided the left side is true and after_ stays 0. From the first
    // finished frame each call counts, so nineteen calls return true and the twentieth returns
    // false.
    return !player_->finished() || ++after_ < 20;
  }
  // A lost level is still status 0; the test learns the result from outcome().
  int Status() const override { return 0; }
  levelcheck::Outcome outcome() const { return player_->outcome(); }

 private:
  std::vector<int> plan_;
  std::unique_ptr<levelcheck::LevelPlayer> player_;
  int after_ = 0;
};

// A plan of one or two moves on `level` that ends as `wanted`.
std::vector<int> PlanThatEnds(int level, levelcheck::Outcome wanted) {
  // An empty plan is simulated just to learn how many pieces the level has.
  const int pieces = int(levelcheck::Simulate({}, level, {}, {}).pieces.size());
  std::vector<std::vector<int>> plans;
  for (int i = 0; i < pieces; ++i) plans.push_back({i});
  // Single moves are queued before pairs, so a one-move plan is preferred. With two pieces the
  // candidates are {0}, {1}, {0, 1} and {1, 0}; moving the same piece twice is not tried.
  for (int i = 0; i < pieces; ++i)
    for (int j = 0; j < pieces; ++j)
      if (i != j) plans.push_back({i, j});
  for (const auto& plan : plans)
    if (levelcheck::Simulate({}, level, plan, {}).outcome == wanted) return plan;
  // Empty means that no candidate ended as wanted. It can't be mistaken for a result, since the
  // empty plan is not among the candidates.
  return {};
}

struct Ran {
  int status;
  std::string out, err;
};

// The run has to finish before the captured text is fetched. Fetching also ends each capture,
// which lets the next call start a new one.
Ran RunCaptured(const Options& options, FrameHook* hook = nullptr) {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  int status = RunGame(options, hook);
  return {status, testing::internal::GetCapturedStdout(), testing::internal::GetCapturedStderr()};
}

// A recorded win and a recorded loss play again to the same end: the same result, the hero
// where he stood, in the same frame; a recording whose end is changed is caught.
TEST(Replay, ARecordedWinAndLossReplayToTheSameEnd) {
  const int level = 3;  // the gate pin wins it; the other pin first lets the lava in
  for (levelcheck::Outcome wanted : {levelcheck::Outcome::Won, levelcheck::Outcome::Lost}) {
    const char* how = wanted == levelcheck::Outcome::Won ? "won" : "lost";
    SCOPED_TRACE(how);
    std::vector<int> plan = PlanThatEnds(level, wanted);
    ASSERT_FALSE(plan.empty()) << "level " << level << " has no short plan that ends " << how;
    Folder dir;
    Options record;
    record.headless = true;
    record.level = level;
    record.record = (dir / "run.txt").string();
    PlayPlan hook(plan);
    Ran recorded = RunCaptured(record, &hook);
    ASSERT_EQ(recorded.status, 0) << recorded.err;
    ASSERT_EQ(hook.outcome(), wanted);
    std::string file = Slurp(dir / "run.txt");
    // The last line: "end FRAME RESULT X Y".
    size_t at = file.rfind("\nend ");
    // The leading newline makes the match start a line. Skipping five characters from it passes
    // "\nend ", so "\nend 214 won 1.5 -2" leaves "214 won 1.5 -2" to split.
    ASSERT_NE(at, std::string::npos) << file;
    std::istringstream endLine(file.substr(at + 5));
    std::string endFrame, result, x, y;
    endLine >> endFrame >> result >> x >> y;
    EXPECT_EQ(result, how) << file;
    // The words are read in order, so a missing one leaves y empty and this single check covers
    // all four.
    ASSERT_FALSE(y.empty()) << file;
    // The position stays as text, so the replay's report can be compared character for character
    // without rounding.
    const std::string recordedEnd = result + " " + x + " " + y;
    EXPECT_NE(file.find(" down "), std::string::npos) << file;
    EXPECT_NE(file.find("\nseed "), std::string::npos) << file;

    // No level is set here; the replay takes its starting facts from the recording.
    Options replay;
    replay.headless = true;
    replay.replay = record.record;
    Ran again = RunCaptured(replay);
    EXPECT_EQ(again.status, 0) << again.out << again.err;
    EXPECT_EQ(again.out, "replay: frame " + endFrame + ": " + recordedEnd + ", as recorded\n") << file;

    // The same inputs against a changed end: the replay says so and fails.
    std::string other = wanted == levelcheck::Outcome::Won ? "lost" : "won";
    // Everything before the end line is kept, so only the result word differs. The unnamed stream
    // closes at the end of the statement, before the file is replayed.
    std::ofstream(dir / "changed.txt") << file.substr(0, at) << "\nend " << endFrame << " " << other << " " << x << " " << y
                                       << "\n";
    replay.replay = (dir / "changed.txt").string();
    Ran changed = RunCaptured(replay);
    // A replay that runs but ends differently gives 1, while a file that can't be used gives 2 in
    // the next test.
    EXPECT_EQ(changed.status, 1);
    EXPECT_NE(changed.out.find("but the recording ended " + other), std::string::npos) << changed.out;
  }
}

TEST(Replay, ADamagedReplayStopsTheRunNamingTheLine) {
  Folder dir;
  // The fifth line has an x but no y. The expected message builds its example from that line's own
  // frame, 40.
  std::ofstream(dir / "bad.txt") << "pin-escape replay 1\nlevel 1\ncharacter -1\nseed 5\n40 down 10\n";
  Options replay;
  replay.headless = true;
  replay.replay = (dir / "bad.txt").string();
  Ran ran = RunCaptured(replay);
  EXPECT_EQ(ran.status, 2);
  EXPECT_EQ(ran.err, "pin-escape: replay " + replay.replay +
                         " line 5: down needs the pointer's x and y, like \"40 down 270 480\"\n");
  // Each line here is well formed, so the complaint is about the file as a whole and carries no
  // line number.
  std::ofstream(dir / "noseed.txt") << "pin-escape replay 1\nlevel 1\ncharacter -1\n";
  replay.replay = (dir / "noseed.txt").string();
  ran = RunCaptured(replay);
  EXPECT_EQ(ran.status, 2);
  EXPECT_EQ(ran.err, "pin-escape: replay " + replay.replay + ": it has no \"seed\" line (like \"seed 2718281828\")\n");
}

// Without --level a recording plays the player's saved level, and only once the welcome page's
// terms have been accepted: it never walks past them.
TEST(Replay, ARecordingWithoutALevelPlaysTheSavedOneOnceTheTermsAreAccepted) {
  Folder dir;
  Options record;
  record.headless = true;
  // No hook ends these runs, so the frame limit does.
  record.frames = 3;
  record.dataDir = (dir / "data").string();
  record.record = (dir / "run.txt").string();
  fs::create_directories(record.dataDir);
  // The data folder is new and empty, so there is no acceptance in it yet and the run must stop
  // with an error.
  Ran refused = RunCaptured(record);
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, "pin-escape: --record plays your saved level: start the game once and accept its terms first\n");
  {
    // StoreManager is given no store, so ScopedPrefs puts this one in place for the call. The
    // block closes the store before the next run opens the same folder; using_ is destroyed first,
    // while progress still exists.
    auto progress = eng::Prefs::Open(record.dataDir);
    progress->SetString(AdManager::kIsGotWelcomeGift, "true");
    eng::ScopedPrefs using_(*progress);
    StoreManager::SetTotallevelsunlocked(4);
  }
  Ran recorded = RunCaptured(record);
  EXPECT_EQ(recorded.status, 0) << recorded.err;
  // The newlines on both sides keep a line such as "level 40" from matching.
  EXPECT_NE(Slurp(dir / "run.txt").find("\nlevel 4\n"), std::string::npos) << Slurp(dir / "run.txt");
}

}  // namespace
