#include "app/Options.h"

#include <algorithm>
#include <charconv>

namespace {

bool ParseInt(const std::string& s, int& out, int lo, int hi) {
  int v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || v < lo || v > hi) return false;
  out = v;
  return true;
}

bool ParsePair(const std::string& s, char sep, int& a, int& b, int lo, int hi) {
  size_t at = s.find(sep);
  return at != std::string::npos && ParseInt(s.substr(0, at), a, lo, hi) &&
         ParseInt(s.substr(at + 1), b, lo, hi);
}

bool ParseList(const std::string& s, std::vector<int>& out, int lo, int hi) {
  std::vector<int> values;
  size_t at = 0;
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

}  // namespace

std::string Usage() {
  return "usage: pin-escape [options]\n"
         "       pin-escape check-levels [LEVEL...]\n"
         "\n"
         "  --help               show this help and exit\n"
         "  --version            show the version and exit\n"
         "  --data-dir DIR       keep saved progress in DIR\n"
         "  --window WxH         window size in pixels (default 540x960)\n"
         "  --fullscreen         fill the screen\n"
         "  --scene NAME         start in scene NAME instead of the start-up scene\n"
         "  --level N            play level N (development)\n"
         "  --frames N           run N frames, then quit\n"
         "  --screenshot FILE    write the last frame to FILE (PNG); needs --frames\n"
         "  --headless           run without a window\n"
         "  --notification TEXT  start as if launched from a notification carrying TEXT\n"
         "  --autoplay           play levels by their shortest solution\n"
         "  --levels A-B         the levels to autoplay\n"
         "  --skip-by-video N,.. autoplay skips these levels with the skip button's reward video\n"
         "  --ads MODE           advert networks: ready, slow, never or failing, or per\n"
         "                       network as 2=MODE,3=MODE,4=MODE (default ready)\n";
}

ParseResult ParseOptions(const std::vector<std::string>& args) {
  Options o;
  auto fail = [](std::string msg) { return ParseResult{std::nullopt, std::move(msg)}; };
  size_t i = 0;
  if (!args.empty() && args[0] == "check-levels") {
    o.command = args[0];
    o.commandArgs.assign(args.begin() + 1, args.end());
    return {o, {}};
  }
  auto value = [&](const std::string& name, std::string& out) {
    if (i + 1 >= args.size()) return false;
    out = args[++i];
    (void)name;
    return true;
  };
  for (; i < args.size(); ++i) {
    const std::string& a = args[i];
    std::string v;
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
    } else if (a == "--data-dir") {
      if (!value(a, v) || v.empty()) return fail("--data-dir needs a folder");
      o.dataDir = v;
    } else if (a == "--window") {
      if (!value(a, v) || !ParsePair(v, 'x', o.windowWidth, o.windowHeight, 100, 16384))
        return fail("--window needs a size like 540x960");
    } else if (a == "--scene") {
      if (!value(a, v) || v.empty()) return fail("--scene needs a scene name");
      o.scene = v;
    } else if (a == "--level") {
      if (!value(a, v) || !ParseInt(v, o.level, 1, 100000)) return fail("--level needs a level number");
    } else if (a == "--frames") {
      if (!value(a, v) || !ParseInt(v, o.frames, 1, 100000000)) return fail("--frames needs a positive count");
    } else if (a == "--screenshot") {
      if (!value(a, v) || v.empty()) return fail("--screenshot needs a file name");
      o.screenshot = v;
    } else if (a == "--notification") {
      if (!value(a, v)) return fail("--notification needs a text");
      o.notification = v;
    } else if (a == "--levels") {
      if (!value(a, v) || !ParsePair(v, '-', o.firstLevel, o.lastLevel, 1, 100000) ||
          o.firstLevel > o.lastLevel)
        return fail("--levels needs a range like 1-15");
    } else if (a == "--skip-by-video") {
      if (!value(a, v) || !ParseList(v, o.skipByVideo, 1, 100000))
        return fail("--skip-by-video needs level numbers like 3 or 3,7");
    } else if (a == "--ads") {
      std::string why;
      if (!value(a, v)) return fail("--ads needs a mode: ready, slow, never or failing");
      if (!eng::ParseAdReadiness(v, o.ads, why)) return fail("--ads " + why);
    } else {
      return fail("unknown option " + a);
    }
  }
  if (!o.screenshot.empty() && o.frames == 0) return fail("--screenshot needs --frames N");
  return {o, {}};
}
