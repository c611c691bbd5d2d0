// The options of a handle, and what it tells about its document.
#include "host/access/handle.h"

namespace pagewright {
namespace {

// Keeps options in a map on each handle, while the document is shared between handles. The typed
// getters look an option up without adding it, and get null both when it is absent and when it was
// stored as another type. An option must therefore be read by the same kind of call that set it.
template <typename Type>
const Type* FindOption(HDOC handle, Option option) {
  const auto found = handle->options.find(option);
  return found != handle->options.end() ? std::get_if<Type>(&found->second) : nullptr;
}

}  // namespace

void DACloseDocument(HDOC document) { delete document; }

std::optional<uint32_t> DAGetOption(HDOC handle, Option option) {
  const auto* value = FindOption<uint32_t>(handle, option);
  return value != nullptr ? std::optional(*value) : std::nullopt;
}

std::span<const std::byte> DAGetBlockOption(HDOC handle, Option option) {
  const auto* block = FindOption<std::vector<std::byte>>(handle, option);
  // The span leads into the stored vector, so it ends when the option is set again or the handle
  // closes. An empty block looks like an absent one.
  return block != nullptr ? *block : std::span<const std::byte>();
}

const FileSpec* DAGetFileSpecOption(HDOC handle, Option option) {
  return FindOption<FileSpec>(handle, option);
}

void DASetOption(HDOC handle, Option option, uint32_t value) { handle->options[option] = value; }

void DASetBlockOption(HDOC handle, Option option, std::span<const std::byte> block) {
  // Copies the bytes, so the caller's block need not outlive the call.
  handle->options[option] = std::vector(block.begin(), block.end());
}

void DASetFileSpecOption(HDOC handle, Option option, const FileSpec& spec) {
  handle->options[option] = spec;
}

HCHUNKER DAGetHChunker(HDOC handle) { return handle->document->chunks.get(); }

FileType DAGetFileId(HDOC handle) { return handle->document->type; }

const IOFILE* DAGetHFile(HDOC handle) { return handle->document->file.get(); }

HDOC DARetrieveDocHandle(HEXPORT handle) { return handle->source; }

MODULEDATA DAGetModuleData(HDOC handle) { return handle->document->origin.module; }

// The new handle shares the document but copies the export's options, so later changes to either
// set leave the other alone.
Status DACloneDocHandle(HEXPORT handle, OwnedDocument& document) {
  document.reset(new Handle);
  document->document = handle->document;
  document->options = handle->options;
  return Status::kOk;
}

}  // namespace pagewright
