/*
 * Starts the social service on creation if it isn't running yet, then reports the app as active
 * there and after each change of the platform's resume counter. Login, logout and sharing go to
 * the same service, which is fetched anew at each use. The callbacks hold no pointer to the
 * component, so they don't depend on it still existing.
 */
#include "game/engagement/FacebookHandler.h"

#include "engine/core/FieldTypes.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "game/session/AdManager.h"

PE_COMPONENT(FacebookHandler, eng::Component) {
  t.Method("FBLogIn", &FacebookHandler::FBLogIn);
  t.Method("FBLogOut", &FacebookHandler::FBLogOut);
  t.Method("FBShare", &FacebookHandler::FBShare);
}

void FacebookHandler::Created() {
  instance = this;
  // Starting from the current count keeps earlier resumes from causing a second activation on the
  // first frame.
  resumesSeen_ = eng::services().app->Resumes();
  eng::SocialNetwork& social = *eng::services().social;
  if (social.IsInitialized()) {
    social.ActivateApp();
    return;
  }
  social.Initialize(
      [] {
        eng::SocialNetwork& network = *eng::services().social;
        if (network.IsInitialized())
          network.ActivateApp();
        else
          eng::Log("Failed to Initialize the Facebook SDK");
      },
      [](bool hidden) { eng::Log(std::string("social network: the game is ") + (hidden ? "covered" : "back")); });
}

void FacebookHandler::Frame() {
  const int resumes = eng::services().app->Resumes();
  // Several resumes between two frames, say from 2 to 4, lead to one activation.
  if (resumes == resumesSeen_) return;
  resumesSeen_ = resumes;
  eng::SocialNetwork& social = *eng::services().social;
  if (social.IsInitialized()) social.ActivateApp();
}

void FacebookHandler::Destroyed() {
  // A newer component may have taken over the handle, and that registration must stay.
  if (instance.get() == this) instance = nullptr;
}

void FacebookHandler::FBLogIn() {
  eng::SocialNetwork& social = *eng::services().social;
  if (social.IsLoggedIn()) {
    FBLogOut();
    return;
  }
  // The callback gets its own copy of the requested permissions, since perms may have changed or
  // gone by the time the answer comes.
  std::vector<std::string> granted = perms;
  social.LogIn(perms, [granted](bool ok, int /*errorCode*/) {
    if (!ok) {
      eng::Log("User cancelled login");
      return;
    }
    std::string list;
    for (const auto& permission : granted) list += (list.empty() ? "" : ", ") + permission;
    eng::Log("------ FB login successfull; permissions: " + list);
  });
}

void FacebookHandler::FBLogOut() { eng::services().social->LogOut(); }

void FacebookHandler::FBShare() {
  AdManager* ads = AdManager::instance.get();
  const std::string link = ads ? ads->ShareUrl : std::string();
  if (link.empty()) {
    eng::LogWarning("social network: no link to share yet");
    return;
  }
  eng::services().social->ShareLink(link, {}, {}, [](bool ok, int errorCode) {
    if (ok)
      eng::Log("-------- ShareLink success!");
    else
      eng::Log("-------- ShareLink error " + std::to_string(errorCode));
  });
}
