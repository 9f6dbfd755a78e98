#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

using RateSuccessCheck = std::function<void()>;

// The game's own rate popup: the player picks stars; four or more lead to the store page, fewer
// to a thank-you. With the store's in-game review switched on, the store's dialog comes up
// instead and this popup stays hidden.
class RatePopHandler : public eng::Component {
 public:
  static inline eng::Handle<RatePopHandler> instance;

  // Raised once the player has rated or thanked; rate buttons stop offering the popup.
  struct RateSuccessEvent {
    void Add(const void* owner, RateSuccessCheck check);
    void Remove(const void* owner);
    void Raise();
    std::vector<std::pair<const void*, RateSuccessCheck>> subscribers;
  };
  static inline RateSuccessEvent RateSuccessCallBack;

  static constexpr int kStoreStars = 4;
  static constexpr float kCloseSeconds = 0.5f;
  static constexpr float kCloseDelay = 1.0f;

  eng::Handle<eng::Object> PopUp;
  eng::Handle<eng::Object> CloseBtn;
  std::vector<eng::Handle<eng::Object>> FillStars;
  eng::Handle<eng::Object> RateBtn;
  eng::Handle<eng::Object> ThankYouBtn;
  eng::Handle<eng::Text> Desc;
  std::string PackageId = "com.quorbel.pinescape";

  void Open();
  void StarClick(int n);
  void RateClick();
  void ThankYouClick();
  void Close();

  bool IsShown() const;
  // The store's app-details link of the game.
  std::string StoreLink() const;

 protected:
  void Created() override;
  void Destroyed() override;

 private:
  void Finish();
  int stars_ = 0;
};
