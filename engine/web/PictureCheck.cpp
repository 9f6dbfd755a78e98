/*
 * Decides whether a block of bytes is a complete PNG or JPEG picture of acceptable size. The
 * leading bytes choose the format, a small header reader finds the declared size, and the limits
 * are applied to that before FFmpeg decodes anything. The decoded picture must then match the
 * declared size. Failures go through one helper that fills the caller's optional message.
 */
#include "engine/web/PictureCheck.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/video/Ffmpeg.h"

namespace eng {
namespace {

constexpr std::string_view kPngSignature("\x89PNG\r\n\x1a\n", 8);

std::uint32_t BigEndian32(const unsigned char* p) {
  // Each byte is widened to unsigned before its shift, as a high top byte would not fit a signed
  // int. Bytes 0, 0, 2, 128 give 640.
  return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

// The size the file declares, read before anything is decoded, so a header announcing a huge
// picture is refused without allocating for it.
std::optional<PictureDimensions> PngHeader(std::string_view b) {
  const auto* p = reinterpret_cast<const unsigned char*>(b.data());
  // 33 bytes are the 8 of the signature and the whole first chunk: 4 of length, 4 of type, 13 of
  // data and 4 of checksum.
  if (b.size() < 33 || std::memcmp(p + 12, "IHDR", 4) != 0) return std::nullopt;
  const std::uint32_t w = BigEndian32(p + 16), h = BigEndian32(p + 20);
  // Values this large might not fit an int, so they become -1, which the caller's range check
  // refuses.
  if (w > std::uint32_t(1) << 30 || h > std::uint32_t(1) << 30) return PictureDimensions{-1, -1};
  return PictureDimensions{int(w), int(h)};
}

// Walks the segments after the two-byte start marker until one gives the picture's size. Running
// out of bytes or meeting a malformed segment yields nothing.
std::optional<PictureDimensions> JpegHeader(std::string_view b) {
  const auto* p = reinterpret_cast<const unsigned char*>(b.data());
  std::size_t i = 2;
  while (i + 4 <= b.size()) {
    if (p[i] != 0xFF) return std::nullopt;
    const unsigned char marker = p[i + 1];
    // Extra 0xFF bytes may fill the space before a marker, so it moves on by one.
    if (marker == 0xFF) {
      ++i;
      continue;
    }
    const std::size_t length = std::size_t(p[i + 2]) << 8 | p[i + 3];
    // The frame header markers lie in this range, but the three left out mark other segments.
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (i + 9 > b.size() || length < 7) return std::nullopt;
      // Height is stored before width, two bytes each.
      return PictureDimensions{int(p[i + 7]) << 8 | p[i + 8], int(p[i + 5]) << 8 | p[i + 6]};
    }
    // At the end of the picture or the start of its scan data, no frame header has been found. A
    // length below 2 is invalid because it counts its own two bytes.
    if (marker == 0xD9 || marker == 0xDA || length < 2) return std::nullopt;
    // The marker's two bytes are not in the length: a segment at 2 with length 16 puts the next at
    // 20.
    i += 2 + length;
  }
  return std::nullopt;
}

// Returns false so that a caller can report and return in one statement; a null `why` is allowed.
bool Fail(std::string* why, std::string text) {
  if (why) *why = std::move(text);
  return false;
}

// Decodes the whole picture; a damaged or cut-off one fails.
bool Decodes(std::string_view bytes, AVCodecID id, const PictureDimensions& declared, std::string* why) {
  std::string unloaded;
  const Ffmpeg* av = AcquireFfmpeg(unloaded);
  // Returns before `release` exists, since a failed acquire has no use to give back.
  if (!av) return Fail(why, unloaded);
  // Freed in this order before the libraries are let go.
  struct Release {
    // Declared ahead of the three owners, so it is destroyed after them; their deleters still call
    // through `av`.
    ~Release() { ReleaseFfmpeg(); }
  } release;
  auto freeContext = [av](AVCodecContext* c) { av->avcodec_free_context(&c); };
  auto freePacket = [av](AVPacket* p) { av->av_packet_free(&p); };
  auto freeFrame = [av](AVFrame* f) { av->av_frame_free(&f); };
  const AVCodec* codec = av->avcodec_find_decoder(id);
  if (!codec) return Fail(why, "no decoder for this kind of picture");
  std::unique_ptr<AVCodecContext, decltype(freeContext)> context(av->avcodec_alloc_context3(codec), freeContext);
  std::unique_ptr<AVPacket, decltype(freePacket)> packet(av->av_packet_alloc(), freePacket);
  std::unique_ptr<AVFrame, decltype(freeFrame)> frame(av->av_frame_alloc(), freeFrame);
  if (!context || !packet || !frame) return Fail(why, "out of memory");
  // Makes the decoder check checksums and treat errors as failures instead of patching over them.
  context->err_recognition = AV_EF_EXPLODE | AV_EF_CRCCHECK | AV_EF_BITSTREAM;
  context->thread_count = 1;
  if (av->avcodec_open2(context.get(), codec, nullptr) < 0) return Fail(why, "the decoder could not start");
  // The decoder reads a little past the end of its input: the padding it asks for is zeroed.
  std::vector<std::uint8_t> padded(bytes.size() + AV_INPUT_BUFFER_PADDING_SIZE, 0);
  std::memcpy(padded.data(), bytes.data(), bytes.size());
  // The packet only borrows these bytes; the vector keeps ownership.
  packet->data = padded.data();
  packet->size = int(bytes.size());
  if (av->avcodec_send_packet(context.get(), packet.get()) < 0) return Fail(why, "it does not decode");
  // A null packet marks the end of input, so a decoder that holds its picture back releases it.
  av->avcodec_send_packet(context.get(), nullptr);
  if (av->avcodec_receive_frame(context.get(), frame.get()) < 0) return Fail(why, "it does not decode");
  // The limits were checked against the declared size, and that size is what the caller gets back.
  if (frame->width != declared.width || frame->height != declared.height)
    return Fail(why, "it decodes to another size than it declares");
  if (frame->decode_error_flags != 0 || (frame->flags & AV_FRAME_FLAG_CORRUPT))
    return Fail(why, "it is damaged");
  return true;
}

}  // namespace

std::optional<PictureDimensions> CheckPictureBytes(std::string_view bytes, std::string* why) {
  std::optional<PictureDimensions> declared;
  AVCodecID codec = AV_CODEC_ID_NONE;
  // Input shorter than the signature just compares unequal.
  if (bytes.substr(0, kPngSignature.size()) == kPngSignature) {
    declared = PngHeader(bytes);
    codec = AV_CODEC_ID_PNG;
  } else if (bytes.size() >= 3 && bytes.substr(0, 3) == std::string_view("\xFF\xD8\xFF", 3)) {
    declared = JpegHeader(bytes);
    codec = AV_CODEC_ID_MJPEG;
  } else {
    Fail(why, "not a PNG or JPEG picture");
    return std::nullopt;
  }
  if (!declared) {
    Fail(why, "its header is damaged");
    return std::nullopt;
  }
  // A side of 4096 passes; 4097 is refused here, before any decoding.
  if (declared->width < 1 || declared->height < 1 || declared->width > kMaxPictureSide ||
      declared->height > kMaxPictureSide) {
    Fail(why, "its size (" + std::to_string(declared->width) + " x " + std::to_string(declared->height) +
                  ") is outside 1 to " + std::to_string(kMaxPictureSide) + " pixels a side");
    return std::nullopt;
  }
  if (!Decodes(bytes, codec, *declared, why)) return std::nullopt;
  return declared;
}

}  // namespace eng
