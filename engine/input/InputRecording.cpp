/*
 * Turns a run's input into line-based text and back into facts and events. InputRecorder writes
 * the header when it is constructed and stamps event lines with the frame last given to SetFrame.
 * Parse takes the text line by line through header, facts, events and end, and gives up at the
 * first bad line with an error that carries its number. Writer and parser share kHeader and the
 * key table, so a change to either also decides which existing recordings can still be read.
 */
#include "engine/input/InputRecording.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace eng {

namespace {

// Parse compares the whole line with this text, so even a trailing space makes the header
// unrecognised.
constexpr const char* kHeader = "pin-escape replay 1";

struct NamedKey {
  Key key;
  const char* name;
};

// Built on the first call and kept from then on; the names are string literals, so the pointers
// KeyName hands out stay valid.
const std::vector<NamedKey>& KeyNames() {
  static const std::vector<NamedKey> names = [] {
    std::vector<NamedKey> v;
    static const char* letters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
    static const char* digits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    // Relies on the letters being consecutive in Key: i = 2 pairs Key::A + 2 with "C". The digits
    // below need the same.
    for (int i = 0; i < 26; ++i) v.push_back({Key(int(Key::A) + i), letters[i]});
    for (int i = 0; i < 10; ++i) v.push_back({Key(int(Key::Digit0) + i), digits[i]});
    v.insert(v.end(), {{Key::Space, "Space"}, {Key::Return, "Return"}, {Key::Up, "Up"}, {Key::Down, "Down"},
                       {Key::Left, "Left"}, {Key::Right, "Right"}, {Key::Escape, "Escape"}, {Key::Back, "Back"}});
    return v;
  }();
  return names;
}

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// The whole string must be used up: "12x" stops at the x and fails, as does a number too large for
// a long. `out` means something only when this returns true.
bool Number(const std::string& s, long& out) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size();
}

// from_chars also accepts "inf" and "nan", which the last test turns away.
bool Number(const std::string& s, float& out) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size() && std::isfinite(out);
}

// Nine significant digits are enough to read back the very same float, so a replayed pointer lands
// exactly where the recorded one did.
std::string Coordinate(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", double(v));
  return text;
}

}  // namespace

// Keys outside the table come back as "None", not as null.
const char* KeyName(Key key) {
  for (const NamedKey& k : KeyNames())
    if (k.key == key) return k.name;
  return "None";
}

// The match is exact, case included: "escape" finds nothing.
std::optional<Key> KeyNamed(const std::string& name) {
  for (const NamedKey& k : KeyNames())
    if (name == k.name) return k.key;
  return std::nullopt;
}

// When a name occurs more than once, the first one in the file wins.
std::optional<std::string> InputRecording::Fact(const std::string& name) const {
  for (const auto& [n, v] : facts)
    if (n == name) return v;
  return std::nullopt;
}

std::optional<InputRecording> InputRecording::Read(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot read the replay " + file.string();
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return Parse(text.str(), file.string(), error);
}

std::optional<InputRecording> InputRecording::Parse(const std::string& text, const std::string& name,
                                                    std::string& error) {
  InputRecording r;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  bool headerSeen = false, ended = false;
  // `number` is captured by reference, so the message names the line being read when it fails.
  auto fail = [&](const std::string& why) {
    error = "replay " + name + " line " + std::to_string(number) + ": " + why;
    return std::nullopt;
  };
  while (std::getline(in, line)) {
    ++number;
    // getline splits at \n only, and Read opens the file in binary, so a file with \r\n line ends
    // would otherwise fail the header comparison.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> w = Words(line);
    // Runs before the header test because the recorder puts a # line above the header.
    if (w.empty() || w[0][0] == '#') continue;
    if (!headerSeen) {
      if (line != kHeader) return fail(std::string("not a replay (it starts with \"") + kHeader + "\")");
      headerSeen = true;
      continue;
    }
    if (ended) return fail("nothing may follow the end line");
    long frame = 0;
    // The first character decides: a digit starts an event, anything else a fact. A fact's name
    // therefore cannot begin with a digit.
    if (!std::isdigit(static_cast<unsigned char>(w[0][0]))) {
      if (w.size() < 2) return fail("\"" + w[0] + "\" has no value");
      if (w[0] == "end") {
        // Only the frame is checked; whatever follows it is kept as free text in the "end" fact.
        if (!Number(w[1], frame) || frame < 1) return fail("the end needs its frame number, like \"end 340 won 1.5 -3\"");
        if (!r.events.empty() && frame < r.events.back().frame) return fail("the end comes before the last event");
        ended = true;
      } else if (!r.events.empty()) {
        return fail("\"" + w[0] + "\" comes after the events; facts about the start go first");
      }
      // Takes the rest of the line rather than w[1], so inner spaces survive. In "level  3 " the
      // name ends at 5, the value starts at 7, and the loop below trims "3 " to "3".
      size_t after = line.find_first_not_of(" \t", line.find_first_not_of(" \t") + w[0].size());
      std::string value = line.substr(after);
      while (!value.empty() && std::isspace(static_cast<unsigned char>(value.back()))) value.pop_back();
      r.facts.emplace_back(w[0], value);
      continue;
    }
    if (!Number(w[0], frame) || frame < 1) return fail("\"" + w[0] + "\" is not a frame number");
    // Equal frames are fine: several events of one frame keep their file order.
    if (!r.events.empty() && frame < r.events.back().frame)
      return fail("frame " + w[0] + " comes after frame " + std::to_string(r.events.back().frame));
    if (w.size() < 2) return fail("frame " + w[0] + " has no event");
    Event e;
    e.frame = frame;
    const std::string& kind = w[1];
    if (kind == "down" || kind == "move" || kind == "up") {
      // The fifth word is allowed only after "down", and only as "touch".
      bool touch = kind == "down" && w.size() == 5 && w[4] == "touch";
      if (w.size() != 4 && !touch) return fail(kind + " needs the pointer's x and y, like \"" + w[0] + " " + kind + " 270 480\"");
      if (!Number(w[2], e.input.at.x) || !Number(w[3], e.input.at.y))
        return fail("\"" + w[2] + " " + w[3] + "\" is not a pointer position");
      e.input.kind = kind == "down" ? FedInput::Kind::Down : kind == "move" ? FedInput::Kind::Move : FedInput::Kind::Up;
      e.input.touch = touch;
    } else if (kind == "key-down" || kind == "key-up") {
      if (w.size() != 3) return fail(kind + " needs one key, like \"" + w[0] + " " + kind + " Escape\"");
      std::optional<Key> key = KeyNamed(w[2]);
      if (!key) return fail("\"" + w[2] + "\" is not a key name");
      e.input.kind = kind == "key-down" ? FedInput::Kind::KeyDown : FedInput::Kind::KeyUp;
      e.input.key = *key;
    } else if (kind == "view") {
      long width = 0, height = 0;
      // The upper limit also keeps the conversion to int below from losing anything.
      if (w.size() != 4 || !Number(w[2], width) || !Number(w[3], height) || width < 1 || height < 1 ||
          width > 100000 || height > 100000)
        return fail("view needs a width and a height in pixels, like \"1 view 540 960\"");
      e.view = true;
      e.width = int(width), e.height = int(height);
    } else {
      return fail("\"" + kind + "\" is not an event (down, move, up, key-down, key-up or view)");
    }
    r.events.push_back(e);
  }
  if (!headerSeen) {
    error = "replay " + name + " is empty (it starts with \"" + kHeader + "\")";
    return std::nullopt;
  }
  // An end line is not required, so the recording of a run that broke off still loads.
  return r;
}

InputRecorder::InputRecorder(const std::filesystem::path& file) : out_(file, std::ios::trunc) {
  out_ << "# Pin Escape: every input of one run, by frame; replay with pin-escape --replay FILE\n"
       << kHeader << "\n";
  out_.flush();
}

// To be read back, the name must be one word that starts with neither a digit nor #, the value
// must not be blank, and the call must come before the first event.
void InputRecorder::Fact(const std::string& name, const std::string& value) {
  out_ << name << " " << value << "\n";
  out_.flush();
}

void InputRecorder::View(int width, int height) {
  // The stored size starts at 0 by 0, so the first real size is written.
  if (width == width_ && height == height_) return;
  width_ = width, height_ = height;
  // Before the first SetFrame the frame is 0, which Parse refuses, so the line is written as frame
  // 1.
  out_ << std::max(frame_, 1L) << " view " << width << " " << height << "\n";
  out_.flush();
}

// Writes frame_ as it stands, so SetFrame must have been given 1 or more before the first event
// for Parse to accept the line.
void InputRecorder::Fed(const FedInput& e) {
  out_ << frame_ << " ";
  switch (e.kind) {
    case FedInput::Kind::Down: out_ << "down " << Coordinate(e.at.x) << " " << Coordinate(e.at.y) << (e.touch ? " touch" : ""); break;
    case FedInput::Kind::Move: out_ << "move " << Coordinate(e.at.x) << " " << Coordinate(e.at.y); break;
    case FedInput::Kind::Up: out_ << "up " << Coordinate(e.at.x) << " " << Coordinate(e.at.y); break;
    case FedInput::Kind::KeyDown: out_ << "key-down " << KeyName(e.key); break;
    case FedInput::Kind::KeyUp: out_ << "key-up " << KeyName(e.key); break;
  }
  out_ << "\n";
  out_.flush();
}

// `how` may hold several words, such as "won 1.25 -3.5", but no line break.
void InputRecorder::End(const std::string& how) {
  out_ << "end " << std::max(frame_, 1L) << " " << how << "\n";
  out_.flush();
}

}  // namespace eng
