#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// Largest side accepted for a downloaded picture; the game's pictures are well under it.
inline constexpr int kMaxPictureSide = 4096;

struct PictureDimensions {
  int width = 0, height = 0;
};

// Whether `bytes` are a whole PNG or JPEG picture that decodes, of a size between 1 and
// kMaxPictureSide on each side. Nothing when they are not, and then `why` says what is wrong.
std::optional<PictureDimensions> CheckPictureBytes(std::string_view bytes, std::string* why = nullptr);

}  // namespace eng
