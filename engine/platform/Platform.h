#pragma once

#include <filesystem>
#include <memory>

#include "engine/platform/Analytics.h"
#include "engine/platform/App.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Deferred.h"
#include "engine/platform/LinkOpener.h"
#include "engine/platform/Notifications.h"
#include "engine/platform/Reachability.h"
#include "engine/platform/SocialNetwork.h"
#include "engine/platform/StoreReview.h"
#include "engine/platform/Toast.h"
#include "engine/platform/Vibration.h"
#include "engine/platform/WebView.h"
#include "engine/web/WebRequest.h"

namespace eng {

// The platform services the game calls, as currently installed. None of the pointers is null.
struct Services {
  LinkOpener* links = nullptr;
  ToastModel* toast = nullptr;
  Vibration* vibration = nullptr;
  Reachability* reachability = nullptr;
  App* app = nullptr;
  AnalyticsSink* analytics = nullptr;
  LocalNotifications* notifications = nullptr;
  StoreReview* review = nullptr;
  SocialNetwork* social = nullptr;
  WebViewModel* webView = nullptr;
  // Empty when there is no data folder (nothing is written then).
  std::filesystem::path dataDir;
};

// Until InitServices runs, the desktop services keep analytics and notifications in memory.
Services& services();

// Makes `vibration` the vibration service for as long as it lives, then puts back the one before.
class ScopedVibration {
 public:
  explicit ScopedVibration(Vibration& vibration) : previous_(services().vibration) {
    services().vibration = &vibration;
  }
  ~ScopedVibration() { services().vibration = previous_; }
  ScopedVibration(const ScopedVibration&) = delete;
  ScopedVibration& operator=(const ScopedVibration&) = delete;

 private:
  Vibration* previous_;
};

// Delivers the platform services' results that wait for the frame loop; once per frame.
void PollServices();

// The desktop implementations, owned together.
class DesktopServices {
 public:
  explicit DesktopServices(const std::filesystem::path& dataDir);
  DesktopServices(const DesktopServices&) = delete;
  DesktopServices& operator=(const DesktopServices&) = delete;

  Services View();

  DesktopLinkOpener links;
  ToastModel toast;
  LogVibration vibration;
  DesktopReachability reachability;
  App app;
  std::unique_ptr<AnalyticsSink> analytics;
  std::unique_ptr<LocalNotifications> notifications;
  DesktopStoreReview review;
  SocialNetworkModel social;
  WebViewModel webView;
  std::filesystem::path dataDir;
};

// Makes the desktop services current, writing their files in `dataDir` (created when missing).
// The front end keeps the returned object to draw the toast, the web view and the dialogs.
DesktopServices& InitServices(const std::filesystem::path& dataDir);

// Test stand-ins for every service (and the web client), installed while the object lives.
class StandInServices {
 public:
  explicit StandInServices(const std::filesystem::path& dataDir = {});
  ~StandInServices();
  StandInServices(const StandInServices&) = delete;
  StandInServices& operator=(const StandInServices&) = delete;

  RecordingLinkOpener links;
  ToastModel toast;
  RecordingVibration vibration;
  FixedReachability reachability;
  App app;
  MemoryAnalytics analytics;
  MemoryNotifications notifications;
  StoreReviewModel review;
  SocialNetworkModel social;
  WebViewModel webView;
  FakeWebClient web;

 private:
  Services previous_;
  ScopedWebClient useWeb_;
};

}  // namespace eng
