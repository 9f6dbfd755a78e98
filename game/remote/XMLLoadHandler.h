#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

// The remote configuration of the framework: the common document, the game's override, the
// category document and the location answer. The game does not fetch them yet, so every
// launch goes on as for a common document that could not be fetched: the session manager's
// values keep their defaults and start-up is told that the configuration has been dealt with.
class XMLLoadHandler : public eng::Component {
 public:
  static inline eng::Handle<XMLLoadHandler> instance;

  // True once the common document has been read to its end, or could not be fetched.
  bool IsXmlDataLoaded = false;

 protected:
  void Created() override;
  void Started() override;
  void Destroyed() override;

 private:
  void CommonDocumentNotFetched();
};
