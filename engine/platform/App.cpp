/*
 * Latches the quit request and logs only the first one.
 */
#include "engine/platform/App.h"

#include "engine/core/Log.h"

namespace eng {

void App::Quit() {
  if (!quitRequested_) Log("app: quit requested");
  quitRequested_ = true;
}

}  // namespace eng
