/*
 * Feeds CheckPictureBytes whole, damaged, shortened and mislabelled pictures and compares either
 * the size it reports or the reason it gives for refusing. The inputs are built from one PNG on
 * disk and one JPEG held in the source, with helpers that rewrite or spoil a copy. Each row of the
 * table at the end becomes a test of its own.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "BuildInfo.h"
#include "engine/web/PictureCheck.h"

namespace {

// A 480 x 270 PNG of the game's own and a 24 x 16 JPEG.
std::string Png() {
  std::ifstream in(std::string(eng::build::kContentDir) + "/remote/ads2018/promotions/sharkbay_tile.png", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
// The length is given because the data contains zero bytes; without it the string would end before
// the first one, after four bytes.
const std::string kJpeg("\xff\xd8\xff\xe0\x00\x10\x4a\x46\x49\x46\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00\xff\xdb\x00\x43\x00\x06\x04\x05\x06\x05\x04\x06\x06\x05\x06\x07\x07\x06\x08\x0a\x10\x0a\x0a\x09\x09\x0a\x14\x0e\x0f\x0c\x10\x17\x14\x18\x18\x17\x14\x16\x16\x1a\x1d\x25\x1f\x1a\x1b\x23\x1c\x16\x16\x20\x2c\x20\x23\x26\x27\x29\x2a\x29\x19\x1f\x2d\x30\x2d\x28\x30\x25\x28\x29\x28\xff\xdb\x00\x43\x01\x07\x07\x07\x0a\x08\x0a\x13\x0a\x0a\x13\x28\x1a\x16\x1a\x28\x28\x28\x28\x28\x28\x28\x28\x28\x28\x28\x28\x28\x28\x28\x28\x28\x28\x28\x28\x28\x28\x28\x28\x28\x28\x28\x28\x28\x28\x28\x28\x28\x28\x28\x28\x28\x28\x28\x28\x28\x28\x28\x28\x28\x28\x28\x28\x28\x28\xff\xc0\x00\x11\x08\x00\x10\x00\x18\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01\xff\xc4\x00\x16\x00\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x06\x07\xff\xc4\x00\x16\x10\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x14\x61\xff\xc4\x00\x15\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x06\xff\xc4\x00\x16\x11\x00\x03\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x16\x62\xff\xda\x00\x0c\x03\x01\x00\x02\x11\x03\x11\x00\x3f\x00\xca\xec\xd2\xcd\x4f\x59\xa5\x9a\xb0\x44\x92\xf5\xce\x8a\x1b\x34\x4f\x59\xa0\x89\x21\xce\x8f\xff\xd9", 311);

// In a PNG the width is at bytes 16 to 19 and the height at 20 to 23, behind the signature, the
// chunk length and the chunk name, highest byte first. A width of 100000 is written as 00 01 86
// A0. The header's checksum is not updated, yet the cases expect a message about the size.
std::string WithPngSize(std::string png, unsigned width, unsigned height) {
  for (int i = 0; i < 4; ++i) {
    png[std::size_t(16 + i)] = char((width >> (24 - 8 * i)) & 0xFF);
    png[std::size_t(20 + i)] = char((height >> (24 - 8 * i)) & 0xFF);
  }
  return png;
}

// Flips bits in 64 bytes from the middle on and leaves the length alone, so only the content can
// give the damage away. The input needs at least 128 bytes.
std::string Damaged(std::string bytes) {
  for (std::size_t i = bytes.size() / 2; i < bytes.size() / 2 + 64; ++i) bytes[i] = char(bytes[i] ^ 0x5A);
  return bytes;
}

struct PictureCase {
  const char* name;
  std::string bytes;
  int width;  // 0: refused
  int height;
  const char* why;
};

class PictureBytes : public ::testing::TestWithParam<PictureCase> {};

TEST_P(PictureBytes, AreAcceptedOnlyAsAWholePictureOfASaneSize) {
  const PictureCase& c = GetParam();
  std::string why;
  const auto size = eng::CheckPictureBytes(c.bytes, &why);
  // Width 0 marks a row whose bytes must be refused; the message only has to contain the expected
  // words somewhere.
  if (c.width == 0) {
    EXPECT_FALSE(size);
    EXPECT_NE(why.find(c.why), std::string::npos) << why;
  } else {
    // Must stop the test here, since the lines below read the size through the optional.
    ASSERT_TRUE(size) << why;
    EXPECT_EQ(size->width, c.width);
    EXPECT_EQ(size->height, c.height);
  }
}

// The cut PNG keeps its header and half its data, so it has to fail in decoding, while the first 8
// bytes alone have to fail at the header. The names become part of the test names, so they must be
// unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, PictureBytes,
    ::testing::Values(PictureCase{"Png", Png(), 480, 270, ""}, PictureCase{"Jpeg", kJpeg, 24, 16, ""},
                      PictureCase{"Html", "<html><body>Not found</body></html>", 0, 0, "not a PNG or JPEG"},
                      PictureCase{"Empty", "", 0, 0, "not a PNG or JPEG"},
                      PictureCase{"PngCutShort", Png().substr(0, Png().size() / 2), 0, 0, "decode"},
                      PictureCase{"PngDamaged", Damaged(Png()), 0, 0, ""},
                      PictureCase{"PngSignatureOnly", Png().substr(0, 8), 0, 0, "header"},
                      PictureCase{"PngHuge", WithPngSize(Png(), 100000, 100000), 0, 0, "size"},
                      PictureCase{"PngZeroWide", WithPngSize(Png(), 0, 270), 0, 0, "size"},
                      PictureCase{"JpegCutShort", kJpeg.substr(0, 120), 0, 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
