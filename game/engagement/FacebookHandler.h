#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

// The social network's glue: starts the network's service and activates the app with it, logs
// the player in (or out, when already logged in) with the profile permissions the game reads,
// and shares the game's link; activates the app again each time the game comes back from being
// put away. Outcomes only go to the log; the service shows its own dialogs.
class FacebookHandler : public eng::Component {
 public:
  static inline eng::Handle<FacebookHandler> instance;

  std::vector<std::string> perms{"public_profile", "email"};

  void FBLogIn();
  void FBLogOut();
  void FBShare();

 protected:
  void Created() override;
  void Frame() override;
  void Destroyed() override;

 private:
  int resumesSeen_ = 0;
};
