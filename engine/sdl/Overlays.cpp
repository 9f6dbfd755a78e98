/*
 * Draws the one dialog that is due over the game view, plus any toast, and turns presses on it
 * into answers to the service that asked. Each Draw reads the services afresh and rebuilds
 * buttons_, pairing a hit rectangle with an action. Press and Release test against the buttons of
 * the latest Draw, and an action runs when both land on the same one. pressed_ is an index into
 * that list, so a dialog must add its buttons in a steady order from frame to frame.
 */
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
constexpr SDL_Color kSoftText{190, 232, 228, 255};
constexpr SDL_Color kIconBack{70, 52, 120, 255};
constexpr float kFadeSeconds = 0.25f;

// Scales about the centre: a width of 100 at k = 0.9 becomes 90 and x moves in by 5.
ScreenRect Shrunk(ScreenRect r, float k) {
  return {r.x + r.w * (1 - k) / 2, r.y + r.h * (1 - k) / 2, r.w * k, r.h * k};
}

std::string StarsSaying(int stars) {
  static const char* const kSayings[] = {"Tap a star to rate", "Not for me", "Could be better", "It's okay",
                                         "Really good!", "Love it!"};
  return kSayings[std::clamp(stars, 0, 5)];
}

// Rounds to whole pixels but never below 1, so small text and outlines do not vanish in a tiny
// view. At half a pixel per unit, 5 units give 3.
int Px(float canvasUnits, const SDL_Rect& view) {
  return std::max(1, int(std::lround(canvasUnits * CanvasPixelScale(view))));
}

std::string Picture(const char* name) { return PictureFile(name).string(); }

// The desktop stand-ins wait for an answer; other implementations bring their own dialogs.
DesktopStoreReview* ReviewDialog() {
  auto* review = dynamic_cast<DesktopStoreReview*>(services().review);
  return review && review->DialogShowing() ? review : nullptr;
}
// Null when another implementation is installed, so callers must check before use.
SocialNetworkModel* SocialModel() { return dynamic_cast<SocialNetworkModel*>(services().social); }

HouseAdScreen* AdvertOnScreen() {
  HouseAdScreen* screen = HouseAdScreen::Current();
  return screen && screen->IsShowing() ? screen : nullptr;
}

}  // namespace

// A toast does not count: it has no buttons and lets presses through to the game.
bool Overlays::Modal() const {
  SocialNetworkModel* social = SocialModel();
  return AdvertOnScreen() || services().webView->IsShowing() || ReviewDialog() || (social && social->HasPending());
}

// True means the key was used up here as a refusal: "Not now" for the review, a cancelled answer
// for the social request. An advert or web page returns false and leaves the key to the caller.
bool Overlays::Back() {
  if (AdvertOnScreen() || services().webView->IsShowing()) return false;
  if (DesktopStoreReview* review = ReviewDialog()) {
    review->NotNow();
    return true;
  }
  if (SocialNetworkModel* social = SocialModel(); social && social->HasPending()) {
    social->Answer(false, kSocialCancelled);
    return true;
  }
  return false;
}

bool Overlays::TakesKeys() const { return AdvertOnScreen() != nullptr; }

void Overlays::Draw(const SDL_Rect& view) {
  view_ = view;
  buttons_.clear();
  SocialNetworkModel* social = SocialModel();
  // When several are due at once the first in this chain is shown and the others wait. The toast
  // comes after it so that it lies on top.
  if (HouseAdScreen* advert = AdvertOnScreen()) {
    // The close button will be the first in the list, hence the test for index 0 before it is
    // added. Its rectangle already has a bottom-left origin, so it skips AddButton's conversion.
    SDL_FRect close = houseAd_.Draw(*advert, view, holding_ && pressed_ == 0);
    buttons_.push_back({HouseAdOverlay::kCloseLabel, close, [advert] { advert->Close(); }});
  } else if (services().webView->IsShowing()) {
    DrawWebPage(view);
  } else if (DesktopStoreReview* review = ReviewDialog()) {
    DrawReviewDialog(view, *review);
  } else if (social && social->HasPending()) {
    DrawSocialDialog(view);
  }
  DrawToast(view);
}

void Overlays::DrawToast(const SDL_Rect& view) {
  const ToastModel& toast = *services().toast;
  if (!toast.IsShowing() || toast.CurrentText().empty()) return;
  float shown = ToastModel::kShowSeconds - toast.RemainingSeconds();
  // Fades in over the first quarter second and out over the last. With 0.1 s gone or left, fade is
  // about 0.4, which makes the text's alpha about 102.
  float fade = std::clamp(std::min(shown, toast.RemainingSeconds()) / kFadeSeconds, 0.f, 1.f);
  int font = Px(44, view);
  std::string text = WrapText(painter_, toast.CurrentText(), font, 0, 820 * CanvasPixelScale(view));
  SDL_Point size = painter_.MeasureText(text, font);
  float scale = CanvasPixelScale(view);
  // The text is measured in pixels, so the padding is scaled to match, 44 units at each side and
  // 24 above and below. Dividing by scale then gives CanvasToPixels the canvas units it takes.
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
    // Copied into the action, which runs on a later release, after this function has returned.
    std::string package = web.PackageId();
    DrawPanel(view, kMoreGamesTitle, kMoreGamesBody, web.Url(),
              {{"Get it", "ui/button_green", [&web, package] { web.SendOpenLink(package); }},
               {"Close", "ui/button_red", [&web] { web.SendHidden(); }}});
  }
}

// The store's review form as a desktop player meets it: the game's icon and name, a question,
// five stars to tap, and "Submit" once a star is chosen, or "Not now".
void Overlays::DrawReviewDialog(const SDL_Rect& view, DesktopStoreReview& review) {
  float scale = CanvasPixelScale(view);
  DrawFrame(view, 940, 1000);
  SDL_FRect titleBox = CanvasToPixels({-450, 345, 900, 110}, view);
  DrawTextInBox(painter_, kReviewTitle, Px(70, view), titleBox, {0.5f, 0.5f}, kWhite, Px(5, view), kInk);

  // The game's icon: the hero, happy, on a rounded tile beside the game's name.
  SDL_FRect tile = CanvasToPixels({-330, 150, 170, 170}, view);
  painter_.FillRoundedRect(tile, 34 * scale, kPanelBorder);
  SDL_FRect inner{tile.x + 6 * scale, tile.y + 6 * scale, tile.w - 12 * scale, tile.h - 12 * scale};
  painter_.FillRoundedRect(inner, 30 * scale, kIconBack);
  painter_.DrawPicture(Picture("hero/hero1_happy"), {inner.x + inner.w / 2, inner.y + inner.h / 2},
                       {inner.w * 0.86f, inner.h * 0.86f}, 0);
  SDL_FRect nameBox = CanvasToPixels({-130, 240, 520, 80}, view);
  DrawTextInBox(painter_, kGameName, Px(62, view), nameBox, {0.f, 0.5f}, kWhite, Px(4, view), kInk);
  SDL_FRect byBox = CanvasToPixels({-130, 160, 520, 70}, view);
  DrawTextInBox(painter_, kGameMaker, Px(40, view), byBox, {0.f, 0.5f}, kSoftText);

  const int stars = review.Stars();
  SDL_FRect askBox = CanvasToPixels({-420, 20, 840, 100}, view);
  DrawTextInBox(painter_, stars == 0 ? kReviewAsk : StarsSaying(stars), Px(48, view), askBox, {0.5f, 0.5f}, kWhite);

  const float starSize = 140, starGap = 24;
  // Centres the row on the canvas: five stars of 140 with gaps of 24 take 796 units, so star 1
  // starts at -398 and star 2 at -234.
  const float rowWidth = starSize * DesktopStoreReview::kStars + starGap * (DesktopStoreReview::kStars - 1);
  for (int i = 1; i <= DesktopStoreReview::kStars; ++i) {
    ScreenRect rect{-rowWidth / 2 + float(i - 1) * (starSize + starGap), -170, starSize, starSize};
    // The index this star's button is about to get, so it must be read before AddButton.
    const int index = int(buttons_.size());
    if (holding_ && pressed_ == index) rect = Shrunk(rect, 0.88f);
    SDL_FRect px = CanvasToPixels(rect, view);
    painter_.DrawPicture(Picture(i <= stars ? "ui/star_on" : "ui/star_off"), {px.x + px.w / 2, px.y + px.h / 2},
                         {px.w, px.h}, 0);
    AddButton(std::to_string(i) + (i == 1 ? " star" : " stars"), px, view, [&review, i] { review.SetStars(i); });
  }

  DrawChoice(view, {-400, -430, 380, 170}, {"Not now", "ui/button_red", [&review] { review.NotNow(); }});
  // Until a star is chosen there is nothing to submit: the button stays dimmed and the press does nothing.
  DrawChoice(view, {20, -430, 380, 170}, {"Submit", "ui/button_green", [&review] { review.Submit(); }}, stars == 0);
}

// On the desktop a share copies the link to the clipboard for the player to paste wherever they
// like, and a toast says so; a clipboard that refuses it makes the share fail. A log-in asks
// the player's consent for the permissions the game reads, and says when it went through.
void Overlays::DrawSocialDialog(const SDL_Rect& view) {
  // Draw comes here only after checking that the model exists and has a request pending.
  SocialNetworkModel& social = *SocialModel();
  if (social.PendingKind() == "share") {
    std::string link = social.PendingDetail();
    DrawPanel(view, kShareTitle, kShareBody, link,
              {{"Copy link", "ui/button_green",
                [&social, link] {
                  // SDL returns 0 on success. The request stays pending until Answer, so both
                  // outcomes must give one.
                  if (SDL_SetClipboardText(link.c_str()) == 0) {
                    services().toast->ShowToast(kLinkCopied);
                    social.Answer(true);
                  } else {
                    services().toast->ShowToast(kLinkNotCopied);
                    social.Answer(false, kSocialFailed);
                  }
                }},
               {"Cancel", "ui/button_red", [&social] { social.Answer(false, kSocialCancelled); }}});
    return;
  }
  std::string permissions = social.PendingDetail();
  // Makes the list readable: "public_profile,email" becomes "Asks for: public profile email". With
  // no permissions the note stays empty and DrawPanel leaves it out.
  std::replace(permissions.begin(), permissions.end(), ',', ' ');
  std::string note = permissions.empty() ? std::string() : "Asks for: " + permissions;
  std::replace(note.begin(), note.end(), '_', ' ');
  DrawPanel(view, kLogInTitle, kLogInBody, note,
            {{"Allow", "ui/button_green",
              [&social] {
                services().toast->ShowToast(kLoggedIn);
                social.Answer(true);
              }},
             {"Cancel", "ui/button_red", [&social] { social.Answer(false, kSocialCancelled); }}});
}

// Must come before a dialog's contents, since it fills over everything in the view. The panel sits
// 8 units inside the border's rectangle, which leaves the border showing as a frame.
void Overlays::DrawFrame(const SDL_Rect& view, float panelW, float panelH) {
  float scale = CanvasPixelScale(view);
  SDL_FRect all{float(view.x), float(view.y), float(view.w), float(view.h)};
  painter_.FillRect(all, kShade);
  SDL_FRect border = CanvasToPixels({-panelW / 2, -panelH / 2, panelW, panelH}, view);
  painter_.FillRoundedRect(border, 44 * scale, kPanelBorder);
  SDL_FRect panel{border.x + 8 * scale, border.y + 8 * scale, border.w - 16 * scale, border.h - 16 * scale};
  painter_.FillRoundedRect(panel, 38 * scale, kPanel);
}

// Drawing uses a top-left origin, while presses arrive with a bottom-left one. The rectangle's
// lower left corner, at px.y + px.h, is therefore converted to become its origin; the size stays
// in pixels.
void Overlays::AddButton(std::string label, SDL_FRect px, const SDL_Rect& view, std::function<void()> action) {
  Vec2 bottomLeft = PixelsToScreen({px.x, px.y + px.h}, view);
  buttons_.push_back({std::move(label), {bottomLeft.x, bottomLeft.y, px.w, px.h}, std::move(action)});
}

void Overlays::DrawChoice(const SDL_Rect& view, ScreenRect canvasRect, Choice choice, bool dimmed) {
  // The button has not been added yet, so the list's size is the index it will get.
  const bool down = !dimmed && holding_ && pressed_ == int(buttons_.size());
  if (down) canvasRect = Shrunk(canvasRect, 0.92f);  // the press-down look
  SDL_FRect px = CanvasToPixels(canvasRect, view);
  const SDL_Color tint = dimmed ? SDL_Color{150, 150, 150, 140} : SDL_Color{255, 255, 255, 255};
  painter_.DrawPicture(Picture(choice.picture), {px.x + px.w / 2, px.y + px.h / 2}, {px.w, px.h}, 0, tint);
  SDL_Color text = kWhite;
  if (dimmed) text.a = 150;
  // The smaller font is for the 270-wide buttons of a panel with three or more choices. A 380-wide
  // one shrunk by a press is still about 350, so its text keeps its size.
  DrawTextInBox(painter_, choice.label, Px(canvasRect.w < 300 ? 50.f : 58.f, view), px, {0.5f, 0.45f}, text,
                Px(4, view), kInk);
  // The button is still listed, so later indices do not shift when it becomes active.
  if (dimmed) choice.action = [] {};
  AddButton(choice.label, px, view, std::move(choice.action));
}

void Overlays::DrawPanel(const SDL_Rect& view, const std::string& title, const std::string& body,
                         const std::string& note, std::vector<Choice> choices) {
  DrawFrame(view, 940, 900);
  SDL_FRect titleBox = CanvasToPixels({-420, 290, 840, 120}, view);
  DrawTextInBox(painter_, title, Px(84, view), titleBox, {0.5f, 0.5f}, kWhite, Px(5, view), kInk);
  SDL_FRect bodyBox = CanvasToPixels({-400, -10, 800, 280}, view);
  DrawTextInBox(painter_, body, Px(50, view), bodyBox, {0.5f, 0.5f}, kWhite);
  if (!note.empty()) {
    SDL_FRect noteBox = CanvasToPixels({-400, -110, 800, 90}, view);
    DrawTextInBox(painter_, note, Px(30, view), noteBox, {0.5f, 0.5f}, kSoftText);
  }

  const float gap = 30, height = 170;
  float width = choices.size() > 2 ? 270.f : 380.f;
  // Two choices take 380 * 2 + 30 = 790 units and start at -395 and 15. Three narrower ones take
  // 870, which still fits the 940-wide panel.
  float total = width * float(choices.size()) + gap * float(choices.size() - 1);
  for (std::size_t i = 0; i < choices.size(); ++i)
    DrawChoice(view, {-total / 2 + float(i) * (width + gap), -400, width, height}, std::move(choices[i]));
}

// Takes the same bottom-left screen pixels as the stored rectangles. Edges count as inside, the
// first match wins, and -1 means none.
int Overlays::ButtonAt(Vec2 p) const {
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    const SDL_FRect& r = buttons_[i].screenRect;
    if (p.x >= r.x && p.x <= r.x + r.w && p.y >= r.y && p.y <= r.y + r.h) return int(i);
  }
  return -1;
}

// Returns true even when no button is hit, so that a press beside the buttons does not reach the
// game under the dialog.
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
  // Sliding off a button before letting go cancels it. Modal is asked again because the dialog may
  // have gone since the last Draw, leaving its buttons in the list.
  if (at >= 0 && at == pressed && Modal()) {
    // Copied out first, so the running action does not depend on buttons_ staying unchanged during
    // the call.
    auto action = buttons_[std::size_t(at)].action;
    action();
  }
}

}  // namespace eng::sdl
