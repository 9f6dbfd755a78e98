#include "engine/sdl/Overlays.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/ads/HouseAd.h"
#include "engine/platform/Platform.h"
#include "engine/render/Picture.h"
#include "engine/sdl/TextLayout.h"
#include "engine/sdl/ViewSpace.h"

namespace eng::sdl {

namespace {

constexpr SDL_Color kWhite{255, 255, 255, 255};
constexpr SDL_Color kInk{24, 32, 44, 255};
constexpr SDL_Color kPanel{22, 92, 100, 250};
constexpr SDL_Color kPanelBorder{150, 226, 220, 255};
constexpr SDL_Color kShade{0, 0, 0, 150};
constexpr float kFadeSeconds = 0.25f;

int Px(float canvasUnits, const SDL_Rect& view) {
  return std::max(1, int(std::lround(canvasUnits * CanvasPixelScale(view))));
}

std::string Picture(const char* name) { return PictureFile(name).string(); }

// The desktop stand-ins wait for an answer; other implementations bring their own dialogs.
StoreReviewModel* ReviewModel() { return dynamic_cast<StoreReviewModel*>(services().review); }
SocialNetworkModel* SocialModel() { return dynamic_cast<SocialNetworkModel*>(services().social); }

HouseAdScreen* AdvertOnScreen() {
  HouseAdScreen* screen = HouseAdScreen::Current();
  return screen && screen->IsShowing() ? screen : nullptr;
}

}  // namespace

bool Overlays::Modal() const {
  StoreReviewModel* review = ReviewModel();
  SocialNetworkModel* social = SocialModel();
  return AdvertOnScreen() || services().webView->IsShowing() || (review && review->HasPending()) ||
         (social && social->HasPending());
}

bool Overlays::TakesKeys() const { return AdvertOnScreen() != nullptr; }

void Overlays::Draw(const SDL_Rect& view) {
  view_ = view;
  buttons_.clear();
  StoreReviewModel* review = ReviewModel();
  SocialNetworkModel* social = SocialModel();
  if (HouseAdScreen* advert = AdvertOnScreen()) {
    SDL_FRect close = houseAd_.Draw(*advert, view, holding_ && pressed_ == 0);
    buttons_.push_back({HouseAdOverlay::kCloseLabel, close, [advert] { advert->Close(); }});
  } else if (services().webView->IsShowing()) {
    DrawWebPage(view);
  } else if (review && review->HasPending()) {
    DrawReviewDialog(view);
  } else if (social && social->HasPending()) {
    DrawSocialDialog(view);
  }
  DrawToast(view);
}

void Overlays::DrawToast(const SDL_Rect& view) {
  const ToastModel& toast = *services().toast;
  if (!toast.IsShowing() || toast.CurrentText().empty()) return;
  float shown = ToastModel::kShowSeconds - toast.RemainingSeconds();
  float fade = std::clamp(std::min(shown, toast.RemainingSeconds()) / kFadeSeconds, 0.f, 1.f);
  int font = Px(44, view);
  std::string text = WrapText(painter_, toast.CurrentText(), font, 0, 820 * CanvasPixelScale(view));
  SDL_Point size = painter_.MeasureText(text, font);
  float scale = CanvasPixelScale(view);
  float w = float(size.x) + 88 * scale, h = float(size.y) + 48 * scale;
  SDL_FRect pill = CanvasToPixels({-w / scale / 2, -700, w / scale, h / scale}, view);
  painter_.FillRoundedRect(pill, pill.h / 2, {16, 18, 26, Uint8(225 * fade)});
  painter_.DrawText(text, font, {pill.x + pill.w / 2, pill.y + (pill.h - float(size.y)) / 2}, TextAlign::Center,
                    {255, 255, 255, Uint8(255 * fade)});
}

void Overlays::DrawWebPage(const SDL_Rect& view) {
  WebViewModel& web = *services().webView;
  if (web.Showing() == WebPageKind::Exit) {
    DrawPanel(view, kExitTitle, kExitBody, web.Url(),
              {{"Exit", "ui/button_red", [&web] { web.SendExitApp(); }},
               {"Play on", "ui/button_green", [&web] { web.SendHidden(); }}});
  } else {
    std::string package = web.PackageId();
    DrawPanel(view, kMoreGamesTitle, kMoreGamesBody, web.Url(),
              {{"Get it", "ui/button_green", [&web, package] { web.SendOpenLink(package); }},
               {"Close", "ui/button_red", [&web] { web.SendHidden(); }}});
  }
}

void Overlays::DrawReviewDialog(const SDL_Rect& view) {
  StoreReviewModel& review = *ReviewModel();
  bool launch = review.PendingKind() == "launch";
  DrawPanel(view, launch ? "Rate Pin Escape" : "Store review",
            launch ? "Enjoying the game? A rating in the store helps a lot."
                   : "The store is asked for a review form.",
            "desktop stand-in for the store's review dialog",
            {{launch ? "Rate" : "Ready", "ui/button_green", [&review] { review.Answer(true); }},
             {"Not now", "ui/button_orange", [&review] { review.Answer(false, kReviewCancelled); }},
             {"Fail", "ui/button_red", [&review] { review.Answer(false, kReviewServiceUnavailable); }}});
}

// On the desktop a share copies the link to the clipboard for the player to paste wherever they
// like, and a toast says so; a clipboard that refuses it makes the share fail.
void Overlays::DrawSocialDialog(const SDL_Rect& view) {
  SocialNetworkModel& social = *SocialModel();
  bool share = social.PendingKind() == "share";
  std::string link = social.PendingDetail();
  Choice go{"Allow", "ui/button_green", [&social] { social.Answer(true); }};
  if (share)
    go = {"Copy link", "ui/button_green", [&social, link] {
            if (SDL_SetClipboardText(link.c_str()) == 0) {
              services().toast->ShowToast(kLinkCopied);
              social.Answer(true);
            } else {
              services().toast->ShowToast(kLinkNotCopied);
              social.Answer(false, kSocialFailed);
            }
          }};
  DrawPanel(view, share ? "Share" : "Log in",
            share ? "Copy the game's link to share it with your friends?" : "Pin Escape would like to use your profile.",
            link,
            {go,
             {"Cancel", "ui/button_orange", [&social] { social.Answer(false, kSocialCancelled); }},
             {"Fail", "ui/button_red", [&social] { social.Answer(false, kSocialFailed); }}});
}

void Overlays::DrawPanel(const SDL_Rect& view, const std::string& title, const std::string& body,
                         const std::string& note, std::vector<Choice> choices) {
  float scale = CanvasPixelScale(view);
  SDL_FRect all{float(view.x), float(view.y), float(view.w), float(view.h)};
  painter_.FillRect(all, kShade);
  const float panelW = 940, panelH = 900;
  SDL_FRect border = CanvasToPixels({-panelW / 2, -panelH / 2, panelW, panelH}, view);
  painter_.FillRoundedRect(border, 44 * scale, kPanelBorder);
  SDL_FRect panel{border.x + 8 * scale, border.y + 8 * scale, border.w - 16 * scale, border.h - 16 * scale};
  painter_.FillRoundedRect(panel, 38 * scale, kPanel);

  SDL_FRect titleBox = CanvasToPixels({-420, 290, 840, 120}, view);
  DrawTextInBox(painter_, title, Px(84, view), titleBox, {0.5f, 0.5f}, kWhite, Px(5, view), kInk);
  SDL_FRect bodyBox = CanvasToPixels({-400, -10, 800, 280}, view);
  DrawTextInBox(painter_, body, Px(50, view), bodyBox, {0.5f, 0.5f}, kWhite);
  if (!note.empty()) {
    SDL_FRect noteBox = CanvasToPixels({-400, -110, 800, 90}, view);
    DrawTextInBox(painter_, note, Px(30, view), noteBox, {0.5f, 0.5f}, {190, 232, 228, 255});
  }

  const float gap = 30, height = 170;
  float width = choices.size() > 2 ? 270.f : 380.f;
  float total = width * float(choices.size()) + gap * float(choices.size() - 1);
  for (std::size_t i = 0; i < choices.size(); ++i) {
    ScreenRect canvasRect{-total / 2 + float(i) * (width + gap), -400, width, height};
    bool down = holding_ && pressed_ == int(i);
    if (down) {  // the press-down look: a little smaller about its centre
      const float k = 0.92f;
      canvasRect = {canvasRect.x + canvasRect.w * (1 - k) / 2, canvasRect.y + canvasRect.h * (1 - k) / 2,
                    canvasRect.w * k, canvasRect.h * k};
    }
    SDL_FRect px = CanvasToPixels(canvasRect, view);
    painter_.DrawPicture(Picture(choices[i].picture), {px.x + px.w / 2, px.y + px.h / 2}, {px.w, px.h}, 0);
    DrawTextInBox(painter_, choices[i].label, Px(width < 300 ? 50.f : 58.f, view), px, {0.5f, 0.45f}, kWhite,
                  Px(4, view), kInk);
    Vec2 bottomLeft = PixelsToScreen({px.x, px.y + px.h}, view);
    buttons_.push_back({choices[i].label, {bottomLeft.x, bottomLeft.y, px.w, px.h}, std::move(choices[i].action)});
  }
}

int Overlays::ButtonAt(Vec2 p) const {
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    const SDL_FRect& r = buttons_[i].screenRect;
    if (p.x >= r.x && p.x <= r.x + r.w && p.y >= r.y && p.y <= r.y + r.h) return int(i);
  }
  return -1;
}

bool Overlays::Press(Vec2 screen) {
  if (!Modal()) return false;
  holding_ = true;
  pressed_ = ButtonAt(screen);
  return true;
}

void Overlays::Release(Vec2 screen) {
  if (!holding_) return;
  holding_ = false;
  int at = ButtonAt(screen);
  int pressed = std::exchange(pressed_, -1);
  if (at >= 0 && at == pressed && Modal()) {
    auto action = buttons_[std::size_t(at)].action;
    action();
  }
}

}  // namespace eng::sdl
