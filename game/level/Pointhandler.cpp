#include "game/level/Pointhandler.h"

#include "engine/core/FieldTypes.h"
#include "game/level/Checkpoint.h"

PE_COMPONENT(Pointhandler, eng::Component) {
  t.Field("Allpoints", &Pointhandler::Allpoints);
  t.Field("Currentindexvalue", &Pointhandler::Currentindexvalue);
}

void Pointhandler::Created() {
  Obj = this;
  Currentindexvalue = 0;
}

int Pointhandler::GetCurrentindexvalue() { return Obj ? Obj->Currentindexvalue : 0; }
