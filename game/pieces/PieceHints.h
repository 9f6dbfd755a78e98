#pragma once

#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

// The first time a level holds a kind of piece the player has not met before (a spring-back
// pin, a tap pin, a turning piece, a pressure button, a padlocked pin), a short hint says how it
// works and that piece bounces once to show which it is. What the player has met is kept in
// the saved preferences, one key per kind, so each hint shows once; at most one hint a level.
class PieceHints : public eng::Component {
 public:
  enum class Kind { SpringPin, TapPin, TurningPiece, PressureButton, LockedPin };

  eng::Handle<eng::Object> Banner;  // shown with the hint, hidden again after `ShowFor`
  eng::Handle<eng::Text> Label;
  // The banner sits in the HUD's bottom row, beside the skip button (across the whole row when
  // there is none), where no chamber reaches: the camera frames every level above that row.
  float RowMargin = 20;    // canvas units from the screen's edge and from the skip button
  float LabelSize = 36;    // the label's font size there
  float ShowAfter = 1.5f;  // seconds after the level opens: the camera has flown in
  float ShowFor = 5.f;

  static std::string KeyOf(Kind kind);
  static const char* TextOf(Kind kind);
  // The first kind of piece in `level`, in the order above, that the player has not met yet,
  // and the object that shows it.
  struct Found {
    Kind kind;
    eng::Object* piece;
  };
  static std::optional<Found> NewKindIn(eng::Object& level);

  void ShowNewKind();
  void HideHint();

 protected:
  void Created() override;
  void Started() override;

 private:
  void PlaceBanner();
};
