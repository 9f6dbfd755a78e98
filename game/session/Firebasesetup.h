#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

// Reports level starts, completions and failures to the analytics service once the service
// says it is ready; until then (or when it never is) the reports are dropped.
class Firebasesetup : public eng::Component {
 public:
  static inline eng::Handle<Firebasesetup> _instance;
  static Firebasesetup* Instance() { return _instance.get(); }
  static inline std::string Appname;

  static inline const std::string kProductName = "Pin Escape";
  static inline const std::string kSignUpMethod = "Google";
  static inline const std::string kUserIdSuffix = "Android";
  static inline const std::string kLevelName = "Level";
  static inline const std::string kLevelStart = "Level Start";
  static inline const std::string kLevelFail = "Level Fail";
  static inline const std::string kLevelComplete = "Level Complete";

  bool dependencyStatus = false;
  bool firebaseInitialized = false;

  // A page event: level starts (`InGame`), restarts after a failure (`LF`) and leaving a
  // completed level (`LC`) are reported; other pages report nothing.
  void SetGameAnalyticsEvent(int pageType, int LvlNo);

 protected:
  void Created() override;
  void Started() override;
  void Destroyed() override;
};
