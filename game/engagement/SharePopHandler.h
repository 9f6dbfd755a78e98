#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

// Offers to share the game's link after chosen levels and pays `ShareCoins` for it. The offer
// is used up, and paid, only once the share has gone out; a share that fails leaves the popup
// open so the player can try again or close it.
class SharePopHandler : public eng::Component {
 public:
  static inline eng::Handle<SharePopHandler> instance;

  static constexpr float kCloseSeconds = 0.5f;
  static constexpr float kCloseDelay = 2.5f;
  static inline const std::string kShareFailed = "The link could not be shared";

  eng::Handle<eng::Object> PopUp;
  eng::Handle<eng::Object> CloseBtn;
  eng::Handle<eng::Text> Desc;

  void Open();
  void ShareClick();
  void Close();

  bool IsShown() const { return object().activeSelf(); }
  // A share is waiting for its answer; further presses wait for it.
  bool Sharing() const { return sharing_; }

 protected:
  void Created() override;
  void Destroyed() override;

 private:
  bool sharing_ = false;
};
