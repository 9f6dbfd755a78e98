#pragma once

#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/EnumField.h"
#include "engine/core/Handle.h"
#include "engine/ui/RawImage.h"

// A button on the end pages that shows the picture of one of the more-games entries and opens
// that game's store link when pressed. It hides itself when the promotion is switched off or
// its picture has not arrived yet.
class Internaladvertisement : public eng::Component {
 public:
  enum class Games { Game1 = 0, Game2 = 1, Game3 = 2, Game4 = 3, Game5 = 4 };
  static constexpr std::size_t kLinkSlots = 5;

  // Set in the scene: where the picture shows and which more-games entry it shows.
  eng::Handle<eng::RawImage> Gameimage;
  Games Advertisementgames = Games::Game1;
  std::array<std::string, kLinkSlots> Gamenavigationlinks;
  int Gameindexvalue = 0;

  void Advertisementgamesbuttonclicked();

 protected:
  void Enabled() override;

 private:
  // Fills the button from the session manager's lists; false when it has to hide.
  bool Fill();
  bool bound_ = false;
};

// Scene files may name the entry ("Game1" to "Game5") or give its number.
template <>
struct eng::FieldTraits<Internaladvertisement::Games> : eng::NamedEnum<Internaladvertisement::Games> {
  static void Load(Internaladvertisement::Games& v, const nlohmann::json& j, eng::FieldLoader&);
};
