/*
 * Asks whichever store prefs() returns at that moment: on scene load for the damage notice, at
 * frame end for overdue writes.
 */
#include "engine/prefs/PrefsService.h"

#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"

namespace eng {

PrefsService::PrefsService(SceneManager& scenes) {
    scenes.OnSceneLoaded([](const std::string&) {
        if (prefs().TakeDamagedNotice()) services().toast->ShowToast(Prefs::kDamagedNotice);
    });
}

void PrefsService::EndOfFrame() {
    prefs().FlushWhenDue();
}

}  // namespace eng
