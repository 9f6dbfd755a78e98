#pragma once

#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/platform/StoreReview.h"
#include "engine/ui/CanvasSpace.h"
#include "engine/sdl/HouseAdOverlay.h"
#include "engine/sdl/Painter.h"

namespace eng::sdl {

// What the desktop draws over the game for the platform services of a phone: the toast, the
// web view's exit and more-games pages, the store-review and social-network dialogs that
// stand in for the platform's own, and the advertising networks' house advert. While a page or dialog shows it takes every press, and its
// buttons send the model's messages or answer its waiting request.
class Overlays {
 public:
  // Texts of the stand-in pages; shown as they are.
  static constexpr const char* kExitTitle = "Leaving already?";
  static constexpr const char* kExitBody = "Thanks for playing Pin Escape! New chambers are waiting for you.";
  static constexpr const char* kMoreGamesTitle = "More Games";
  static constexpr const char* kMoreGamesBody = "More puzzles from the makers of Pin Escape.";
  static constexpr const char* kLinkCopied = "Link copied: paste it to share";
  static constexpr const char* kLinkNotCopied = "The link could not be copied";
  static constexpr const char* kReviewTitle = "Enjoying Pin Escape?";
  static constexpr const char* kReviewAsk = "Tap a star to rate";
  static constexpr const char* kGameName = "Pin Escape";
  static constexpr const char* kGameMaker = "Quorbel Games";
  static constexpr const char* kShareTitle = "Share";
  static constexpr const char* kShareBody = "Copy the game's link to share it with your friends?";
  static constexpr const char* kLogInTitle = "Log in";
  static constexpr const char* kLogInBody = "Pin Escape would like to use your public profile and email address.";
  static constexpr const char* kLoggedIn = "Logged in";

  explicit Overlays(Painter& painter) : painter_(painter), houseAd_(painter) {}

  // Draws what the current services show, over the game view `view` (target pixels).
  void Draw(const SDL_Rect& view);

  // Whether a page or dialog covers the game now.
  bool Modal() const;
  // The keys are kept from the game too: an advert on screen is not left by the back button,
  // only by its close button, as on a phone.
  bool TakesKeys() const;
  // The back button: closes the store's review dialog ("Not now") or cancels the social
  // network's dialog, as on a phone; false when neither is up (the game gets the key then).
  bool Back();
  // A press at a screen point of the game view; true when an overlay takes it.
  bool Press(Vec2 screen);
  // The end of a press the overlays took: a button pressed and released over is used.
  void Release(Vec2 screen);

  // A button laid out by the last Draw, in screen pixels of the game view (origin bottom left).
  struct Button {
    std::string label;
    SDL_FRect screenRect;  // x, y of the bottom-left corner
    std::function<void()> action;
  };
  const std::vector<Button>& buttons() const { return buttons_; }

 private:
  struct Choice {
    std::string label;
    const char* picture;
    std::function<void()> action;
  };
  void DrawToast(const SDL_Rect& view);
  void DrawWebPage(const SDL_Rect& view);
  void DrawReviewDialog(const SDL_Rect& view, DesktopStoreReview& review);
  void DrawSocialDialog(const SDL_Rect& view);
  void DrawPanel(const SDL_Rect& view, const std::string& title, const std::string& body,
                 const std::string& note, std::vector<Choice> choices);
  // The shade over the game and an empty panel of that size, centred, in canvas units.
  void DrawFrame(const SDL_Rect& view, float panelW, float panelH);
  // A picture button; a dimmed one is drawn greyed and its press does nothing.
  void DrawChoice(const SDL_Rect& view, ScreenRect canvasRect, Choice choice, bool dimmed = false);
  void AddButton(std::string label, SDL_FRect px, const SDL_Rect& view, std::function<void()> action);
  int ButtonAt(Vec2 screen) const;

  Painter& painter_;
  HouseAdOverlay houseAd_;
  SDL_Rect view_{0, 0, 0, 0};
  std::vector<Button> buttons_;
  int pressed_ = -1;
  bool holding_ = false;
};

}  // namespace eng::sdl
