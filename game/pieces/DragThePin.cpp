/*
 * A tap flips the pin between pushed in and pulled out, and the frame step then moves it towards
 * the marker of its present state. Coming within one unit of the pulled-out marker counts as
 * arrival, which schedules the hero's send by method name after MoveTime. A send that finds the
 * way blocked sets waitingToSend_, and the frame step tries it again.
 */
#include "game/pieces/DragThePin.h"

#include "engine/core/FieldTypes.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/level/Playercontroller.h"
#include "game/pieces/PieceActions.h"

PE_COMPONENT(DragThePin, eng::Component) {
  t.Field("Moveindexvalue", &DragThePin::Moveindexvalue);
  t.Field("MoveTime", &DragThePin::MoveTime);
  t.Field("Pin", &DragThePin::Pin);
  t.Field("InitalPosi", &DragThePin::InitalPosi);
  t.Field("FinalPosi", &DragThePin::FinalPosi);
  t.Field("Isdrag", &DragThePin::Isdrag);
  t.Field("isMove", &DragThePin::isMove);
  t.Field("speed", &DragThePin::speed);
  t.Field("IsMovePlayer", &DragThePin::IsMovePlayer);
  t.Field("isPlayerParent", &DragThePin::isPlayerParent);
  t.Field("DisableObjs", &DragThePin::DisableObjs);
  t.Field("EnableObjs", &DragThePin::EnableObjs);
  t.Field("AngryFishReff", &DragThePin::AngryFishReff);
  t.Field("FishMoveIndex", &DragThePin::FishMoveIndex);
  t.Field("SharkReff", &DragThePin::SharkReff);
  t.Field("SharkMoveIndex", &DragThePin::SharkMoveIndex);
  t.Method("MoveThePlayer", &DragThePin::MoveThePlayer);
}

void DragThePin::Created() { ShowState(); }

void DragThePin::ShowState() {
  eng::SetActive(EnableObjs, Isdrag);
  eng::SetActive(DisableObjs, !Isdrag);
}

void DragThePin::PointerDown() {
  Isdrag = !Isdrag;
  ShowState();
  if (!Isdrag) {
    // Clearing isMove lets the next pull count as a fresh arrival, and clearing waitingToSend_
    // drops a send that was blocked.
    isMove = false;
    waitingToSend_ = false;
    return;
  }
  if (AngryFishReff) {
    AngryFishReff->SetPath(FishMoveIndex);
    AngryFishReff->Startactionnow = true;
    // Later pulls pass kPathUsed to SetPath instead of the path from the level data.
    FishMoveIndex = pieces::kPathUsed;
  }
  if (SharkReff) {
    SharkReff->SetPath(SharkMoveIndex, false);
    SharkReff->Startactionnow = true;
    SharkMoveIndex = pieces::kPathUsed;
  }
}

void DragThePin::Frame() {
  if (pieces::HeroIsDead()) return;
  if (waitingToSend_ && Isdrag) MoveThePlayer();
  if (!Pin) return;
  const eng::Handle<eng::Object>& target = Isdrag ? FinalPosi : InitalPosi;
  if (!target) return;
  float t = world().time().deltaTime * speed;
  Pin->SetPosition(eng::Approach(Pin->position(), target->position(), t));
  if (Isdrag && !isMove && eng::Distance(Pin->position(), target->position()) < 1) {
    isMove = true;
    pieces::PlayPinSound();
    if (IsMovePlayer) {
      // If the pin is pushed in and pulled out again within MoveTime, the new timer replaces the
      // earlier one.
      CancelInvoke("MoveThePlayer");
      Invoke("MoveThePlayer", MoveTime);
    }
  }
}

void DragThePin::MoveThePlayer() {
  waitingToSend_ = false;
  if (!Playercontroller::Obj) return;
  // An index below 1 skips both this check and the move, but the hero can still be taken off his
  // parent.
  if (Moveindexvalue >= 1 && !Playercontroller::Obj->WayIsClear(Moveindexvalue)) {
    waitingToSend_ = true;
    return;
  }
  if (Moveindexvalue >= 1) pieces::MoveHero(Moveindexvalue);
  if (isPlayerParent) Playercontroller::Obj->object().SetParent(nullptr);
}
