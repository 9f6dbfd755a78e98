#include "game/core/LoadingPage.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldTypes.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

PE_COMPONENT(LoadingPage, eng::Component) {
  t.Field("_ProgressBarSlider", &LoadingPage::_ProgressBarSlider);
  t.Field("_Loadingnumbertext", &LoadingPage::_Loadingnumbertext);
  t.Method("Open", &LoadingPage::Open);
  t.Method("Close", &LoadingPage::Close);
  t.Method("Gotolevel", &LoadingPage::Gotolevel);
}

float LoadingPage::BarFill(float progress) { return std::clamp(progress + 0.1f, 0.f, 1.f); }

std::string LoadingPage::Caption(float fill) {
  // The small margin keeps 0.45 + 0.1 reading 55, not the 54 its float product floors to.
  const int percent = int(std::floor(fill * 100.f + 1e-3f));
  return "Loading " + std::to_string(percent) + " %";
}

void LoadingPage::Created() {
  _instance = this;
  if (auto* scenes = world().Get<eng::SceneManager>())
    scenes->OnSceneLoaded(*this, [this](const std::string& scene) {
      if (subscribed_) OnSceneLoaded(scene);
    });
  object().SetActive(false);
}

void LoadingPage::Enabled() {
  Onlyonce = false;
  subscribed_ = true;
}

void LoadingPage::Disabled() { subscribed_ = false; }

void LoadingPage::Open() { object().SetActive(true); }

void LoadingPage::Close() {
  object().SetActive(false);
  subscribed_ = false;
}

void LoadingPage::Gotolevel() {
  if (Onlyonce) return;
  Onlyonce = true;
  if (eng::Image* bar = _ProgressBarSlider.get()) bar->SetFillAmount(0);
  StartRoutine(LoadRoutine());
}

eng::Routine LoadingPage::LoadRoutine() {
  if (Levelname.empty()) co_return;
  auto* scenes = world().Get<eng::SceneManager>();
  if (!scenes) co_return;
  _async = scenes->LoadSceneAsync(Levelname);
  std::shared_ptr<eng::AsyncLoad> op = _async;
  // Named, not a braced temporary in the co_await: g++ 12 destroys such a temporary twice when
  // the scene swap cuts the routine short.
  eng::WaitUntil finished{[op] { return op->isDone(); }};
  co_await finished;
  if (op->failed()) {
    // The scene we are on keeps running: give it back to the player instead of a bar that
    // never fills, and let the next press try again.
    eng::LogError("loading page: the scene \"" + op->scene() + "\" could not be loaded");
    _async.reset();
    Close();
  }
}

void LoadingPage::Frame() {
  if (!_async) return;
  const float fill = BarFill(_async->progress());
  if (eng::Image* bar = _ProgressBarSlider.get()) bar->SetFillAmount(fill);
  if (eng::Text* label = _Loadingnumbertext.get()) label->text = Caption(fill);
}

void LoadingPage::OnSceneLoaded(const std::string& /*scene*/) {
  Close();
}
