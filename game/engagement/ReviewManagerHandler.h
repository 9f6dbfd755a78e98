#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/platform/StoreReview.h"

// The store's in-game review flow: ask the store for a review form, then show it. The game
// never learns whether the player rated; errors are only logged.
class ReviewManagerHandler : public eng::Component {
 public:
  static inline eng::Handle<ReviewManagerHandler> _instance;
  static ReviewManagerHandler* Instance() { return _instance.get(); }

  eng::StoreReview* _reviewManager = nullptr;
  std::optional<eng::ReviewTicket> _playReviewInfo;

  void OpenReivew();
  // A flow is under way; another request waits for it to end.
  bool InFlow() const { return inFlow_; }

 protected:
  void Created() override;

 private:
  bool inFlow_ = false;
};
