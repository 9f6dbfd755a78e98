#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/ads/AdReadiness.h"

// The command line of the game.
struct Options {
  // A window or headless picture larger than this a side would take gigabytes to draw into.
  static constexpr int kMinWindowSide = 100, kMaxWindowSide = 8192;

  bool help = false;
  bool version = false;
  std::string dataDir;      // empty: the player's data folder, or a throw-away one (Development)
  std::string contentDir;   // empty: the content found beside the executable
  int windowWidth = 540, windowHeight = 960;
  bool fullscreen = false;
  std::string scene;        // empty: the start-up scene
  std::optional<int> level; // play this level (stored as the current level)
  std::string screenshot;   // write the frame after `frames` frames here, then quit
  int frames = 0;           // 0: run until closed
  bool headless = false;
  std::string notification; // the callback text of the notification that launched the game
  bool autoplay = false;
  int firstLevel = 0, lastLevel = 0;  // --levels A-B
  std::vector<int> skipByVideo;       // autoplay skips these levels through a reward video
  std::string configHost;   // empty: the embedded configuration documents
  eng::AdReadinessSettings ads;       // how ready the desktop advertising networks are
  bool devKeys = false;     // the keyboard shortcuts past the puzzles
  std::string record;       // write every input of the run to this file
  std::string replay;       // play this recorded run again
  bool watch = false;       // reload the scene when its content files change
  bool watchCheck = false;  // and print the level checker's verdict after each reload
  std::string command;      // a tool run instead of the game, e.g. "check-levels"
  std::vector<std::string> commandArgs;

  // A development option was given: the run keeps its progress in a throw-away store unless
  // --data-dir names one.
  bool Development() const;
  bool NamesLevels() const { return level.has_value() || firstLevel > 0; }
};

struct ParseResult {
  std::optional<Options> options;
  std::string error;  // set when the command line cannot be used
};

ParseResult ParseOptions(const std::vector<std::string>& args);
// The levels asked by --level or --levels against the `levelCount` levels of the game: empty
// when they are there, else the message saying the range.
std::string CheckLevelRange(const Options& options, int levelCount);
std::string Usage();
