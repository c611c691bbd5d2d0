// Documents and their options.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <span>

#include "framework/chunker.h"
#include "framework/file.h"
#include "framework/options.h"
#include "framework/status.h"

namespace pagewright {

/// An open document or an export of one. An export answers for its document, and has the options
/// that the document had when it was opened.
class Handle;
using HDOC = Handle*;
using HEXPORT = Handle*;

void DACloseDocument(HDOC document);
struct DocumentCloser {
  void operator()(HDOC document) const { DACloseDocument(document); }
};
using OwnedDocument = std::unique_ptr<Handle, DocumentCloser>;

std::optional<uint32_t> DAGetOption(HDOC handle, Option option);
/// Empty when the option is absent.
std::span<const std::byte> DAGetBlockOption(HDOC handle, Option option);
/// Null when the option is absent.
const FileSpec* DAGetFileSpecOption(HDOC handle, Option option);

void DASetOption(HDOC handle, Option option, uint32_t value);
void DASetBlockOption(HDOC handle, Option option, std::span<const std::byte> block);
void DASetFileSpecOption(HDOC handle, Option option, const FileSpec& spec);

template <typename Record>
std::optional<Record> DAGetRecordOption(HDOC handle, Option option) {
  const std::span<const std::byte> block = DAGetBlockOption(handle, option);
  if (block.size() != sizeof(Record)) return std::nullopt;
  Record record;
  std::memcpy(&record, block.data(), sizeof record);
  return record;
}

HCHUNKER DAGetHChunker(HDOC handle);
FileType DAGetFileId(HDOC handle);
/// The file that the document came from, good for its name and path; null when there is none.
const IOFILE* DAGetHFile(HDOC handle);
/// The document that an export converts.
HDOC DARetrieveDocHandle(HEXPORT handle);

/// Where a document stands among others.
struct MODULEDATA {
  HDOC parent = nullptr;    ///< The archive that holds it.
  uint32_t itemNumber = 0;  ///< Its record in that archive, from 1; 0 for a top document.
};
MODULEDATA DAGetModuleData(HDOC handle);

/// A second handle to the export's document, with options of its own.
Status DACloneDocHandle(HEXPORT handle, OwnedDocument& document);

/// Opens what the object item `item` embeds or links to.
Status DAOpenDocument(HEXPORT handle, ItemId item, OwnedDocument& document);

/// Opens `data` as a document that the export's document links to. A chain of documents that open
/// each other ends at the host's limit with `Status::kNotADocument`.
Status DAOpenDocument(HEXPORT handle, FileHandle data, const LOCATOR& origin,
                      OwnedDocument& document);

/// Opens an archive's record, counted from 0. `Status::kNotADocument` when it cannot be converted.
Status DAOpenTreeRecordEx(HDOC archive, uint32_t record, OwnedDocument& document);

/// Opens the linked document that `locator` names for reading, if the host lets the document of
/// `handle` reach it.
Status CHDoFilterSpecial(HDOC handle, const LOCATOR& locator, FileHandle& file);

}  // namespace pagewright
