#include "game/remote/XMLLoadHandler.h"

#include "engine/core/FieldTypes.h"
#include "engine/core/Log.h"
#include "game/session/AdManager.h"

PE_COMPONENT(XMLLoadHandler, eng::Component) {}

void XMLLoadHandler::Created() {
  instance = this;
  AdManager::Parts.IsXmlDataLoaded = [this] { return IsXmlDataLoaded; };
}

void XMLLoadHandler::Destroyed() {
  if (instance.get() == this) AdManager::Parts.IsXmlDataLoaded = nullptr;
}

void XMLLoadHandler::Started() {
  IsXmlDataLoaded = false;
  CommonDocumentNotFetched();
}

void XMLLoadHandler::CommonDocumentNotFetched() {
  eng::Log("remote configuration: not fetched; the built-in settings stay");
  IsXmlDataLoaded = true;
  if (AdManager* ads = AdManager::instance.get()) ads->SetInitialAdIndex(true);
}
