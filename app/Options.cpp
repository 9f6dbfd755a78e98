/*
 * Turns the program's arguments into an Options value, or into one error message for the first
 * thing that does not fit. ParseOptions walks the arguments once from left to right, with small
 * parsers for numbers, pairs and lists, and then tests how the options combine, so their order on
 * the command line does not matter there. What it cannot judge is whether a level exists:
 * CheckLevelRange does that afterwards, once the caller knows the level count, and it relies on
 * the lower bounds ParseOptions has already enforced. When check-levels appears, the arguments
 * behind it are gathered for that command instead of being read as game options.
 */
#include "app/Options.h"

#include <algorithm>
#include <charconv>
#include <climits>

#include "tools/levelcheck/LevelChecker.h"

namespace {

// Used to recognise the command and to name it in errors; the help text in Usage spells the word
// out itself, so a new name has to go in both places.
const char* kCheckLevels = "check-levels";

// The whole string has to be a number within lo to hi: "12x", " 12", "+12", an empty string and a
// value too big for int all fail. `out` is written only on success, so a default held there
// survives a bad value.
bool ParseInt(const std::string& s, int& out, int lo = INT_MIN, int hi = INT_MAX) {
  int v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || v < lo || v > hi) return false;
  out = v;
  return true;
}

// Splits at the first `sep`: "540x960" gives 540 and 960. With '-' as separator a leading minus
// leaves the first half empty, so "-3-5" fails. `a` may already be written when `b` turns out bad;
// the callers then give up the whole Options.
bool ParsePair(const std::string& s, char sep, int& a, int& b, int lo = INT_MIN, int hi = INT_MAX) {
  size_t at = s.find(sep);
  return at != std::string::npos && ParseInt(s.substr(0, at), a, lo, hi) &&
         ParseInt(s.substr(at + 1), b, lo, hi);
}

// Reads "3,7" as 3 and 7, each within lo to hi. `out` is replaced only when every item is good.
bool ParseList(const std::string& s, std::vector<int>& out, int lo, int hi) {
  std::vector<int> values;
  size_t at = 0;
  // The test is <=, not <, so that an empty last item is still looked at: for "3," the second
  // round starts at 2, the size of the string, finds "" and fails. An empty string fails the same
  // way. After the last item `at` is size + 1, which ends the loop.
  while (at <= s.size()) {
    size_t comma = std::min(s.find(',', at), s.size());
    int v = 0;
    if (!ParseInt(s.substr(at, comma - at), v, lo, hi)) return false;
    values.push_back(v);
    at = comma + 1;
  }
  out = std::move(values);
  return true;
}

// The options that go with every run, the tool commands' included.
bool Common(const std::string& option) {
  return option == "--data-dir" || option == "--content-dir" || option == "--help" || option == "-h";
}

}  // namespace

// `level` counts by being given, whatever its number. --skip-by-video and --watch-check need no
// test of their own: ParseOptions takes the first only with --autoplay, and the second sets
// `watch` too. --record is left out, so a recorded run counts as a player's own.
bool Options::Development() const {
  return !scene.empty() || level || frames > 0 || !screenshot.empty() || headless || !notification.empty() ||
         autoplay || firstLevel > 0 || devKeys || !replay.empty() || watch;
}

// The options of check-levels are appended from the checker itself, so only the game's own options
// are described here and have to be kept in step with ParseOptions.
std::string Usage() {
  return std::string(
             "usage: pin-escape [options]\n"
             "       pin-escape [--data-dir DIR] [--content-dir DIR] check-levels [LEVEL...] [--chapter N]\n"
             "                  [--json FILE] [--jobs N] [--sheet FILE]\n"
             "\n"
             "Game:\n"
             "  --help               show this help and exit\n"
             "  --version            show the version and exit\n"
             "  --data-dir DIR       keep the saved progress in DIR (default: the player's data folder);\n"
             "                       also taken before or after check-levels, which keeps no progress\n"
             "  --content-dir DIR    read the game's content from DIR (default: share/pin-escape beside\n"
             "                       the installed bin/ folder, or the build tree's content); also taken\n"
             "                       before or after check-levels\n"
             "  --record FILE        write every input of this run to FILE, a text file that --replay\n"
             "                       plays again; the run starts in the saved level (or --level N)\n"
             "  --window WxH         window size in pixels, 100 to 8192 a side (default 540x960); a\n"
             "                       headless screenshot has this size too\n"
             "  --fullscreen         fill the screen\n"
             "  --ads MODE           how ready the advertising networks are: ready (default), slow,\n"
             "                       never or failing, or per network as 2=MODE,3=MODE,4=MODE\n"
             "  --config-host URL    fetch the remote configuration from URL (its ads2018/ folder)\n"
             "                       instead of the documents shipped with the game\n"
             "\n"
             "Development:\n"
             "  A run with any of these keeps its progress in a throw-away folder, deleted at the end,\n"
             "  unless --data-dir is given: the player's own saved progress is left alone.\n"
             "  --scene NAME         start in scene NAME instead of the start-up scene\n"
             "  --level N            open the level scene at level N; with --data-dir, N is stored there\n"
             "                       as the saved level\n"
             "  --frames N           run N frames, then quit\n"
             "  --screenshot FILE    write the last frame to FILE (PNG); needs --frames\n"
             "  --headless           run without a window\n"
             "  --notification TEXT  start as if launched from a notification carrying TEXT\n"
             "  --autoplay           play levels by their shortest solution\n"
             "  --levels A-B         the levels to autoplay (default: every level)\n"
             "  --dev-keys           F sends the hero on to the next checkpoint\n"
             "  --skip-by-video N,.. autoplay skips these levels with the skip button's reward video\n"
             "  --replay FILE        play a run recorded with --record again, frame for frame, in the\n"
             "                       window or --headless, and say whether it ends as it did\n"
             "  --watch              with --level N or --scene: reload when a content file changes and\n"
             "                       show a load error on screen instead of quitting\n"
             "  --watch-check        as --watch, and print the level checker's verdict after each load\n"
             "\n"
             "check-levels command:\n"
             "  Plays every order of each level's pieces and tells which win. Exits 0 when every level\n"
             "  can be won, 1 when one cannot, 2 on bad arguments or when the levels could not be checked.\n") +
         levelcheck::CheckLevelsOptions();
}

ParseResult ParseOptions(const std::vector<std::string>& args) {
  Options o;
  auto fail = [](std::string msg) { return ParseResult{std::nullopt, std::move(msg)}; };
  std::string notCommon;  // the first option given that a tool command does not take
  size_t i = 0;
  // Takes the next argument as the value of the current option and moves `i` onto it, so the loop
  // does not read it as an option. It is taken as it stands, even with a leading dash; false means
  // the command line ended first.
  auto value = [&](std::string& out) {
    if (i + 1 >= args.size()) return false;
    out = args[++i];
    return true;
  };
  for (; i < args.size(); ++i) {
    const std::string& a = args[i];
    std::string v;
    if (a == kCheckLevels) {
      o.command = a;
      // The rest is the checker's own, but for the options of every run.
      for (++i; i < args.size(); ++i) {
        if (args[i] != "--data-dir" && args[i] != "--content-dir") {
          // The name is copied before value() moves `i`, because both the error and the choice of
          // the field below still need it.
          o.commandArgs.push_back(args[i]);
        } else if (std::string option = args[i]; !value(v) || v.empty()) {
          return fail(option + " needs a folder");
        } else {
          (option == "--data-dir" ? o.dataDir : o.contentDir) = v;
        }
      }
      // The inner loop has used up every argument; what remains are the checks on combinations.
      break;
    }
    // Only options in front of the command get here, since those behind it go to commandArgs. With
    // "--headless check-levels" this keeps "--headless", and the check after the loop rejects the
    // pair. It cannot be refused at once, as the command may still be to come.
    if (notCommon.empty() && a.rfind("-", 0) == 0 && !Common(a)) notCommon = a;
    // Parsing goes on after --help and --version, so a bad option later in the line is still
    // reported as an error.
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--dev-keys") {
      o.devKeys = true;
    } else if (a == "--data-dir") {
      if (!value(v) || v.empty()) return fail("--data-dir needs a folder");
      o.dataDir = v;
    } else if (a == "--content-dir") {
      if (!value(v) || v.empty()) return fail("--content-dir needs a folder");
      o.contentDir = v;
    } else if (a == "--record") {
      if (!value(v) || v.empty()) return fail("--record needs a file name");
      o.record = v;
    } else if (a == "--replay") {
      if (!value(v) || v.empty()) return fail("--replay needs a file name");
      o.replay = v;
    } else if (a == "--watch") {
      o.watch = true;
    } else if (a == "--watch-check") {
      o.watch = o.watchCheck = true;
    } else if (a == "--config-host") {
      // The order of the tests matters: v.back() needs a string that is not empty, which the match
      // of the prefix guarantees.
      if (!value(v) || !(v.rfind("http://", 0) == 0 || v.rfind("https://", 0) == 0) || v.back() != '/')
        return fail("--config-host needs a web address ending in /, like https://example.org/");
      o.configHost = v;
    } else if (a == "--window") {
      // No bounds are passed to ParsePair, so that a well-formed size outside the limits gets its
      // own message below. "50x9000" breaks both limits and is called too small, as that side is
      // tested first.
      if (!value(v) || !ParsePair(v, 'x', o.windowWidth, o.windowHeight)) return fail("--window needs a size like 540x960");
      if (std::min(o.windowWidth, o.windowHeight) < Options::kMinWindowSide ||
          std::max(o.windowWidth, o.windowHeight) > Options::kMaxWindowSide)
        return fail("--window " + v + " is too " +
                    (std::min(o.windowWidth, o.windowHeight) < Options::kMinWindowSide ? "small" : "large") +
                    ": each side is " + std::to_string(Options::kMinWindowSide) + " to " +
                    std::to_string(Options::kMaxWindowSide) + " pixels");
    } else if (a == "--scene") {
      if (!value(v) || v.empty()) return fail("--scene needs a scene name");
      o.scene = v;
    } else if (a == "--level") {
      int n = 0;
      // Any int passes here, zero and negatives too; CheckLevelRange refuses those outside the
      // game's levels.
      if (!value(v) || !ParseInt(v, n)) return fail("--level needs a level number");
      o.level = n;
    } else if (a == "--frames") {
      // Starting at 1 keeps 0 free to mean that no count was given, which the --screenshot check
      // below relies on.
      if (!value(v) || !ParseInt(v, o.frames, 1, 100000000)) return fail("--frames needs a positive count");
    } else if (a == "--screenshot") {
      if (!value(v) || v.empty()) return fail("--screenshot needs a file name");
      o.screenshot = v;
    } else if (a == "--notification") {
      if (!value(v)) return fail("--notification needs a text");
      o.notification = v;
    } else if (a == "--levels") {
      // Both ends are at least 1, so firstLevel > 0 serves everywhere as the sign that --levels
      // was given. A reversed range such as "5-3" parses but fails the last test.
      if (!value(v) || !ParsePair(v, '-', o.firstLevel, o.lastLevel, 1) || o.firstLevel > o.lastLevel)
        return fail("--levels needs a range like 1-15");
    } else if (a == "--skip-by-video") {
      if (!value(v) || !ParseList(v, o.skipByVideo, 1, 100000))
        return fail("--skip-by-video needs level numbers like 3 or 3,7");
    } else if (a == "--ads") {
      std::string why;
      if (!value(v)) return fail("--ads needs a mode: ready, slow, never or failing");
      if (!eng::ParseAdReadiness(v, o.ads, why)) return fail("--ads " + why);
    } else if (a.rfind("-", 0) == 0) {
      return fail("unknown option " + a);
    } else {
      return fail("unknown command " + a + " (the one command is " + kCheckLevels + ")");
    }
  }
  // From here on the checks compare options with each other, which needs the complete set.
  if (!o.command.empty() && !notCommon.empty())
    return fail(notCommon + " does not go with " + o.command);
  if (!o.screenshot.empty() && o.frames == 0) return fail("--screenshot needs --frames N");
  if (!o.skipByVideo.empty() && !o.autoplay) return fail("--skip-by-video goes with --autoplay");
  if (!o.record.empty() && !o.replay.empty()) return fail("--record does not go with --replay");
  // --level is allowed, as it only picks where the recording starts. When several clash, the
  // message names the first of --autoplay, --watch and --scene; --watch-check shows up as --watch
  // because it sets that flag.
  if (!o.record.empty() && (o.autoplay || o.watch || !o.scene.empty()))
    return fail(std::string("--record does not go with ") + (o.autoplay ? "--autoplay" : o.watch ? "--watch" : "--scene") +
                ": it records a player's level");
  if (!o.replay.empty() && (o.autoplay || o.watch || o.level || !o.scene.empty()))
    return fail("--replay does not go with --autoplay, --watch, --level or --scene: the replay says where it starts");
  // A reload needs a fixed place to return to, hence one of --level and --scene.
  if (o.watch && (o.autoplay || (!o.level && o.scene.empty())))
    return fail("--watch goes with --level N or --scene NAME");
  // With "--levels 1-5 --skip-by-video 7" level 7 would never be played, so the skip is refused.
  // Without --levels, firstLevel is 0 and there is no range to compare with.
  if (o.firstLevel > 0)
    for (int n : o.skipByVideo)
      if (n < o.firstLevel || n > o.lastLevel)
        return fail("--skip-by-video " + std::to_string(n) + " is not among --levels " + std::to_string(o.firstLevel) +
                    "-" + std::to_string(o.lastLevel));
  return {o, {}};
}

// Expects options that passed ParseOptions. It reports the first mismatch only, in the order
// --level, --levels, --skip-by-video.
std::string CheckLevelRange(const Options& o, int levelCount) {
  std::string range = "the levels 1 to " + std::to_string(levelCount);
  if (o.level && (*o.level < 1 || *o.level > levelCount))
    return "--level " + std::to_string(*o.level) + " is outside " + range;
  // Testing the upper end is enough, since ParseOptions made sure that 1 <= firstLevel <=
  // lastLevel. With 15 levels, "10-20" fails on 20.
  if (o.firstLevel > 0 && o.lastLevel > levelCount)
    return "--levels " + std::to_string(o.firstLevel) + "-" + std::to_string(o.lastLevel) + " is outside " + range;
  // Matters most without --levels, when the skips have so far been held only to the wide limit in
  // ParseOptions.
  for (int n : o.skipByVideo)
    if (n > levelCount) return "--skip-by-video " + std::to_string(n) + " is outside " + range;
  return {};
}
