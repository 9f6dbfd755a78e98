/*
 * Explains a kind of piece the first time the player meets it. After ShowAfter seconds it scans
 * the current level for a kind whose key in the saved preferences is still 0, marks that kind as
 * seen, shows its text in the banner and bounces the piece. At most one kind is explained per run,
 * and a timer hides the banner after ShowFor.
 */
#include "game/pieces/PieceHints.h"

#include "engine/core/Activation.h"
#include "engine/core/FieldTypes.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasSpace.h"
#include "game/level/IngameUIhandler.h"
#include "game/level/Levelshandler.h"
#include "game/pieces/ArrowButtonController.h"
#include "game/pieces/DragTheObject.h"
#include "game/pieces/DragThePin.h"
#include "game/pieces/MoveThePin.h"
#include "game/pieces/PullAndBackPin.h"

PE_COMPONENT(PieceHints, eng::Component) {
  t.Field("Banner", &PieceHints::Banner);
  t.Field("Label", &PieceHints::Label);
  t.Field("ShowAfter", &PieceHints::ShowAfter);
  t.Field("ShowFor", &PieceHints::ShowFor);
  t.Field("RowMargin", &PieceHints::RowMargin);
  t.Field("LabelSize", &PieceHints::LabelSize);
  t.Method("ShowNewKind", &PieceHints::ShowNewKind);
  t.Method("HideHint", &PieceHints::HideHint);
}

// These strings are stored in the player's preferences. Changing one makes its hint appear again
// for players who have already seen it.
std::string PieceHints::KeyOf(Kind kind) {
  switch (kind) {
    case Kind::SpringPin: return "PieceHintSpringPin";
    case Kind::TapPin: return "PieceHintTapPin";
    case Kind::TurningPiece: return "PieceHintTurningPiece";
    case Kind::PressureButton: return "PieceHintPressureButton";
    case Kind::LockedPin: return "PieceHintLockedPin";
  }
  return "PieceHint";
}

const char* PieceHints::TextOf(Kind kind) {
  switch (kind) {
    case Kind::SpringPin: return "Spring pins go back: swipe one out, then swipe it back in";
    case Kind::TapPin: return "Tap this pin to slide it out, tap again to push it back";
    case Kind::TurningPiece: return "Drag the pipe round to turn it";
    case Kind::PressureButton: return "Something heavy on the button fires its arrows";
    case Kind::LockedPin: return "A padlocked pin opens once the pin of its colour is pulled";
  }
  return "";
}

namespace {

template <class Piece>
eng::Object* FirstActive(eng::Object& level, bool (*wanted)(const Piece&) = nullptr) {
  // Checks activeInHierarchy, so a piece under a switched-off parent is passed over and its hint
  // is kept for later.
  for (Piece* p : level.GetComponentsInChildren<Piece>())
    if (p->object().activeInHierarchy() && (!wanted || wanted(*p))) return &p->object();
  return nullptr;
}

}  // namespace

std::optional<PieceHints::Found> PieceHints::NewKindIn(eng::Object& level) {
  // The order is the priority. If a level has an unseen spring pin and an unseen tap pin, the
  // spring pin is explained now and the tap pin on a later run that finds one.
  const Kind order[] = {Kind::SpringPin, Kind::TapPin, Kind::TurningPiece, Kind::PressureButton, Kind::LockedPin};
  for (Kind kind : order) {
    if (eng::prefs().GetInt(KeyOf(kind), 0) != 0) continue;
    eng::Object* piece = nullptr;
    switch (kind) {
      case Kind::SpringPin: piece = FirstActive<PullAndBackPin>(level); break;
      case Kind::TapPin: piece = FirstActive<DragThePin>(level); break;
      case Kind::TurningPiece: piece = FirstActive<DragTheObject>(level); break;
      case Kind::PressureButton: piece = FirstActive<ArrowButtonController>(level); break;
      case Kind::LockedPin:
        // A holding pin sets Lockedbyotherpin in its Started, so the scan has to run after the
        // level's pins have started.
        piece = FirstActive<MoveThePin>(level, [](const MoveThePin& p) { return p.isLock || p.Lockedbyotherpin; });
        break;
    }
    if (piece) return Found{kind, piece};
  }
  return std::nullopt;
}

// Hides the banner from the outset, even if the scene was saved with it active.
void PieceHints::Created() { eng::SetActive(Banner, false); }

void PieceHints::Started() { Invoke("ShowNewKind", ShowAfter); }

void PieceHints::ShowNewKind() {
  Levelshandler* levels = Levelshandler::Obj.get();
  int n = Levelshandler::Levelnumber;
  // Level numbers start at 1 and the list at 0, so level 3 reads entry 2. Numbers outside the
  // range show no hint.
  if (!levels || n < 1 || n > levels->NumberOfLevels()) return;
  eng::Object* level = levels->Alllevels[size_t(n - 1)].get();
  if (!level) return;
  std::optional<Found> found = NewKindIn(*level);
  if (!found) return;
  // Saved before anything is shown, so leaving the level while the banner is up still counts as
  // having seen the hint.
  eng::prefs().SetInt(KeyOf(found->kind), 1);
  if (Label) Label->text = TextOf(found->kind);
  eng::SetActive(Banner, true);
  PlaceBanner();
  if (eng::Object* banner = Banner.get()) {
    // Back to full size first, so a scale left over from earlier does not carry into the bounce.
    banner->SetLocalScale({1, 1, 1});
    eng::Tween::PunchScale(*banner, {0.12f, 0.08f, 0}, 0.4f);
  }
  // The piece bounces to show which it is: its ring, or the piece itself.
  eng::Object* show = found->piece;
  for (eng::SpriteRenderer* s : found->piece->GetComponentsInChildren<eng::SpriteRenderer>())
    if (s->sprite.picture.rfind("pieces/pin_ring", 0) == 0) {
      show = &s->object();
      break;
    }
  eng::Tween::PunchScale(*show, {0.35f, 0.35f, 0}, 0.6f);
  // Restarts the countdown, so an older timer cannot hide the new hint early.
  CancelInvoke("HideHint");
  Invoke("HideHint", ShowFor);
}

// Over the bottom row: from the screen's left edge to the skip button, as tall as the button and
// level with it. Both keep to the screen's bottom on a tall phone (their anchors are the same), so
// once the banner has been switched on and placed it stays beside the button.
void PieceHints::PlaceBanner() {
  eng::Object* banner = Banner.get();
  if (!banner) return;
  auto* rect = banner->GetComponent<eng::UIRect>();
  IngameUIhandler* hud = GetComponent<IngameUIhandler>();
  // Looks for the HUD on this object first, then falls back to the shared instance.
  if (!hud) hud = IngameUIhandler::Instance();
  eng::Object* skip = hud ? hud->SkipButton.get() : nullptr;
  auto* skipRect = skip ? skip->GetComponent<eng::UIRect>() : nullptr;
  // Without both rectangles the banner keeps the size and place the scene gave it.
  if (!rect || !skipRect) return;
  const float halfWidth = eng::CanvasSpace::kWidth / 2;
  const eng::Vec3 at = skip->localPosition();
  const float left = -halfWidth + RowMargin;
  // With a half width of 540, a margin of 20 and a 160 wide button centred at x 400, left is -520
  // and right is 400 - 80 - 20 = 300. The banner is then 820 wide, centred at -110. If the button
  // is hidden, right becomes 520 and the banner fills the row.
  const float right = skip->activeInHierarchy() ? at.x - skipRect->size.x / 2 - RowMargin : halfWidth - RowMargin;
  // Under 100 units there is too little room for the text, so the earlier layout stays.
  if (right - left < 100) return;
  // A little lower than the button, so that its bounce stays within the row.
  rect->size = {right - left, skipRect->size.y - RowMargin};
  // The button's local y is used as the banner's own, so their parents must share the same origin
  // and scale. The banner keeps its own z.
  banner->SetLocalPosition({(left + right) / 2, at.y, banner->localPosition().z});
  if (Label) {
    Label->fontSize = LabelSize;
    // The text area leaves one margin on each side: an 820 wide banner with a margin of 20 gives
    // 780.
    if (auto* labelRect = Label->GetComponent<eng::UIRect>())
      labelRect->size = {rect->size.x - 2 * RowMargin, rect->size.y};
  }
}

void PieceHints::HideHint() { eng::SetActive(Banner, false); }
