#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"

// The menu-ad popup of the cross-promotion: one large picture of another of the maker's games
// with a close button. Page events open it; each closing moves the rotation to the next picture.
class MenuAdPageHandler : public eng::Component {
 public:
  static inline eng::Handle<MenuAdPageHandler> instance;
  static constexpr float kFadeSeconds = 1.0f;
  static constexpr float kCloseButtonDelay = 2.5f;
  static constexpr float kCloseButtonGrow = 0.4f;

  // Set in the scene.
  eng::Handle<eng::Image> MenuAdImg;        // faded in when the popup shows
  eng::Handle<eng::RawImage> MenuAdImgNew;  // the promotion picture
  eng::Handle<eng::Object> CloseBtn;
  int OpenedMenuAdIndex = -1;

  void ShowPicture(std::shared_ptr<eng::Texture> picture);
  void Open();
  void showMenuAd();
  void Close();
  void MenuAdClick();

 protected:
  void Created() override;
  void Destroyed() override;
};
