// A picture file that is cut short or damaged stops the load that names it, so a piece is never
// silently invisible.
#include "engine/render/Picture.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/runtime/Runtime.h"

namespace {

namespace fs = std::filesystem;

// The text is a std::string, unlike the other fields, because the PNG cases contain zero bytes
// that would end a C string early.
struct BadPicture {
  const char* name;
  const char* file;  // below pictures/
  std::string text;
  const char* why;  // part of the message
};

// The svg tag is left open: each user adds its own size attributes and closes it.
const char* kSvgHead = R"(<svg xmlns="http://www.w3.org/2000/svg" )";

// Builds just the start of a PNG: the 8-byte signature, the length and name of the IHDR chunk,
// then width and height, 24 bytes in all. There are no pixels, so it serves only for reading the
// size. With whole false it stops after 12 bytes, before the chunk name.
std::string Png(unsigned width, unsigned height, bool whole = true) {
  std::string s = "\x89PNG\r\n\x1a\n";
  // The explicit length is needed because the literal starts with zero bytes; without it the
  // string would be empty.
  s += std::string("\0\0\0\x0dIHDR", 8);
  // PNG stores numbers with the high byte first: 640 is 0x280 and becomes 00 00 02 80.
  for (unsigned v : {width, height})
    for (int shift = 24; shift >= 0; shift -= 8) s += char((v >> shift) & 0xff);
  return whole ? s : s.substr(0, 12);
}

// Each case pairs a faulty file with the part of the message that tells its fault from the others.
// The width 0x80000000 would be negative in a signed 32-bit int, yet it has to be reported as too
// large, not as below zero.
TEST(Picture, ADamagedPictureFileStopsTheLoadNamingTheFileAndTheObject) {
  const BadPicture cases[] = {
      {"TruncatedSvg", "cut.svg", std::string(kSvgHead) + R"(width="48" height="48"><rect x="0" y="0" wid)",
       "not well-formed"},
      {"NotXml", "text.svg", "a sketch of a pin", "not well-formed"},
      {"NoSvgElement", "html.svg", R"(<?xml version="1.0"?><html><body/></html>)", "no <svg> element"},
      {"NoSize", "nosize.svg", std::string(kSvgHead) + "/>", "neither a width and height"},
      {"NegativeViewBox", "negative.svg", std::string(kSvgHead) + R"(viewBox="0 0 -5 10"/>)", "not above 0"},
      {"ScreensWide", "wide.svg", std::string(kSvgHead) + R"(width="1e9" height="10"/>)", "beyond 100000"},
      {"TruncatedPng", "cut.png", Png(48, 48, false), "too short"},
      {"ZeroWidthPng", "empty.png", Png(0, 48), "not above 0"},
      {"WrappingPngWidth", "huge.png", Png(0x80000000u, 48), "beyond 100000"},
  };
  for (const BadPicture& c : cases) {
    // A folder for each case matters: cut.svg and cut.png have the same stem, and the scene names
    // pictures without their extension.
    fs::path root = fs::temp_directory_path() / ("pe_bad_picture_" + std::to_string(::getpid()) + "_" + c.name);
    fs::create_directories(root / "pictures");
    std::ofstream(root / "pictures" / c.file, std::ios::binary) << c.text;
    std::string picture = fs::path(c.file).stem().string();
    eng::Runtime rt(eng::RuntimeOptions{root});
    try {
      rt.LoadSceneJson(R"({"objects": [{"name": "Piece", "components": [{"type": "SpriteRenderer", "sprite": ")" +
                       picture + R"("}]}]})");
      ADD_FAILURE() << c.name << " loaded";
    } catch (const eng::LoadError& e) {
      std::string msg = e.what();
      EXPECT_NE(msg.find((root / "pictures" / c.file).string()), std::string::npos) << c.name << ": " << msg;
      EXPECT_NE(msg.find("Piece: SpriteRenderer"), std::string::npos) << c.name << ": " << msg;
      EXPECT_NE(msg.find(c.why), std::string::npos) << c.name << ": " << msg;
    }
    // A failed load must not leave the object behind in the world.
    EXPECT_EQ(rt.Find("Piece"), nullptr) << c.name;
    fs::remove_all(root);
  }
}

TEST(Picture, SizesComeFromTheWidthAndHeightOrTheViewBox) {
  fs::path root = fs::temp_directory_path() / ("pe_picture_sizes_" + std::to_string(::getpid()));
  fs::create_directories(root);
  std::ofstream(root / "px.svg") << kSvgHead << R"(width="48px" height="20.4"/>)";
  std::ofstream(root / "box.svg") << kSvgHead << R"(width="100%" viewBox="0 0 30 60"/>)";
  std::ofstream(root / "p.png", std::ios::binary) << Png(640, 360);
  // 20.4 comes out as 20 whole pixels. In box.svg the width of 100% gives no pixel count, so the
  // 30 by 60 of the viewBox is used.
  EXPECT_EQ(eng::PictureFileSize(root / "px.svg"), (eng::PixelSize{48, 20}));
  EXPECT_EQ(eng::PictureFileSize(root / "box.svg"), (eng::PixelSize{30, 60}));
  EXPECT_EQ(eng::PictureFileSize(root / "p.png"), (eng::PixelSize{640, 360}));
  fs::remove_all(root);
}

}  // namespace
