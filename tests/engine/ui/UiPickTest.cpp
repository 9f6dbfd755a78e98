/*
 * Asks which control a press at a given point would reach, in a scene where pictures, texts and
 * controls overlap on three canvases. The fixture loads the scene, and its helper turns the picked
 * button into a name that can be compared. Some tests then switch objects on or off to show what
 * lay beneath. UiPick gives just the control, while UiRaycast also tells whether something stopped
 * the press.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/runtime/Runtime.h"
#include "engine/ui/UiList.h"

using eng::Runtime;
using eng::Vec2;

namespace {

// The reference screen: canvas (x, y) is at pixel (540 + x, 960 + y).
constexpr Vec2 kScreen{1080, 1920};
Vec2 At(float x, float y) { return {540 + x, 960 + y}; }

class UiPick : public ::testing::Test {
 protected:
  void SetUp() override {
    // Popup comes before Hud here but has the higher sortingOrder, 5 against 1, so tree order and
    // canvas order disagree on purpose. Within Menu, Locked comes after Play and covers its right
    // half.
    rt.LoadSceneJson(R"({"objects": [
      {"name": "Menu", "components": [{"type": "Canvas", "sortingOrder": 0}], "children": [
        {"name": "Play", "components": [{"type": "UIRect", "size": [400, 160]}, {"type": "Image"}, {"type": "Button"}]},
        {"name": "Locked", "position": [100, 0], "components": [{"type": "UIRect", "size": [200, 160]},
          {"type": "Image"}, {"type": "Button", "interactable": false}]},
        {"name": "Bare", "position": [0, 300], "components": [{"type": "UIRect", "size": [200, 100]}, {"type": "Button"}],
         "children": [{"name": "Label", "components": [{"type": "UIRect", "size": [600, 100]}, {"type": "Text", "text": "Go"}]}]},
        {"name": "Icon", "position": [0, -300], "components": [{"type": "UIRect", "size": [200, 100]}, {"type": "Image"}, {"type": "Button"}],
         "children": [{"name": "Coin", "position": [150, 0], "components": [{"type": "UIRect", "size": [100, 100]}, {"type": "Image"}]}]},
        {"name": "Shade", "position": [0, -600], "components": [{"type": "UIRect", "size": [200, 100]},
          {"type": "Image", "raycastTarget": false}]},
        {"name": "Under", "position": [0, -600], "components": [{"type": "UIRect", "size": [200, 100]}, {"type": "Image"}, {"type": "Button"}]}]},
      {"name": "Popup", "components": [{"type": "Canvas", "sortingOrder": 5}], "children": [
        {"name": "Close", "position": [400, 0], "components": [{"type": "UIRect", "size": [160, 160]}, {"type": "Image"}, {"type": "Button"}]}]},
      {"name": "Hud", "components": [{"type": "Canvas", "sortingOrder": 1}], "children": [
        {"name": "Panel", "position": [400, 0], "components": [{"type": "UIRect", "size": [400, 400]}, {"type": "Image"}]},
        {"name": "Board", "position": [0, -600], "components": [{"type": "UIRect", "size": [400, 100]}, {"type": "Image"}]}]}]})");
  }
  std::string Picked(Vec2 canvasPoint) {
    eng::Button* b = eng::UiPick(rt.world(), At(canvasPoint.x, canvasPoint.y), kScreen);
    // No control is a null pointer, shown as "-" so that a table row can expect it.
    return b ? b->object().name : "-";
  }
  Runtime rt;
};

TEST_F(UiPick, FindsTheTopMostInteractableControlUnderThePoint) {
  struct Case {
    const char* why;
    Vec2 at;
    const char* picked;
  } cases[] = {
      {"alone", {-150, 0}, "Play"},
      {"a control that is not interactable lets the press through", {50, 0}, "Play"},
      {"a control without a graphic is hit in its own box", {90, 300}, "Bare"},
      {"a text that is not a raycast target adds nothing", {250, 300}, "-"},
      {"a picture inside a control presses it", {180, -300}, "Icon"},
      {"a canvas of a higher order is above, whatever the tree order", {400, 0}, "Close"},
      {"a panel outside any control stops the press", {400, 150}, "-"},
      {"nothing", {0, 800}, "-"},
  };
  // Some boxes behind the rows: Label reaches x 300 but Bare ends at 100, so x 250 meets only the
  // text. Coin spans 100 to 200, outside Icon's own box, yet presses Icon as its child. Close ends
  // at y 80 and Panel at 200, so a press at y 150 meets the panel alone.
  for (const Case& c : cases) EXPECT_EQ(Picked(c.at), c.picked) << c.why;
}

TEST_F(UiPick, LaterSiblingsAreOnTop) {
  // Locked now takes the press at x 50, where both boxes lie; once it is inactive, Play is reached
  // again.
  rt.Get<eng::Button>("Menu/Locked").interactable = true;
  EXPECT_EQ(Picked({50, 0}), "Locked");
  rt.Get("Menu/Locked").SetActive(false);
  EXPECT_EQ(Picked({50, 0}), "Play");
}

TEST_F(UiPick, APanelTakesThePressEvenWithoutAControl) {
  eng::UiHit hit = eng::UiRaycast(rt.world(), At(400, 150), kScreen);
  EXPECT_TRUE(hit.blocked);
  // Blocked with no control differs from empty space: the press is used up although no button gets
  // it.
  EXPECT_EQ(hit.control, nullptr);
  EXPECT_FALSE(eng::UiRaycast(rt.world(), At(0, 800), kScreen).blocked);
  // The board of the HUD canvas covers the button under the shade of the menu canvas.
  EXPECT_EQ(Picked({0, -600}), "-");
  // With the board gone, Shade is passed over because it is not a raycast target, and Under is
  // hit.
  rt.Get("Hud/Board").SetActive(false);
  EXPECT_EQ(Picked({0, -600}), "Under");
}

TEST_F(UiPick, FollowsTheScreenSize) {
  // 1280 x 960: half size, 370 pixels of bar on the left.
  Vec2 wide{1280, 960};
  auto picked = [&](Vec2 px) {
    eng::Button* b = eng::UiPick(rt.world(), px, wide);
    return b ? b->object().name : std::string("-");
  };
  // At half scale 75 pixels left of the centre is canvas x -150, and 200 pixels right is 400.
  // Pixel 100 lies in the left bar, outside the canvas.
  EXPECT_EQ(picked({640 - 75, 480}), "Play");
  EXPECT_EQ(picked({640 + 200, 480}), "Close");
  EXPECT_EQ(picked({100, 480}), "-");
}

}  // namespace
