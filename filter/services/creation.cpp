// Creating output files, with the application's say in their names.
#include <algorithm>
#include <mutex>
#include <utility>

#include "filter/instance.h"
#include "filter/services/callbacks.h"
#include "filter/services/file_names.h"
#include "filter/services/files.h"
#include "framework/export.h"
#include "framework/utility.h"

namespace pagewright {
namespace {

/// Held from the choice of a name to the creation of its file, the application's turn included.
CriticalSection gHTMLCritSect;

/// Creates a file under `name`, or under a later counter name when that was taken meanwhile.
Status CreateUnderFreeName(FileType type, std::u16string_view desiredName, FileName& name,
                           FileHandle& file, HTMLINSTANCE& instance) {
  for (;;) {
    const Status status = EXCreate(instance.session.handle, name.spec, CreateMode::kNew, file);
    if (status != Status::kFileExists) return status;
    if (instance.files.counter >= kLastFileCounter) return Status::kNoFreeName;
    RETURN_IF_FAILED(NextCounterName(type, desiredName, name, instance));
  }
}

/// One file on its way into being, with the records that the application sees of it.
class Creation {
 public:
  Creation(const FileRequest& request, HTMLINSTANCE& instance)
      : request_(request),
        instance_(instance),
        templateName_(instance.files.templateName, instance) {}

  Status Create(FileHandle& file) {
    const std::lock_guard lock(gHTMLCritSect);
    return request_.kind == CreationKind::kRoot ? CreateRoot(file) : CreateSecondary(file);
  }

  WideString LinkName() const {
    const size_t unitSize = instance_.session.wideCallbacks ? sizeof(char16_t) : sizeof(char);
    return FromApplication(&nameRecord_.linkName, kLinkNameUnits * unitSize, instance_);
  }

  void Announce() { RaiseCallback(Callback::kAfterCreate, &record_, instance_); }

 private:
  Status CreateRoot(FileHandle& file) {
    if (request_.root != nullptr) {
      RETURN_IF_FAILED(Describe({.spec = *request_.root}));
      return EXCreate(instance_.session.handle, record_.spec, CreateMode::kReplace, file);
    }
    RETURN_IF_FAILED(Describe({.number = NextNumber()}));
    if (!ApplicationNamesIt()) return Status::kNoFileSpec;
    return CreateAsNamed(CreateMode::kReplace, file);
  }

  Status CreateSecondary(FileHandle& file) {
    FileName name{.number = NextNumber()};
    // The application may have a name where the filter finds none.
    const Status chosen = EUGetSecFileName(request_.type, request_.desiredName, name, instance_);
    RETURN_IF_FAILED(Describe(Failed(chosen) ? FileName{.number = name.number} : name));
    if (ApplicationNamesIt()) return CreateAsNamed(CreateMode::kNew, file);

    RETURN_IF_FAILED(chosen);
    RETURN_IF_FAILED(
        CreateUnderFreeName(request_.type, request_.desiredName, name, file, instance_));
    return Describe(name);
  }

  bool ApplicationNamesIt() {
    return RaiseCallback(Callback::kBeforeCreate, &record_, instance_) == Status::kOk;
  }

  Status CreateAsNamed(CreateMode mode, FileHandle& file) {
    ++instance_.files.counter;
    if (LinkName().empty()) return Status::kBadValue;
    return EXCreate(instance_.session.handle, record_.spec, mode, file);
  }

  uint32_t NextNumber() const {
    return request_.type == FileType::kUnknown ? 0 : instance_.files.counter + 1;
  }

  /// Fills both records anew, whatever the application left in them.
  Status Describe(const FileName& name) {
    const ByteString linkName = LinkNameOf(name.spec, &instance_.memory);
    if (linkName.size() >= kLinkNameUnits) return Status::kPathTooLong;
    nameRecord_ = {.fileNumber = name.number};
    if (instance_.session.wideCallbacks) {
      std::ranges::copy(linkName, nameRecord_.linkName.wide);
    } else {
      std::ranges::copy(linkName, nameRecord_.linkName.narrow);
    }
    record_ = {
        .referenceFile = instance_.writer.output,
        .outputId = instance_.session.outputId,
        .kind = request_.kind,
        .fileType = request_.type,
        .naming = name.naming,
        .spec = name.spec,
        .name = &nameRecord_,
        .templateName = instance_.files.templateName.empty() ? nullptr : templateName_.get(),
    };
    return Status::kOk;
  }

  const FileRequest& request_;
  HTMLINSTANCE& instance_;
  const ApplicationText templateName_;
  EUFILENAMEINFO nameRecord_;
  EUCREATEINFO record_;
};

}  // namespace

Status EUCreateFileEx(const FileRequest& request, OutputFile& created, HTMLINSTANCE& instance) {
  RETURN_IF_FAILED(instance.failure);
  Creation creation(request, instance);
  RETURN_IF_FAILED(instance.Keep(creation.Create(created.file)));
  created.linkName = creation.LinkName();
  creation.Announce();
  return Status::kOk;
}

Status EUCreateFile(FileType type, OutputFile& created, HTMLINSTANCE& instance) {
  return EUCreateFileEx({.kind = CreationKind::kOwnFile, .type = type}, created, instance);
}

Status EUGetFileName(FileType type, FileSpec& spec, HTMLINSTANCE& instance) {
  const std::lock_guard lock(gHTMLCritSect);
  FileName name;
  FileHandle file;
  RETURN_IF_FAILED(instance.Keep(NextCounterName(type, {}, name, instance)));
  RETURN_IF_FAILED(instance.Keep(CreateUnderFreeName(type, {}, name, file, instance)));
  spec = std::move(name.spec);
  return CloseFile(file, instance);
}

}  // namespace pagewright
