#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "game/pieces/MoveThePin.h"

// A piece the player turns about its pivot with a finger (a pipe, a gate, a nozzle). Released
// near its solved direction it snaps there and counts as solved; near its resting direction it
// snaps back; anywhere else it stays.
class DragTheObject : public eng::Component {
 public:
  using PlayerAnimType = MoveThePin::PlayerAnimType;

  eng::Handle<eng::Object> initPoint;
  eng::Handle<eng::Object> targetpoint;
  bool _objectholded = false;
  bool _issnapp = false;
  eng::Handle<eng::Camera> Cameraobj;
  std::vector<eng::Handle<eng::Object>> Effects;
  std::vector<float> Limitvalues;
  int Moveindexvalue = -1;
  bool Issucess = false;
  PlayerAnimType PlayerAnim = PlayerAnimType::Idle;
  std::vector<eng::Handle<eng::Object>> DisableObjects;

  // |cos| of the angle between the up axis and the line to the target: the bands.
  static constexpr float kTargetBand = 0.9f;
  static constexpr float kRestBand = 0.2f;

  void OnMouseClick();
  void SnapTargetPoint();
  void SnapInittPoint();
  void OnSuccess();
  void Moveplayernow();
  void SetPlayerIdleAnim();
  void Restrictgas();
  eng::Vec3 GetMouseWorldPos() const;
  eng::Vec3 GetMouseDiffVec(eng::Vec3 point) const;

 protected:
  void Frame() override;

 private:
  void PointUpAt(eng::Vec3 direction);
};
