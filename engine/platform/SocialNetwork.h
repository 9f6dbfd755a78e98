#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/PendingRequests.h"

namespace eng {

enum SocialErrorCode : int {
  kSocialNoError = 0,
  kSocialCancelled = 1,
  kSocialFailed = 2,
};

class SocialNetwork {
 public:
  virtual ~SocialNetwork() = default;

  virtual bool IsInitialized() const = 0;
  // `initialized` arrives in a later frame; `hideGame` when the network's dialog covers the
  // game (true) or leaves it (false).
  virtual void Initialize(std::function<void()> initialized,
                          std::function<void(bool hidden)> hideGame) = 0;
  virtual void ActivateApp() = 0;
  virtual bool IsLoggedIn() const = 0;
  virtual void LogIn(const std::vector<std::string>& readPermissions, PlatformCallback done) = 0;
  virtual void LogOut() = 0;
  virtual void ShareLink(const std::string& url, const std::string& title,
                         const std::string& description, PlatformCallback done) = 0;
};

// Desktop stand-in: log-in and share wait for the front end's dialog (or a test) to answer.
class SocialNetworkModel final : public SocialNetwork {
 public:
  bool IsInitialized() const override { return initialized_; }
  void Initialize(std::function<void()> initialized,
                  std::function<void(bool hidden)> hideGame) override;
  void ActivateApp() override {
    activated_ = true;
    ++activations_;
  }
  bool IsLoggedIn() const override { return loggedIn_; }
  void LogIn(const std::vector<std::string>& readPermissions, PlatformCallback done) override;
  void LogOut() override { loggedIn_ = false; }
  void ShareLink(const std::string& url, const std::string& title, const std::string& description,
                 PlatformCallback done) override;

  bool IsActivated() const { return activated_; }
  int Activations() const { return activations_; }
  bool HasPending() const { return requests_.HasPending(); }
  // "login" (detail: the permissions, comma-separated) or "share" (detail: the link).
  std::string PendingKind() const { return HasPending() ? requests_.Front().kind : std::string(); }
  std::string PendingDetail() const {
    return HasPending() ? requests_.Front().detail : std::string();
  }
  bool Answer(bool ok, int errorCode = kSocialNoError) { return requests_.Answer(ok, errorCode); }

 private:
  PendingRequests requests_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  bool initialized_ = false;
  bool activated_ = false;
  int activations_ = 0;
  bool loggedIn_ = false;
};

}  // namespace eng
