/*
 * Models a social network without contacting one. Initialize completes through the frame loop,
 * while LogIn and ShareLink queue requests that wait for an answer.
 */
#include "engine/platform/SocialNetwork.h"

#include "engine/platform/Deferred.h"

namespace eng {

void SocialNetworkModel::Initialize(std::function<void()> initialized,
                                    std::function<void(bool hidden)> /*hideGame*/) {
  PostToFrameLoop(
      [this, alive = std::weak_ptr<bool>(alive_), initialized = std::move(initialized)] {
        // The model may be gone when the frame loop gets here, so this check must precede any use
        // of `this`.
        if (alive.expired()) return;
        initialized_ = true;
        if (initialized) initialized();
      });
}

void SocialNetworkModel::LogIn(const std::vector<std::string>& readPermissions,
                               PlatformCallback done) {
  std::string detail;
  // Permissions "a" and "b" give "a,b".
  for (const auto& permission : readPermissions) detail += (detail.empty() ? "" : ",") + permission;
  requests_.Add("login", detail, [this, done = std::move(done)](bool ok, int errorCode) {
    // The flag is set first so that `done` already sees the login; a failed answer leaves it
    // unchanged.
    if (ok) loggedIn_ = true;
    if (done) done(ok, errorCode);
  });
}

void SocialNetworkModel::ShareLink(const std::string& url, const std::string& /*title*/,
                                   const std::string& /*description*/, PlatformCallback done) {
  requests_.Add("share", url, std::move(done));
}

}  // namespace eng
