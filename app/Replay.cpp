/*
 * Reads a recorded run back and hands its events to the game's input at the frames they were
 * recorded in, and describes how a level stands so that two runs can be compared. Open checks the
 * facts a run needs to start and works out the view size and the last frame; after that Feed is
 * called with rising frame numbers. LevelEnd writes the line that SameEnd later compares with a
 * tolerance.
 */
#include "app/Replay.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "engine/core/Object.h"
#include "engine/render/Screen.h"
#include "game/level/Playercontroller.h"

std::string LevelEnd() {
  Playercontroller* hero = Playercontroller::Obj.get();
  if (!hero) return "no-hero";
  // Winning is tested first, so a hero with both flags set counts as won.
  const char* how = hero->Stopnow ? "won" : Playercontroller::Isdead ? "lost" : "playing";
  eng::Vec3 at = hero->object().position();
  char text[96];
  std::snprintf(text, sizeof text, "%s %.9g %.9g", how, double(at.x), double(at.y));
  return text;
}

// "no-hero" carries no numbers; the failed reads leave the coordinates at 0, so two such ends
// agree. "won 1.25 -3.5" and "won 1.255 -3.5" agree as well, being 0.005 apart.
bool SameEnd(const std::string& a, const std::string& b) {
  std::istringstream in1(a), in2(b);
  std::string how1, how2;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  in1 >> how1 >> x1 >> y1;
  in2 >> how2 >> x2 >> y2;
  return how1 == how2 && std::abs(x1 - x2) < 0.01 && std::abs(y1 - y2) < 0.01;
}

namespace {

// The number must fill the whole string. For the unsigned seed a minus sign fails too.
template <class T>
bool Whole(const std::string& s, T& out) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size();
}

}  // namespace

std::unique_ptr<Replay> Replay::Open(const std::filesystem::path& file, std::string& error) {
  std::optional<eng::InputRecording> read = eng::InputRecording::Read(file, error);
  if (!read) return nullptr;
  auto replay = std::unique_ptr<Replay>(new Replay());
  Replay& r = *replay;
  r.recording_ = std::move(*read);
  // Reads one required number into `out`; on failure `error` tells a missing line from an
  // unreadable one and shows an example.
  auto fact = [&](const char* name, auto& out, const char* example) {
    std::optional<std::string> v = r.recording_.Fact(name);
    if (v && Whole(*v, out)) return true;
    error = "replay " + file.string() + ": " + (v ? "its " + std::string(name) + " \"" + *v + "\" is not a number"
                                                  : "it has no \"" + std::string(name) + "\" line") +
            " (like \"" + example + "\")";
    return false;
  };
  if (!fact("level", r.level_, "level 3") || !fact("character", r.character_, "character 1") ||
      !fact("seed", r.seed_, "seed 2718281828"))
    return nullptr;
  if (r.level_ < 1) {
    error = "replay " + file.string() + ": level " + std::to_string(r.level_) + " is not a level";
    return nullptr;
  }
  // The first view event gives the starting size; without one, width and height stay 0.
  for (const auto& e : r.recording_.events)
    if (e.view) {
      r.width_ = e.width, r.height_ = e.height;
      break;
    }
  if (!r.recording_.events.empty()) r.endFrame_ = r.recording_.events.back().frame;
  if (std::optional<std::string> end = r.recording_.Fact("end")) {
    // The end line holds the frame and then the result: "120 won 1.25 -3.5" sets endFrame_ to 120,
    // replacing the last event's frame, and end_ to "won 1.25 -3.5".
    std::istringstream in(*end);
    in >> r.endFrame_;
    std::getline(in >> std::ws, r.end_);
  }
  return replay;
}

// next_ only moves forward, so each event is delivered once, and events of frames that were passed
// over are caught up on the next call.
void Replay::Feed(long frame, eng::Input& input) {
  auto& events = recording_.events;
  for (; next_ < events.size() && events[next_].frame <= frame; ++next_) {
    const auto& e = events[next_];
    if (e.view)
      viewWidth_ = e.width, viewHeight_ = e.height;
    else
      input.Feed(e.input);
  }
  // Set on every call, not just when a view event came, so the recorded size replaces whatever
  // Screen held. Before the first view event Screen is left alone.
  if (viewWidth_ > 0) eng::Screen::width = viewWidth_, eng::Screen::height = viewHeight_;
}
