/*
 * Runs the loading page inside a real Runtime: a small scene holds the page, its bar and label,
 * and two buttons that open it and start the load. A test sets the static scene name, presses a
 * button or calls the page directly, then steps frames and reads what the bar, the label and the
 * active scene have become. The name outlives each runtime, so the fixture clears it on both sides
 * of a test.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/LoadingPage.h"

namespace {

namespace fs = std::filesystem;

// A content folder holding one scene to go to, so a load runs through every stage. One folder per
// test process: ctest runs the cases side by side, and a file rewritten under a reader would fail
// its load.
fs::path ContentWithNextScene() {
  // The process id in the folder name is what keeps parallel test processes apart.
  fs::path root = fs::path(::testing::TempDir()) / ("loading_page_content_" + std::to_string(getpid()));
  fs::create_directories(root / "scenes");
  std::ofstream(root / "scenes" / "Next.json") << R"({"objects": [{"name": "Arrived"}]})";
  return root;
}

// A level scene's loading page with its bar and label, and the next-level and retry buttons
// that both load a scene the way every caller does.
class LoadingPageScene : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadingPage::Levelname.clear();
    // Each button calls Open and then Gotolevel, in the order listed, so the page is already
    // visible when the load starts.
    rt.LoadSceneJson(R"({"objects": [
      {"name": "Loading", "components": [{"type": "LoadingPage",
         "_ProgressBarSlider": {"ref": "Loading/Bar"}, "_Loadingnumbertext": {"ref": "Loading/Label"}}],
       "children": [
         {"name": "Bar", "components": [{"type": "Image", "fillMethod": "Horizontal"}]},
         {"name": "Label", "components": [{"type": "Text"}]}]},
      {"name": "Next", "components": [{"type": "Button", "onClick": [
         {"target": {"ref": "Loading"}, "component": "LoadingPage", "method": "Open"},
         {"target": {"ref": "Loading"}, "component": "LoadingPage", "method": "Gotolevel"}]}]},
      {"name": "Retry", "components": [{"type": "Button", "onClick": [
         {"target": {"ref": "Loading"}, "component": "LoadingPage", "method": "Open"},
         {"target": {"ref": "Loading"}, "component": "LoadingPage", "method": "Gotolevel"}]}]}]})");
    // Counts only arrivals of Next, so loading the fixture's own scene or failing to load another
    // leaves the count at 0.
    rt.scenes().OnSceneLoaded([this](const std::string& scene) {
      if (scene == "Next") ++loads;
    });
    // One frame passes before each test body, which therefore starts with the page already created
    // and hidden.
    rt.Step();
  }
  void TearDown() override { LoadingPage::Levelname.clear(); }

  void Press(const char* button) { rt.Get<eng::Button>(button).Click(); }
  bool PageOpen() { return rt.Get("Loading").activeSelf(); }
  float Bar() { return rt.Get<eng::Image>("Loading/Bar").fillAmount(); }
  std::string Label() { return rt.Get<eng::Text>("Loading/Label").text; }

  // Built with the fixture, before SetUp, so the content folder and its scene file exist by the
  // time anything is loaded.
  eng::Runtime rt{{ContentWithNextScene()}};
  int loads = 0;
};

TEST(LoadingPageBar, FillIsProgressPlusATenthUpToFullAndTheCaptionItsPercentage) {
  struct Case {
    float progress;
    float fill;
    const char* caption;
  };
  // The fill is progress plus 0.1, held at 1: 0.45 gives 0.55 and 55 %, while both 0.9 and 1 give
  // a full bar.
  for (Case c : {Case{0, 0.1f, "Loading 10 %"}, Case{0.3f, 0.4f, "Loading 40 %"},
                 Case{0.45f, 0.55f, "Loading 55 %"}, Case{0.9f, 1, "Loading 100 %"},
                 Case{1, 1, "Loading 100 %"}}) {
    SCOPED_TRACE(c.progress);
    const float fill = LoadingPage::BarFill(c.progress);
    EXPECT_FLOAT_EQ(fill, c.fill);
    EXPECT_EQ(LoadingPage::Caption(fill), c.caption);
  }
}

TEST_F(LoadingPageScene, PageHidesItselfWhenCreatedAndIsTheInstance) {
  EXPECT_FALSE(PageOpen());
  EXPECT_EQ(LoadingPage::Instance(), &rt.Get<LoadingPage>("Loading"));
}

TEST_F(LoadingPageScene, BarClimbsWithEachLoadStageUntilTheNextSceneReplacesThisOne) {
  LoadingPage::Levelname = "Next";
  LoadingPage::Instance()->Open();
  LoadingPage::Instance()->Gotolevel();
  EXPECT_TRUE(PageOpen());
  // Starting the load does not move the bar; the first value appears with the next frame.
  EXPECT_FLOAT_EQ(Bar(), 0);

  struct Shown {
    float fill;
    const char* caption;
  };
  // One stage per frame: progress of 0, 0.3 and 0.6 shows as 0.1, 0.4 and 0.7, with the old scene
  // still in place.
  for (Shown s : {Shown{0.1f, "Loading 10 %"}, Shown{0.4f, "Loading 40 %"},
                  Shown{0.7f, "Loading 70 %"}}) {
    rt.Step();
    EXPECT_FLOAT_EQ(Bar(), s.fill);
    EXPECT_EQ(Label(), s.caption);
    EXPECT_EQ(loads, 0);
  }
  // The last stage shows a full bar in the frame the new scene arrives.
  eng::Image* bar = &rt.Get<eng::Image>("Loading/Bar");
  eng::Text* label = &rt.Get<eng::Text>("Loading/Label");
  // The handle turns false once the image is destroyed, so the callback can tell whether the plain
  // pointers may still be used.
  eng::Handle<eng::Image> barHandle = bar;
  // The full bar exists only within the frame that changes scenes, so it has to be read from
  // inside Step; afterwards the page is gone.
  rt.world().AtEndOfFrame([&] {
    ASSERT_TRUE(barHandle);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 1);
    EXPECT_EQ(label->text, "Loading 100 %");
  });
  rt.Step();
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(rt.scenes().activeScene(), "Next");
  EXPECT_NE(rt.Find("Arrived"), nullptr);
  EXPECT_EQ(rt.Find("Loading"), nullptr);
  EXPECT_EQ(LoadingPage::Instance(), nullptr);
  EXPECT_EQ(LoadingPage::Levelname, "Next");  // kept for the scene that comes
}

TEST_F(LoadingPageScene, NextLevelAndRetryPressedInOneFrameLoadOnce) {
  LoadingPage::Levelname = "Next";
  Press("Next");
  Press("Retry");
  // Half a second covers the handful of frames a load takes, with room for a second load to show
  // up in the count.
  rt.StepSeconds(0.5f);
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(rt.scenes().activeScene(), "Next");
}

TEST_F(LoadingPageScene, EmptySceneNameLoadsNothingAndLeavesThePageOpen) {
  // SetUp left the scene name empty, so the press opens the page but there is nothing to load and
  // nothing closes it again.
  Press("Next");
  rt.StepSeconds(0.5f);
  EXPECT_EQ(loads, 0);
  EXPECT_TRUE(PageOpen());
  EXPECT_NE(rt.Find("Next"), nullptr);
}

TEST_F(LoadingPageScene, SceneThatCannotLoadGivesTheCurrentSceneBackAndTheNextPressLoads) {
  LoadingPage::Levelname = "Nowhere";
  {
    eng::ScopedLogCapture log;
    Press("Next");
    rt.StepSeconds(0.5f);
    EXPECT_TRUE(log.Contains("\"Nowhere\" could not be loaded"));
  }
  // A failed load has to hide the page and leave the old scene running, or the player would be
  // stuck behind it.
  EXPECT_FALSE(PageOpen());
  EXPECT_NE(rt.Find("Retry"), nullptr);

  LoadingPage::Levelname = "Next";
  // Shows that the failure also released whatever stops a second load while one is running, as the
  // same page must load again.
  Press("Retry");
  rt.StepSeconds(0.5f);
  EXPECT_EQ(loads, 1);
}

}  // namespace
