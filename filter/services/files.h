// Output files: their names, their creation, and writing and closing them. A failure to create,
// write or close one is kept as the export's.
#pragma once

#include <string_view>

#include "filter/common.h"
#include "filter/services/state.h"
#include "framework/callbacks.h"
#include "framework/file.h"
#include "framework/status.h"

namespace pagewright {

struct FileRequest {
  CreationKind kind = CreationKind::kOwnFile;
  FileType type = FileType::kHtml;
  /// The root's specification, or the name that a secondary file should get if it is free. That is
  /// a name alone, and the file lies beside the root.
  const FileSpec* root = nullptr;
  std::u16string_view desiredName;
};

/// Only a root replaces a file. When the application asks for a name that is taken, that fails.
Status EUCreateFileEx(const FileRequest& request, OutputFile& created, HTMLINSTANCE& instance);
/// A secondary file that the export writes itself.
Status EUCreateFile(FileType type, OutputFile& created, HTMLINSTANCE& instance);

/// Takes the next counter name for a child export's root, and leaves an empty file under it so
/// that nobody else can.
Status EUGetFileName(FileType type, FileSpec& spec, HTMLINSTANCE& instance);

Status EUWriteByteOrderMark(IOFILE& file, HTMLINSTANCE& instance);
Status WriteBytes(IOFILE& file, std::string_view bytes, HTMLINSTANCE& instance);
/// Copies the rest of `source`. A failed read is returned and not kept.
Status CopyContent(IOFILE& source, IOFILE& destination, HTMLINSTANCE& instance);
/// Closes and releases the file, if there is one.
Status CloseFile(FileHandle& file, HTMLINSTANCE& instance);

}  // namespace pagewright
