#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// The page shown while the next scene loads behind a progress bar. Every caller loads a scene
// the same way: set `Levelname`, `Open` the page, then `Gotolevel`.
class LoadingPage : public eng::Component {
 public:
  // Name of the scene to load next; kept across scene loads.
  static inline std::string Levelname;
  static inline eng::Handle<LoadingPage> _instance;
  static LoadingPage* Instance() { return _instance.get(); }

  std::shared_ptr<eng::AsyncLoad> _async;
  eng::Handle<eng::Image> _ProgressBarSlider;
  eng::Handle<eng::Text> _Loadingnumbertext;
  // A load was started since the page was last enabled: two presses in one frame load once.
  bool Onlyonce = false;

  void Open();
  void Close();
  void Gotolevel();
  void OnSceneLoaded(const std::string& scene);

  // The bar's fill and caption for a load progress of 0..1.
  static float BarFill(float progress);
  static std::string Caption(float fill);

 protected:
  void Created() override;
  void Enabled() override;
  void Disabled() override;
  void Frame() override;

 private:
  eng::Routine LoadRoutine();
  // Whether a finished load closes the page: while the page is on.
  bool subscribed_ = false;
};
