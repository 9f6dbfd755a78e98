#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/ads/AdReadiness.h"

// The command line of the game.
struct Options {
  bool help = false;
  bool version = false;
  std::string dataDir;      // empty: the app's data folder
  int windowWidth = 540, windowHeight = 960;
  bool fullscreen = false;
  std::string scene;        // empty: the start-up scene
  int level = 0;            // development: play this level (stored as the current level)
  std::string screenshot;   // write the frame after `frames` frames here, then quit
  int frames = 0;           // 0: run until closed
  bool headless = false;
  std::string notification; // the callback text of the notification that launched the game
  bool autoplay = false;
  int firstLevel = 0, lastLevel = 0;  // --levels A-B
  std::vector<int> skipByVideo;       // autoplay skips these levels through a reward video
  eng::AdReadinessSettings ads;       // how ready the desktop advertising networks are
  std::string command;      // a tool run instead of the game, e.g. "check-levels"
  std::vector<std::string> commandArgs;
};

struct ParseResult {
  std::optional<Options> options;
  std::string error;  // set when the command line cannot be used
};

ParseResult ParseOptions(const std::vector<std::string>& args);
std::string Usage();
