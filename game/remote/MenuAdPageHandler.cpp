/*
 * The session manager asks for a picture through the `ShowMenuAd` hook. If the picture is there,
 * it is put in place and `Open` schedules `showMenuAd` after the manager's delay. `Close` cancels
 * a showing still waiting, moves the rotation on and hides the page. `IsMenuadloaded` is set from
 * `Open` on, so it is already true during the delay, before anything is visible.
 */
#include "game/remote/MenuAdPageHandler.h"

#include "engine/core/FieldTypes.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/tween/Tween.h"
#include "game/session/AdManager.h"

PE_COMPONENT(MenuAdPageHandler, eng::Component) {
  t.Field("MenuAdImg", &MenuAdPageHandler::MenuAdImg);
  t.Field("MenuAdImgNew", &MenuAdPageHandler::MenuAdImgNew);
  t.Field("CloseBtn", &MenuAdPageHandler::CloseBtn);
  t.Method("showMenuAd", &MenuAdPageHandler::showMenuAd);
  t.Method("Close", &MenuAdPageHandler::Close);
  t.Method("MenuAdClick", &MenuAdPageHandler::MenuAdClick);
}

void MenuAdPageHandler::Created() {
  instance = this;
  // The session manager asks for picture `index` of the configuration; one that has not arrived
  // shows nothing.
  AdManager::Parts.ShowMenuAd = [this](int index) {
    AdManager* ads = AdManager::instance.get();
    if (!ads || index < 0 || index >= int(ads->MenuAdTextures.size())) return false;
    std::shared_ptr<eng::Texture> picture = ads->MenuAdTextures[std::size_t(index)];
    if (!picture) return false;
    ShowPicture(std::move(picture));
    Open();
    return true;
  };
  object().SetActive(false);
}

void MenuAdPageHandler::Destroyed() {
  // Only the page currently registered clears the hook. An older page destroyed after a new one
  // was created leaves the new one's hook in place.
  if (instance.get() == this) AdManager::Parts.ShowMenuAd = nullptr;
}

void MenuAdPageHandler::ShowPicture(std::shared_ptr<eng::Texture> picture) {
  if (eng::RawImage* image = MenuAdImgNew.get()) image->texture = std::move(picture);
}

void MenuAdPageHandler::Open() {
  AdManager* ads = AdManager::instance.get();
  if (!ads) return;
  // Remembered for the click, which has to open the link of the picture on show even if the
  // manager's index has moved on since.
  OpenedMenuAdIndex = ads->CurrentMenuAdIndex;
  // Opening again during the delay starts the wait afresh instead of showing twice.
  CancelInvoke("showMenuAd");
  Invoke("showMenuAd", ads->menuAdDelay);
  ads->IsMenuadloaded = true;
}

void MenuAdPageHandler::showMenuAd() {
  object().SetActive(true);
  if (eng::Image* image = MenuAdImg.get()) {
    image->color.a = 0;
    eng::Handle<eng::Image> fading(image);
    // Ignoring the time scale lets the fade run while the game is paused. The callback checks its
    // handle because the image may be gone before the fade ends.
    eng::Tween::Value(image->object(), 0, 1, kFadeSeconds, [fading](float a) {
      if (fading) fading->color.a = a;
    }).SetIgnoreTimeScale(true);
  }
  if (eng::Object* close = CloseBtn.get()) {
    eng::Tween::Cancel(*close);
    close->SetLocalScale({1, 1, 1});
    close->SetLocalScale({0, 0, 1});
    // The button begins to grow 2.5 s after the popup shows and reaches full size at about 2.9 s.
    eng::Tween::Scale(*close, {1, 1, 1}, kCloseButtonGrow).SetDelay(kCloseButtonDelay).SetEase(eng::Ease::spring);
  }
}

void MenuAdPageHandler::Close() {
  CancelInvoke("showMenuAd");
  AdManager* ads = AdManager::instance.get();
  if (ads) ads->SetCurrentMenuAdIndex();
  object().SetActive(false);
  if (ads) ads->IsMenuadloaded = false;
}

void MenuAdPageHandler::MenuAdClick() {
  AdManager* ads = AdManager::instance.get();
  if (ads && OpenedMenuAdIndex >= 0 && OpenedMenuAdIndex < int(ads->MenuAdLinkTo.size())) {
    const std::string& link = ads->MenuAdLinkTo[std::size_t(OpenedMenuAdIndex)];
    eng::Log("MenuAdLink=" + link);
    // The opener takes only http, https and market links; anything else a document names is refused.
    if (!eng::services().links->Open(link)) eng::LogWarning("cross-promotion: the link " + link + " was not opened");
  }
  // The popup closes even when there was no link or it was refused.
  Close();
}
