/*
 * Switches the menu on and off; starting the game activates the linked level selection object, if
 * there is one, and hides the menu either way.
 */
#include "game/core/MenuPage.h"

#include "engine/core/FieldTypes.h"

PE_COMPONENT(MenuPage, eng::Component) {
  t.Field("Levelselection", &MenuPage::Levelselection);
  t.Method("Open", &MenuPage::Open);
  t.Method("Close", &MenuPage::Close);
  t.Method("StartGame", &MenuPage::StartGame);
}

void MenuPage::Open() { object().SetActive(true); }

void MenuPage::Close() { object().SetActive(false); }

void MenuPage::StartGame() {
  if (eng::Object* page = Levelselection.get()) page->SetActive(true);
  Close();
}
