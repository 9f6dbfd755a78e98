#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/Picture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// The complete page of the menu-template page set, opened by its page manager.
class LevelCompletePage : public eng::Component {
 public:
  eng::Handle<eng::Text> LevelNo;
  eng::Handle<eng::Text> LevelPercentageText;
  std::vector<eng::Handle<eng::Image>> AllPointer;
  std::vector<eng::Sprite> PointerSprite;  // passed, pending
  eng::Handle<eng::Image> LevelProgressBar;

  void Open();
  void Next();
  void Close();
};
