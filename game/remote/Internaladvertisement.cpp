/*
 * Each time the object is enabled, `Fill` reads the session manager's lists afresh, and the object
 * switches itself off if anything needed is absent. The links are copied into the component, so a
 * press needs only `Gameindexvalue` and that copy, not the manager.
 */
#include "game/remote/Internaladvertisement.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/FieldTypes.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "game/session/AdManager.h"

void eng::FieldTraits<Internaladvertisement::Games>::Load(Internaladvertisement::Games& v,
                                                          const nlohmann::json& j, eng::FieldLoader&) {
  using G = Internaladvertisement::Games;
  LoadNamed(v, j, {{G::Game1, "Game1"}, {G::Game2, "Game2"}, {G::Game3, "Game3"}, {G::Game4, "Game4"},
                   {G::Game5, "Game5"}});
}

PE_COMPONENT(Internaladvertisement, eng::Component) {
  t.Field("Gameimage", &Internaladvertisement::Gameimage);
  t.Field("Advertisementgames", &Internaladvertisement::Advertisementgames);
  t.Method("Advertisementgamesbuttonclicked", &Internaladvertisement::Advertisementgamesbuttonclicked);
}

void Internaladvertisement::Enabled() {
  // Once hidden, the button tries again only when something else activates its object.
  if (!Fill()) object().SetActive(false);
}

bool Internaladvertisement::Fill() {
  const AdManager* ads = AdManager::instance.get();
  if (!ads || ads->IsMoreGamesOn == 0) return false;
  if (ads->MgLinkToList.empty() || ads->MgImgList.empty()) return false;
  try {
    Gameindexvalue = int(Advertisementgames);
    // An entry beyond the end of the list falls back to the first: with three links, Game4 (3)
    // becomes 0, while Game3 (2) stays.
    if (Gameindexvalue >= int(ads->MgLinkToList.size())) Gameindexvalue = 0;
    // The button keeps five links; a longer list's further entries are not reachable from it.
    Gamenavigationlinks.fill({});
    // With three links the last two slots stay empty; with seven, the first five are taken.
    std::copy_n(ads->MgLinkToList.begin(), std::min(kLinkSlots, ads->MgLinkToList.size()),
                Gamenavigationlinks.begin());
    // The picture list may be shorter than the link list. `at` then throws, and the catch below
    // turns that into a hidden button.
    const auto& picture = ads->MgImgList.at(std::size_t(Gameindexvalue));
    if (!picture) {
      eng::Log("------ MoreGame Image not loaded yet");
      return false;
    }
    eng::RawImage* image = Gameimage.get();
    if (!image) throw std::runtime_error("no Gameimage to show the picture in");
    image->texture = picture;
    // `Fill` runs at every enabling, but the listener may be added only once, or a single press
    // would open the link several times.
    if (!bound_) {
      eng::Button* button = object().GetComponent<eng::Button>();
      if (!button) throw std::runtime_error("no button to press");
      // The listener holds a handle rather than `this`, so a press after the component has gone
      // does nothing.
      eng::Handle<Internaladvertisement> self(this);
      button->onClick.AddListener([self] {
        if (self) self->Advertisementgamesbuttonclicked();
      });
      bound_ = true;
    }
  } catch (const std::exception& error) {
    // A button that cannot open its game would do nothing when pressed: it hides instead.
    eng::Log(std::string("--------- Internal Advertisement Got Error =") + error.what());
    return false;
  }
  return true;
}

void Internaladvertisement::Advertisementgamesbuttonclicked() {
  // `Gameindexvalue` is a public field, so it is checked against the array's size before it is
  // used as an index.
  if (Gameindexvalue < 0 || Gameindexvalue >= int(kLinkSlots)) return;
  const std::string& link = Gamenavigationlinks[std::size_t(Gameindexvalue)];
  // The opener takes only http, https and market links; anything else a document names is refused.
  if (!eng::services().links->Open(link)) eng::LogWarning("cross-promotion: the link " + link + " was not opened");
}
