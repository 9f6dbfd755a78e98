/*
 * Builds pages of controls from inline scene JSON, presses them and checks which bound methods
 * ran. The page carries a UiProbe, whose list of calls is the record the tests compare. Most
 * fixture tests press, drag and release through UiPointer directly; one calls Click on a button of
 * a copied page, and the last feeds the input service and steps the runtime. Press and release are
 * separate calls because a click depends on both. Two tests outside the fixture cover bindings
 * that make a load fail and the range of an image's fill amount.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiList.h"
#include "engine/ui/UiPointer.h"
#include "tests/engine/ui/UiProbe.h"

using eng::Runtime;
using eng::Vec2;
using test::UiProbe;
using Calls = std::vector<std::string>;

namespace {

constexpr Vec2 kScreen{1080, 1920};
// Turns an offset from the screen's centre into pixels, so At(0, 200) is (540, 1160). On this
// screen one canvas unit is one pixel.
Vec2 At(float x, float y) { return {540 + x, 960 + y}; }

// A page with its buttons; each button is 200 x 100 at its place.
std::string PageScene(const std::string& buttons) {
  // The nesting fixes the paths used by the bindings and the tests: a button named Open is found
  // at UI/Page/Open.
  return R"({"objects": [{"name": "UI", "components": [{"type": "Canvas"}], "children": [
    {"name": "Page", "components": [{"type": "UiProbe"}], "children": [)" + buttons + "]}]}]}";
}
// The text is joined without escaping. A comma already stands before extra, so it must hold at
// least one component, with commas only between its own entries.
std::string ButtonJson(const std::string& name, float y, const std::string& extra) {
  return R"({"name": ")" + name + R"(", "position": [0, )" + std::to_string(y) +
         R"(], "components": [{"type": "UIRect", "size": [200, 100]}, {"type": "Image"},)" + extra + "]}";
}

class ButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The buttons are centred at y 0, 200 and -200 and are 100 high, so they do not overlap: Open
    // covers -50 to 50, Buy 150 to 250. Open also carries a probe of its own, which keeps its
    // pointer events apart from the page's calls.
    rt.LoadSceneJson(PageScene(
        ButtonJson("Open", 0, R"({"type": "Button", "onClick": [{"target": {"ref": "UI/Page"}, "method": "Open"}]},
                                {"type": "UiProbe"})") +
        "," +
        ButtonJson("Buy", 200, R"({"type": "Button", "onClick": [
            {"target": {"ref": "UI/Page"}, "method": "Buy", "arg": 3},
            {"target": {"ref": "UI/Page"}, "component": "UiProbe", "method": "Say", "arg": "thanks"},
            {"target": {"ref": "UI/Page"}, "method": "Volume", "arg": 1}]})") +
        "," + ButtonJson("Music", -200, R"({"type": "Toggle", "isOn": true, "onValueChanged": [
            {"target": {"ref": "UI/Page"}, "method": "Music"}]})")));
  }
  void Click(float x, float y) {
    pointer().Press(At(x, y), kScreen);
    pointer().Release(At(x, y), kScreen);
  }
  eng::UiPointer& pointer() { return eng::UiPointer::Of(rt.world()); }
  // Returns the live list by reference, so clearing it here restarts the record.
  Calls& page() { return rt.Get<UiProbe>("UI/Page").calls; }
  Runtime rt;
};

TEST_F(ButtonTest, ClickCallsTheBoundMethodsByNameWithTheirArguments) {
  Click(0, 200);
  // The calls come in the order of the onClick list. The argument 1 is written as a whole number
  // but reaches Volume as a float, which std::to_string prints with six decimals.
  EXPECT_EQ(page(), (Calls{"Buy 3", "Say thanks", "Volume 1.000000"}));
  page().clear();
  Click(0, 0);
  EXPECT_EQ(page(), (Calls{"Open"}));
}

TEST_F(ButtonTest, PressedWhileHeldOverItAndClickedOnlyWhenReleasedOverIt) {
  auto& open = rt.Get<eng::Button>("UI/Page/Open");
  EXPECT_TRUE(pointer().Press(At(50, 10), kScreen));
  EXPECT_TRUE(open.pressed());
  EXPECT_FLOAT_EQ(open.CurrentScale(), open.pressedScale);
  // At y 400 the pointer is over no control. The look follows the pointer off the button and back
  // on, though the press began only once.
  pointer().Drag(At(0, 400), kScreen);
  EXPECT_FALSE(open.pressed());
  pointer().Drag(At(0, 0), kScreen);
  EXPECT_TRUE(open.pressed());
  pointer().Drag(At(0, 400), kScreen);
  pointer().Release(At(0, 400), kScreen);
  EXPECT_FALSE(open.pressed());
  EXPECT_TRUE(page().empty());
  // The button's own object hears the press and the release, as a touch area would.
  EXPECT_EQ(rt.Get<UiProbe>("UI/Page/Open").calls, (Calls{"down", "up"}));
}

TEST_F(ButtonTest, APressOutsideTheInterfaceIsLeftToTheTouchAreas) {
  EXPECT_FALSE(pointer().Press(At(0, 700), kScreen));
  // The release lands on Open, but the press began elsewhere, so it must not count as a click.
  pointer().Release(At(0, 0), kScreen);
  EXPECT_TRUE(page().empty());
}

TEST_F(ButtonTest, AButtonMadeNotInteractableWhileHeldDoesNotClick) {
  pointer().Press(At(0, 0), kScreen);
  // The flag changes between press and release, so testing it at the press alone would let the
  // click through.
  rt.Get<eng::Button>("UI/Page/Open").interactable = false;
  pointer().Release(At(0, 0), kScreen);
  EXPECT_TRUE(page().empty());
}

TEST_F(ButtonTest, TheScalePressLookShrinksTheControlAndWhatIsOnIt) {
  pointer().Press(At(0, 0), kScreen);
  for (const eng::UiItem& item : eng::UiDrawList(rt.world()))
    if (item.control == &rt.Get<eng::Button>("UI/Page/Open")) {
      // 200 * 0.92 is 184 wide with its left edge at -92: the box shrinks about its centre, not
      // towards a corner.
      EXPECT_FLOAT_EQ(item.rect.w, 200 * 0.92f);
      EXPECT_FLOAT_EQ(item.rect.x, -100 * 0.92f);
    }
}

TEST_F(ButtonTest, TheColourTintPressLookTintsItsGraphic) {
  auto& buy = rt.Get<eng::Button>("UI/Page/Buy");
  buy.transition = eng::Transition::ColorTint;
  pointer().Press(At(0, 200), kScreen);
  eng::Color tint;
  for (const eng::UiItem& item : eng::UiDrawList(rt.world()))
    if (item.control == &buy) tint = item.tint;
  EXPECT_EQ(tint, buy.pressedColor);
}

TEST_F(ButtonTest, AToggleFlipsAndPassesItsValue) {
  Click(0, -200);
  Click(0, -200);
  // The toggle is loaded as on, so the first click reports off.
  EXPECT_EQ(page(), (Calls{"Music off", "Music on"}));
  // The second argument false changes the value without calling the bindings, so the record stays
  // at two entries.
  rt.Get<eng::Toggle>("UI/Page/Music").SetIsOn(false, false);
  EXPECT_EQ(page().size(), 2u);
}

TEST_F(ButtonTest, ACopyOfAPageCallsIntoTheCopy) {
  eng::Object* copy = rt.world().Instantiate(rt.Get("UI/Page"), &rt.Get("UI"));
  rt.Step();
  eng::Button* open = copy->Find("Open")->GetComponent<eng::Button>();
  // Clicks through the component rather than a screen point, because the copy lies exactly over
  // the original page.
  open->Click();
  EXPECT_EQ(copy->GetComponent<UiProbe>()->calls, (Calls{"Open"}));
  EXPECT_TRUE(page().empty());
}

TEST(ButtonBinding, ABindingThatDoesNotFitFailsTheLoadNamingFileAndObject) {
  // One mistake per row: a misspelt method, an argument of the wrong type, an argument too many, a
  // component the target lacks, an unknown component, a wrong path and no target.
  struct Case {
    std::string binding, expected;
  } cases[] = {
      {R"({"target": {"ref": "UI/Page"}, "method": "Opne"})", "has no component with a method \"Opne\""},
      {R"({"target": {"ref": "UI/Page"}, "method": "Buy", "arg": "three"})",
       "has no component with a method \"Buy\" that takes a string argument"},
      {R"({"target": {"ref": "UI/Page"}, "method": "Open", "arg": 1})", "method \"Open\" that takes an int"},
      {R"({"target": {"ref": "UI/Page"}, "component": "Image", "method": "Open"})",
       "has no Image with a method \"Open\""},
      {R"({"target": {"ref": "UI/Page"}, "component": "UiProb", "method": "Open"})",
       "unknown component \"UiProb\""},
      {R"({"target": {"ref": "UI/Pgae"}, "method": "Open"})", "no object at \"UI/Pgae\""},
      {R"({"method": "Open"})", "\"target\" must be"},
  };
  for (const Case& c : cases) {
    Runtime rt;
    // If the load throws nothing, this text stays and both searches below fail with it in their
    // output.
    std::string message = "loaded";
    try {
      rt.LoadSceneJson(PageScene(ButtonJson("Next", 0, R"({"type": "Button", "onClick": [)" + c.binding + "]}")));
    } catch (const eng::LoadError& e) {
      message = e.what();
    }
    EXPECT_NE(message.find("<inline scene>: UI/Page/Next: Button"), std::string::npos) << message;
    EXPECT_NE(message.find(c.expected), std::string::npos) << message;
  }
}

TEST(Image, FillAmountStaysWithinNothingAndWhole) {
  struct Case {
    // Not-a-number needs its own row: every ordering comparison with it is false, so a plain clamp
    // can pass it through. It has to read back as 0.
    float set, read;
  } cases[] = {{-0.5f, 0}, {0, 0}, {0.3f, 0.3f}, {1, 1}, {1.7f, 1}, {std::nanf(""), 0}};
  eng::Image image;
  for (const Case& c : cases) {
    image.SetFillAmount(c.set);
    EXPECT_FLOAT_EQ(image.fillAmount(), c.read) << c.set;
  }
  Runtime rt;
  // The same limit has to hold for values that come from a scene: 2.5 loads as 1.
  rt.LoadSceneJson(R"({"objects": [{"name": "Bar", "components": [{"type": "Image", "fillAmount": 2.5,
    "fillMethod": "Radial360"}]}]})");
  EXPECT_FLOAT_EQ(rt.Get<eng::Image>("Bar").fillAmount(), 1);
  EXPECT_EQ(rt.Get<eng::Image>("Bar").fillMethod, eng::FillMethod::Radial360);
}

}  // namespace

namespace {

TEST_F(ButtonTest, TheInputServiceHandsPressesToTheInterfaceFirst) {
  auto* input = rt.world().Get<eng::Input>();
  ASSERT_NE(input, nullptr);
  input->FeedPointerDown(At(0, 0));
  // The fed event is handled in the step, so claimed and pressed are read after it.
  rt.Step();
  EXPECT_TRUE(input->claimed());
  EXPECT_TRUE(rt.Get<eng::Button>("UI/Page/Open").pressed());
  input->FeedPointerUp(At(0, 0));
  rt.Step();
  EXPECT_EQ(page(), (Calls{"Open"}));
  // Nothing lies at y 700, so this press stays unclaimed and is left for others to use.
  input->FeedPointerDown(At(0, 700));
  rt.Step();
  EXPECT_FALSE(input->claimed());
  input->FeedPointerUp(At(0, 700));
  rt.Step();
}

}  // namespace
