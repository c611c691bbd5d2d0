/*
 * Tells a picture's format, pixel size and resolution from its first bytes and the fields near
 * them. ReadPictureHeader matches the signature against kFormats, and the row it finds supplies
 * the functions that read the size and the resolution. These take numbers through Field, which
 * gives an empty view for a place beyond the end, so a file cut short yields zeros instead of a
 * failure. Each function starts from the whole file and keeps no state.
 */
#include "host/util/picture_header.h"

#include <algorithm>
#include <cstdlib>

namespace pagewright::host {
namespace {

/// Where a number lies in a file. One that lies beyond the end reads as 0.
struct Field {
  size_t offset, size;

  // Gives the whole field or nothing: a number of which only some bytes are there reads as 0, not
  // as a smaller number.
  std::string_view In(std::string_view bytes) const {
    return offset + size <= bytes.size() ? bytes.substr(offset, size) : std::string_view();
  }
};

uint32_t BigEndian(std::string_view bytes, Field field) {
  uint32_t value = 0;
  for (const unsigned char byte : field.In(bytes)) value = value << 8 | byte;
  return value;
}

uint32_t LittleEndian(std::string_view bytes, Field field) {
  uint32_t value = 0, shift = 0;
  for (const unsigned char byte : field.In(bytes)) {
    value |= uint32_t{byte} << shift;
    shift += 8;
  }
  return value;
}

PixelSize PngSize(std::string_view bytes) {
  constexpr Field kFirstChunk{12, 4}, kWidth{16, 4}, kHeight{20, 4};
  // The name of the first chunk stands at byte 12, behind the signature of 8 bytes and the chunk's
  // length of 4. Width and height have fixed places only if that chunk is IHDR.
  if (kFirstChunk.In(bytes) != "IHDR") return {};
  return {BigEndian(bytes, kWidth), BigEndian(bytes, kHeight)};
}

PixelSize GifSize(std::string_view bytes) {
  constexpr Field kWidth{6, 2}, kHeight{8, 2};
  return {LittleEndian(bytes, kWidth), LittleEndian(bytes, kHeight)};
}

PixelSize BmpSize(std::string_view bytes) {
  constexpr Field kHeaderSize{14, 4}, kWidth{18, 4}, kHeight{22, 4};
  constexpr uint32_t kOldHeaderSize = 12;
  constexpr Field kOldWidth{18, 2}, kOldHeight{20, 2};
  // The 12-byte header stores 16-bit sizes, so its height stands at 20, not at 22.
  if (LittleEndian(bytes, kHeaderSize) == kOldHeaderSize) {
    return {LittleEndian(bytes, kOldWidth), LittleEndian(bytes, kOldHeight)};
  }
  // A negative height means that the rows run downwards.
  const int64_t height = static_cast<int32_t>(LittleEndian(bytes, kHeight));
  return {LittleEndian(bytes, kWidth), static_cast<uint32_t>(std::abs(height))};
}

PixelSize JpegSize(std::string_view bytes) {
  constexpr char kMarkerStart = '\xFF';
  constexpr Field kLength{1, 2}, kHeight{4, 2}, kWidth{6, 2};
  constexpr std::string_view kFrames = "\xC0\xC1\xC2\xC3\xC5\xC6\xC7\xC9\xCA\xCB\xCD\xCE\xCF";
  constexpr std::string_view kWithoutLength = "\x01\xD0\xD1\xD2\xD3\xD4\xD5\xD6\xD7\xD8";
  for (size_t at = 0; at < bytes.size();) {
    // Skips a whole run of FF bytes, as a marker may be padded with them, and lands on the
    // marker's code. If no FF is left, the inner search gives npos and so does the outer one.
    at = bytes.find_first_not_of(kMarkerStart, bytes.find(kMarkerStart, at));
    if (at == bytes.npos) break;
    const std::string_view segment = bytes.substr(at);
    const char marker = segment.front();
    if (kFrames.find(marker) != kFrames.npos) {
      return {BigEndian(segment, kWidth), BigEndian(segment, kHeight)};
    }
    const bool hasLength = marker != '\0' && kWithoutLength.find(marker) == kWithoutLength.npos;
    // The length counts its own two bytes but not the marker code, hence the 1. With FF D8 FF E0
    // 00 10, D8 at 1 has no length and moves to 2; E0 at 3 has length 16 and moves to 3 + 1 + 16 =
    // 20. A length that is cut off reads as 0, and the 1 still moves the loop on.
    at += 1 + (hasLength ? BigEndian(segment, kLength) : 0);
  }
  return {};
}

constexpr double kCentimetresPerInch = 2.54;
constexpr double kMetresPerInch = kCentimetresPerInch / 100;

Resolution PngResolution(std::string_view bytes) {
  constexpr Field kAcross{4, 4}, kDown{8, 4}, kIsPerMetre{12, 1};
  std::string_view chunk = bytes.substr(0, bytes.find("IDAT"));
  // The chunk is cut to start at its name, so the fields count from there. Without a pHYs before
  // the image data it becomes empty, the unit reads as 0 and no resolution is given.
  chunk.remove_prefix(std::min(chunk.find("pHYs"), chunk.size()));
  if (BigEndian(chunk, kIsPerMetre) == 0) return {};
  // 3780 dots to the metre give 3780 * 0.0254, about 96 to the inch.
  return {BigEndian(chunk, kAcross) * kMetresPerInch, BigEndian(chunk, kDown) * kMetresPerInch};
}

Resolution BmpResolution(std::string_view bytes) {
  constexpr Field kAcross{38, 4}, kDown{42, 4};
  return {LittleEndian(bytes, kAcross) * kMetresPerInch,
          LittleEndian(bytes, kDown) * kMetresPerInch};
}

Resolution JpegResolution(std::string_view bytes) {
  constexpr Field kFirstSegment{6, 4}, kUnit{13, 1}, kAcross{14, 2}, kDown{16, 2};
  constexpr uint32_t kPerInch = 1;
  const uint32_t unit = BigEndian(bytes, kUnit);
  if (kFirstSegment.In(bytes) != "JFIF" || unit == 0) return {};
  // A unit other than 0 and 1 is taken as dots to the centimetre: 118 becomes 118 * 2.54, about
  // 300 to the inch.
  const double scale = unit == kPerInch ? 1 : kCentimetresPerInch;
  return {BigEndian(bytes, kAcross) * scale, BigEndian(bytes, kDown) * scale};
}

Resolution NoResolution(std::string_view) { return {}; }

// One row of kFormats. A row that names no resolution function, as those for GIF, gets
// NoResolution and so reports 0 by 0.
struct Format {
  std::string_view signature;
  FileType type;
  PixelSize (*size)(std::string_view bytes);
  Resolution (*resolution)(std::string_view bytes) = NoResolution;
};

constexpr Format kFormats[] = {
    {"\x89PNG\r\n\x1A\n", FileType::kPng, PngSize, PngResolution},
    {"\xFF\xD8\xFF", FileType::kJpeg, JpegSize, JpegResolution},
    {"GIF87a", FileType::kGif, GifSize},
    {"GIF89a", FileType::kGif, GifSize},
    {"BM", FileType::kBmp, BmpSize, BmpResolution},
};

}  // namespace

PictureHeader ReadPictureHeader(std::string_view bytes) {
  for (const Format& format : kFormats) {
    if (bytes.starts_with(format.signature)) {
      return {format.type, format.size(bytes), format.resolution(bytes)};
    }
  }
  return {};
}

}  // namespace pagewright::host
