#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

// The first-run page: the terms of service and the privacy policy, accept, leave the app, and
// the welcome gift. Until the player accepts, every launch stops here.
class WelcomePageHandler : public eng::Component {
 public:
  static inline eng::Handle<WelcomePageHandler> instance;
  // Set once the gift has been paid, so that it is paid once however often the page opens.
  static inline const std::string kWelcomeGiftClaimed = "WelcomeGiftClaimed";

  eng::Handle<eng::Object> PopUp;
  eng::Handle<eng::Button> ClaimBtn;
  eng::Handle<eng::Text> Desc;

  void Open();
  void Close();
  void Acceptbuttonclicked();
  void Termsbuttonclicked();
  void Privacypolicyclicked();
  void Closeappclicked();
  void claimBtnClick();

 protected:
  void Created() override;
  void Destroyed() override;

 private:
  void ShowClaimButton();
};
