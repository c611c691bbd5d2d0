// Finds the picture files of a document: in its package, in its XML or beside it.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

#include "host/chunker/picture.h"
#include "host/odf/budget.h"
#include "host/odf/xml.h"
#include "host/util/picture_header.h"
#include "host/util/zip.h"

namespace pagewright::host::odf {

struct PictureFile {
  Picture picture;
  PictureHeader header;
};

class Pictures {
 public:
  /// `package` is null for a flat file.
  Pictures(ZipArchive* package, Budget& budget) : package_(package), budget_(budget) {}

  /// The images of a frame are alternatives: this is the first that can be decoded, or else the
  /// first of all.
  PictureFile OfFrame(Element frame);

 private:
  static constexpr size_t kMaxTotalBytes = size_t{256} << 20;

  PictureFile Load(Element image);
  PictureFile LoadEntry(size_t index);
  PictureFile Keep(std::string bytes);
  bool PayForPixels(const PictureHeader& header);

  ZipArchive* package_;
  Budget& budget_;
  std::map<size_t, PictureFile> entries_;
  size_t bytesLeft_ = kMaxTotalBytes;
};

}  // namespace pagewright::host::odf
