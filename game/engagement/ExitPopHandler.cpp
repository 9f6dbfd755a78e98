/*
 * Turns a press of the back button into one of three outcomes: the web page's back action, closing
 * the game's own popup, or opening it. isNativeExtiOpened records that the popup is up, which
 * makes a second press close it.
 */
#include "game/engagement/ExitPopHandler.h"

#include "engine/core/FieldTypes.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/tween/Tween.h"
#include "game/engagement/PopupMotion.h"
#include "game/engagement/WebViewController.h"
#include "game/session/AdManager.h"

PE_COMPONENT(ExitPopHandler, eng::Component) {
  t.Field("ExitInNoNet", &ExitPopHandler::ExitInNoNet);
  t.Field("PopUp", &ExitPopHandler::PopUp);
  t.Field("YesBtn", &ExitPopHandler::YesBtn);
  t.Field("NoBtn", &ExitPopHandler::NoBtn);
  t.Method("BackPressed", &ExitPopHandler::BackPressed);
  t.Method("YesClick", &ExitPopHandler::YesClick);
  t.Method("NoClick", &ExitPopHandler::NoClick);
}

void ExitPopHandler::Created() {
  instance = this;
  if (eng::Object* page = ExitInNoNet.get()) page->SetActive(false);
}

void ExitPopHandler::Frame() {
  if (eng::Input::GetKeyDown(eng::Key::Escape)) BackPressed();
}

void ExitPopHandler::BackPressed() {
  WebViewController* web = WebViewController::instance.get();
  AdManager* ads = AdManager::instance.get();
  const bool pageShowing = web && (web->showWebView || web->showExitView);
  const bool exitPageKnown = ads && !ads->ExitLink.empty();
  // A web page already on show gets the press even without a connection, so the player can still
  // back out of it after the network drops. While the game's own popup is open, the press skips
  // this branch and closes the popup instead.
  if (web && (AdManager::isWifi_OR_Data_Availble() || pageShowing) && !isNativeExtiOpened && exitPageKnown) {
    web->BackPressedAction();
    return;
  }
  if (isNativeExtiOpened) {
    CloseOwnPopup();
    return;
  }
  OpenOwnPopup();
}

void ExitPopHandler::OpenOwnPopup() {
  eng::Object* page = ExitInNoNet.get();
  // Leaving before the flag is set lets the next press try again.
  if (!page) return;
  page->SetActive(true);
  // The pause menu freezes scaled time; the question must still come up over it.
  popup::SlideIn(PopUp.get(), true);
  // Yes grows from 0.4 to 0.9 seconds, No from 0.5 to 1.0.
  popup::GrowIn(YesBtn.get(), kButtonSeconds, kYesDelay, true);
  popup::GrowIn(NoBtn.get(), kButtonSeconds, kNoDelay, true);
  isNativeExtiOpened = true;
}

void ExitPopHandler::CloseOwnPopup() {
  if (eng::Object* page = ExitInNoNet.get()) page->SetActive(false);
  isNativeExtiOpened = false;
}

void ExitPopHandler::YesClick() { eng::services().app->Quit(); }

void ExitPopHandler::NoClick() { CloseOwnPopup(); }
