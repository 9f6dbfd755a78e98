#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/hazards/AngryFishControler.h"
#include "game/hazards/Interactableobj.h"
#include "game/hazards/SharkControler.h"

// A pin toggled by a tap. It glides towards the marker of its state; each arrival at the
// pulled-out marker plays the pin sound and may send the hero on, off the platform it rode.
class DragThePin : public eng::Component {
 public:
  int Moveindexvalue = 0;
  float MoveTime = 0;
  eng::Handle<eng::Object> Pin;
  eng::Handle<eng::Object> InitalPosi;
  eng::Handle<eng::Object> FinalPosi;
  bool Isdrag = false;  // pulled out
  bool isMove = false;  // the arrival at the pulled-out marker has been handled
  float speed = 2;
  bool IsMovePlayer = true;
  bool isPlayerParent = true;
  std::vector<eng::Handle<eng::Object>> DisableObjs;  // active while pushed in
  std::vector<eng::Handle<eng::Object>> EnableObjs;   // active while pulled out
  eng::Handle<AngryFishControler> AngryFishReff;
  int FishMoveIndex = 0;
  eng::Handle<::SharkControler> SharkReff;
  int SharkMoveIndex = 0;

  // Sends the hero on, off the platform he rode. While a wall, a closed gate or a pin bar still
  // stands across his way the send waits, tried again each frame, until the way opens or the pin
  // is pushed back in.
  void MoveThePlayer();

  void PointerDown() override;

 protected:
  void Created() override;
  void Frame() override;

 private:
  void ShowState();
  bool waitingToSend_ = false;
};
