#include "game/menu/Dummylevelselection.h"

#include "engine/core/FieldTypes.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"

PE_COMPONENT(Dummylevelselection, eng::Component) {
  t.Field("Loadingset", &Dummylevelselection::Loadingset);
  t.Method("Gotolevel", &Dummylevelselection::Gotolevel);
}

void Dummylevelselection::Started() {
  if (eng::Object* o = Loadingset.get()) o->SetActive(false);
}

void Dummylevelselection::Gotolevel(int /*level*/) {
  if (eng::Object* o = Loadingset.get()) o->SetActive(true);
  if (auto* scenes = world().Get<eng::SceneManager>()) scenes->LoadScene(kDemoScene);
}
