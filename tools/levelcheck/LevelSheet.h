#pragma once

#include <string>
#include <vector>

#include "tools/levelcheck/LevelChecker.h"

namespace levelcheck {

// Draws the frame each level offers the player's first move (the hero waiting at the end of
// its first walk) as thumbnails in a grid, each with its level number, into one PNG file.
// With the levels' reports, each thumbnail also carries its difficulty score and a bar plot of
// the scores, level by level, runs under the grid. False, with `error` naming what failed, when
// a level or the file cannot be made.
bool RenderLevelSheet(const Source& source, const std::vector<int>& levels, const std::string& file,
                      const Settle& settle, std::string& error, const std::vector<LevelReport>& reports = {});

}  // namespace levelcheck
