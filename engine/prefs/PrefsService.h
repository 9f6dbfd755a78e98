#pragma once

#include "engine/core/Service.h"

namespace eng {

class SceneManager;

// The current preferences store's part in the frame loop: changes the file could not take
// are tried again at the end of each frame, and a store that had to be started fresh because
// the old one was damaged is told to the player once a scene is up.
class PrefsService : public Service {
public:
    explicit PrefsService(SceneManager& scenes);
    void EndOfFrame() override;
};

}  // namespace eng
