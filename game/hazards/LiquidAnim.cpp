/*
 * Plays a sprite sheet as a looping animation on the renderer's material. Started validates the
 * setup and cuts the sheet into regions once; Frame then picks a region by elapsed time through
 * FrameAt, moves the offset on and writes both to the material. A bad setup logs a warning and
 * disables the component.
 */
#include "game/hazards/LiquidAnim.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldTypes.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

PE_COMPONENT(LiquidAnim, eng::Component) {
  t.Field("AnimTileX", &LiquidAnim::AnimTileX);
  t.Field("AnimTileY", &LiquidAnim::AnimTileY);
  t.Field("animSpeedFPS", &LiquidAnim::animSpeedFPS);
  t.Field("framesCount", &LiquidAnim::framesCount);
  t.Field("textureSize", &LiquidAnim::textureSize);
  t.Field("scrollSpeed", &LiquidAnim::scrollSpeed);
  t.Field("currentOffset", &LiquidAnim::currentOffset);
}

void LiquidAnim::Started() {
  _startTime = world().time().time;
  eng::Renderer* renderer = GetComponent<eng::Renderer>();
  std::shared_ptr<eng::Texture> sheet = renderer ? renderer->material().mainTexture : nullptr;
  std::string why;
  if (!renderer)
    why = "has no renderer";
  else if (!sheet || !sheet->readable())
    why = "needs a main texture of known size to slice";
  else if (AnimTileX <= 0 || AnimTileY <= 0)
    why = "needs at least one tile across and down";
  else if (framesCount <= 0)
    why = "needs at least one frame";
  if (!why.empty()) {
    eng::LogWarning(object().Path() + ": the flip-book " + why + ", so it stands still");
    SetEnabled(false);
    return;
  }
  // Slicing stops at the sheet's tile count, so the frame count is lowered to match; otherwise
  // FrameAt could hold on the last region while the clock ran on.
  if (framesCount > AnimTileX * AnimTileY) {
    eng::LogWarning(object().Path() + ": the flip-book's sheet holds " + std::to_string(AnimTileX * AnimTileY) +
                    " frames, not " + std::to_string(framesCount) + "; it plays those");
    framesCount = AnimTileX * AnimTileY;
  }
  // Whole-number division: a sheet 512 wide with 8 tiles gives 64 each, while 100 wide gives 12
  // and leaves the last 4 pixels unused.
  int w = sheet->size.width / AnimTileX, h = sheet->size.height / AnimTileY;
  _animationTexture.clear();
  for (int row = 0; row < AnimTileY && int(_animationTexture.size()) < framesCount; ++row)
    for (int col = 0; col < AnimTileX && int(_animationTexture.size()) < framesCount; ++col)
      _animationTexture.push_back(eng::Texture::Region(sheet, {col * w, row * h, w, h}));
}

int LiquidAnim::FrameAt(double now) {
  // With an 8 by 8 sheet at 25 frames per second, one second gives 25 and 2.56 seconds wraps to 0.
  // With framesCount 60, the value reaches 60 after 2.4 seconds and the clock restarts below.
  double f = std::fmod((now - _startTime) * animSpeedFPS, double(AnimTileX) * AnimTileY);
  // Frames past the last one (a sheet with blank tiles at its end) are never shown: the clock
  // starts again at the first.
  if (f >= framesCount || f < 0) {
    _startTime = now;
    f = 0;
  }
  return std::clamp(int(std::floor(f)), 0, std::max(0, int(_animationTexture.size()) - 1));
}

void LiquidAnim::Frame() {
  if (_animationTexture.empty()) return;
  eng::Renderer* renderer = GetComponent<eng::Renderer>();
  if (!renderer) return;
  int frame = FrameAt(world().time().time);
  eng::Material& m = renderer->material();
  m.mainTextureScale = textureSize;
  // Adds up frame by frame, so changing scrollSpeed while playing alters the drift without a jump.
  currentOffset = currentOffset + scrollSpeed * world().time().deltaTime;
  m.mainTextureOffset = currentOffset;
  m.mainTexture = _animationTexture[std::size_t(frame)];
}

void LiquidAnim::Destroyed() { _animationTexture.clear(); }
