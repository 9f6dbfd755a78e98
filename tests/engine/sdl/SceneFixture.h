#pragma once

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <queue>
#include <string>
#include <vector>

#include "engine/render/Screen.h"
#include "engine/runtime/Runtime.h"
#include "engine/sdl/SceneRenderer.h"
#include "tests/engine/sdl/Canvas.h"

namespace eng::sdl::testing {

// A content folder with one plain white picture, "solid", and a 270 x 480 off-screen canvas
// (a quarter of the reference canvas) to draw its scenes on. The camera in `Camera()` shows
// 20 units from top to bottom on black, so one world unit is 24 pixels.
class SceneFixture {
 public:
  static constexpr int kW = 270, kH = 480;
  static constexpr float kPixelsPerUnit = 24;

  SceneFixture() {
    std::filesystem::create_directories(content.Path("pictures"));
    content.Write("pictures/solid.svg",
                  R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">)"
                  R"(<rect x="0" y="0" width="64" height="64" fill="#ffffff"/></svg>)");
  }

  // Drawing sets the screen to the view's size; other tests expect the reference screen.
  ~SceneFixture() {
    Screen::width = Screen::kReferenceWidth;
    Screen::height = Screen::kReferenceHeight;
  }

  static std::string Camera(const std::string& extraComponents = "") {
    return R"({"name": "Cam", "tag": "MainCamera", "position": [0, 0, -10], "components": [
              {"type": "Camera", "orthographicSize": 10, "backgroundColor": [0, 0, 0, 1]})" +
           extraComponents + "]}";
  }

  // Loads a scene of these objects, runs a frame and draws it over the whole canvas.
  void Show(const std::string& objects, SDL_Rect view = {0, 0, kW, kH}) {
    rt = std::make_unique<Runtime>(RuntimeOptions{content.Path("")});
    rt->LoadSceneJson(R"({"objects": [)" + objects + "]}");
    rt->Step(1);
    Redraw(view);
  }
  void Redraw(SDL_Rect view = {0, 0, kW, kH}) {
    SceneRenderer renderer(canvas.Renderer());
    renderer.Draw(rt->world(), view);
  }

  // Target pixel of a world point.
  static SDL_Point At(float x, float y) {
    return {int(kW / 2 + x * kPixelsPerUnit), int(kH / 2 - y * kPixelsPerUnit)};
  }

  // Whether lit pixels connect `from` to `to`.
  bool Connected(SDL_Point from, SDL_Point to) {
    std::vector<bool> seen(std::size_t(kW) * kH, false);
    std::queue<SDL_Point> todo;
    if (!canvas.Lit(from.x, from.y)) return false;
    todo.push(from);
    seen[std::size_t(from.y) * kW + from.x] = true;
    while (!todo.empty()) {
      SDL_Point p = todo.front();
      todo.pop();
      if (p.x == to.x && p.y == to.y) return true;
      for (SDL_Point d : {SDL_Point{1, 0}, SDL_Point{-1, 0}, SDL_Point{0, 1}, SDL_Point{0, -1}}) {
        SDL_Point q{p.x + d.x, p.y + d.y};
        if (q.x < 0 || q.y < 0 || q.x >= kW || q.y >= kH) continue;
        std::size_t i = std::size_t(q.y) * kW + q.x;
        if (seen[i] || !canvas.Lit(q.x, q.y)) continue;
        seen[i] = true;
        todo.push(q);
      }
    }
    return false;
  }

  TempDir content;
  Canvas canvas{kW, kH};
  std::unique_ptr<Runtime> rt;
};

}  // namespace eng::sdl::testing
