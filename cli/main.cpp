// The pagewright command: one document, one export, and one line about how it went.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "cli/arguments.h"
#include "cli/shown.h"
#include "framework/export.h"
#include "framework/utility.h"
#include "host/access/open.h"
#include "host/export/inputs.h"
#include "host/util/files.h"
#include "host/util/memory.h"

namespace pagewright::cli {
namespace {

/// The signals that end the command as a failed conversion while its root is not yet in place: what
/// it made goes, what was there stays.
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

/// The folders that the command makes are as open as the umask lets them be.
constexpr mode_t kFolderMode = 0777;

volatile std::sig_atomic_t gStoppedBy = 0;

/// Whether `signal` is what the kernel answers a write of the process's own into a pipe that
/// nobody reads with: a SIGPIPE that the process seems to have sent itself. The write fails with
/// EPIPE all the same, and that is a failure of the export, or of a line that nobody reads.
bool IsOwnBrokenPipe(int signal, const siginfo_t& info) {
  return signal == SIGPIPE && (info.si_code > 0 || info.si_pid == getpid());
}

void Stop(int signal, siginfo_t* info, void*) {
  if (IsOwnBrokenPipe(signal, *info)) return;
  gStoppedBy = signal;
  EXRequestStop();
}

void CatchStopSignals() {
  struct sigaction action = {};
  action.sa_sigaction = Stop;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  for (const int signal : kStopSignals) sigaddset(&action.sa_mask, signal);
  for (const int signal : kStopSignals) {
    struct sigaction previous = {};
    // A hangup that was ignored when the command started stays ignored, as under nohup. An
    // interrupt is caught even then, as a shell ignores it for any command that it runs in the
    // background, and whoever sends one means it; so is a broken pipe, as the command's own
    // writes fail the same whether it is ignored or not, and another process that sends one
    // means it too.
    const bool ignored =
        sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN;
    if (signal == SIGHUP && ignored) continue;
    sigaction(signal, &action, nullptr);
  }
}

/// What an open that fails for a loop of symbolic links tells of it.
constexpr std::string_view kLoopMessage = "the name leads round a loop of symbolic links";

/// What a failure that a stop signal caused tells of it, where it is told.
constexpr std::string_view kStopMessage = "the conversion was stopped by a signal";

/// What a failure tells of itself where the command's words name what helps, in place of the
/// option that the general message names.
struct CommandMessage {
  Status status;
  std::string_view text;
};

constexpr CommandMessage kCommandMessages[] = {
    {Status::kPiecesOverMemoryBound,
     "the conversion needs more memory than its own bound of 896 MiB allows, whatever the machine "
     "has free, as it holds every piece of a split page until the last; a larger --split takes "
     "less, and no --split the least"},
    {Status::kSplitPagesOverMemoryBound,
     "the pages of a split page would need more memory than the conversion's own bound of 896 MiB "
     "allows, whatever the machine has free, as it holds them all until the last, whatever the "
     "size of the pieces; convert it without --split"},
};
static_assert(host::kMaxExportBytes == uint64_t{896} << 20, "the bound that the messages name");

bool IsLoop(const std::string& path) {
  std::error_code error;
  return std::filesystem::status(path, error).type() == std::filesystem::file_type::none &&
         error == std::errc::too_many_symbolic_link_levels;
}

/// What went wrong with `subject`, as `status` tells it. A file that cannot be read is no ordinary
/// file, unless its name leads nowhere.
std::string_view WhatWentWrong(Status status, const std::string& subject) {
  if (status == Status::kReadFailed && IsLoop(subject)) return kLoopMessage;
  const auto* own = std::ranges::find(kCommandMessages, status, &CommandMessage::status);
  return own != std::end(kCommandMessages) ? own->text : DAGetErrorString(status);
}

/// A template's path, and the line and the column where reading it stopped, as compilers write
/// them.
std::string PlaceIn(const host::FaultyTemplate& fault) {
  if (fault.line == 0) return fault.path;
  return fault.path + ":" + std::to_string(fault.line) + ":" + std::to_string(fault.column);
}

/// The file that a failure of an export is about, as the export knows it: one that it could not
/// open to read, or a template that it could not take, with the place in it. Empty when it knows
/// none.
std::string CauseOf(Status status, const host::UnopenedFile& unopened,
                    const host::FaultyTemplate& fault) {
  if (unopened.status == status) return unopened.path;
  // A template that another names or includes and that is missing is what went wrong, even where a
  // report marks the place that names it.
  if (status == Status::kTemplateNotFound && !unopened.path.empty()) return unopened.path;
  // A template whose text is wrong is named with the place where reading it stopped.
  if (fault.status == status && !fault.path.empty()) return PlaceIn(fault);
  return "";
}

/// Once a failed conversion is over, the process ends by the signal that stopped it.
void EndIfStopped() {
  if (const int signal = gStoppedBy; signal != 0) {
    std::signal(signal, SIG_DFL);
    std::raise(signal);
  }
}

/// Once the root is in place the outcome stands, and a signal has nothing left to stop: it may no
/// longer cut short the line that tells it, nor may a reader of that line that has gone.
void IgnoreSignalsOnceInPlace() {
  for (const int signal : kStopSignals) std::signal(signal, SIG_IGN);
}

std::string StatusNote(Status status) {
  return " (status " + std::to_string(static_cast<uint32_t>(status)) + ")";
}

/// A message is written whole, in one call, so that a signal that comes while it waits for its
/// reader cuts it short only once.
void Say(std::FILE* stream, const std::string& line) { std::fputs(line.c_str(), stream); }

/// How many of the files that are left in one folder are named.
constexpr size_t kNamedLeft = 3;

/// The files that a failed export made and could not remove, by folder: how many there are, and
/// the first few of them.
std::string LeftBehind(const std::vector<std::string>& paths) {
  struct Folder {
    std::string path;
    size_t count = 0;
    std::vector<std::string> named;
  };
  std::vector<Folder> folders;
  for (const std::filesystem::path path : paths) {
    const std::string folder = path.has_parent_path() ? path.parent_path().string() : ".";
    auto within = std::ranges::find(folders, folder, &Folder::path);
    if (within == folders.end()) within = folders.insert(folders.end(), {folder});
    if (++within->count <= kNamedLeft) within->named.push_back(path.filename());
  }
  std::string said;
  for (const auto& [folder, count, named] : folders) {
    if (!said.empty()) said += "; ";
    said += count == 1 ? "a file" : std::to_string(count) + " files";
    said += " that it made could not be removed from " + Shown(folder) + ": ";
    for (size_t i = 0; i < named.size(); ++i) said += (i == 0 ? "" : ", ") + Shown(named[i]);
    if (count > named.size()) said += " and " + std::to_string(count - named.size()) + " more";
  }
  return said;
}

class Conversion {
 public:
  explicit Conversion(const Arguments& arguments) : arguments_(arguments) {}

  ExitStatus Run() {
    Status status = Status::kOk;
    try {
      status = Convert();
    } catch (const std::bad_alloc&) {
      status = Status::kOutOfMemory;
    }
    // Once the root is in place the outcome stands, however late a signal comes.
    if (RootIsInPlace(status)) {
      IgnoreSignalsOnceInPlace();
      return Failed(status) ? ReportFailure(status) : ReportSuccess();
    }
    RemoveFolders();
    // A stop that could not undo all that the export made says what is left before it ends.
    if (!output_ || output_->left().empty()) EndIfStopped();
    const ExitStatus exitStatus = ReportFailure(status, gStoppedBy != 0);
    EndIfStopped();
    return exitStatus;
  }

 private:
  /// The inputs are opened first, so that a mistake in naming them leaves no output.
  Status Convert() {
    subject_ = arguments_.source;
    OwnedDocument document;
    RETURN_IF_FAILED(host::OpenDocument({.path = arguments_.source}, document, &refusal_));
    for (const auto& [option, value] : arguments_.options) {
      DASetOption(document.get(), option, value);
    }
    if (arguments_.templateFile) RETURN_IF_FAILED(UseTemplate(document.get()));

    OwnedExport handle;
    RETURN_IF_FAILED(OpenExport(document.get(), handle));
    output_ = host::OutputLog(handle.get());
    Status status = EXRunExport(handle.get());
    if (!Failed(status)) {
      unconverted_ = host::UnconvertedDocuments(handle.get());
      status = EXCloseExport(handle.release());
    }
    // A value that the filter refuses is the command line's where it set one that the filter does
    // not take; else a template or the application gave it.
    if (status == Status::kBadValue) refusedOption_ = RefusedOption(arguments_);
    subject_ = refusedOption_ ? SettingOf(*refusedOption_) : SubjectOf(status, handle.get());
    return status;
  }

  Status UseTemplate(HDOC document) {
    subject_ = *arguments_.templateFile;
    const FileSpec spec{.path = subject_};
    FileHandle file;
    const Status status = IOOpen(spec, file);
    // Missing, it fails as the filter fails for any template that it cannot find.
    if (status == Status::kNoSuchFile || status == Status::kNoFileSpec) {
      return Status::kTemplateNotFound;
    }
    RETURN_IF_FAILED(status);
    DASetFileSpecOption(document, Option::kTemplate, spec);
    return Status::kOk;
  }

  Status OpenExport(HDOC document, OwnedExport& handle) {
    subject_ = arguments_.root;
    RETURN_IF_FAILED(MakeFolders(std::filesystem::path(subject_).parent_path()));
    const FileSpec root{.path = arguments_.root};
    return EXOpenExport(
        {.source = document, .output = &root, .callback = Answer, .callbackData = this}, handle);
  }

  /// Makes `folder` and those above it that are missing, and notes which it made. A folder that
  /// cannot be made fails as the root would in it, by what the system says: a folder that may not
  /// be written is denied. A name that is no folder shows when the root is created in it.
  Status MakeFolders(const std::filesystem::path& folder) {
    struct stat there = {};
    if (folder.empty() || stat(folder.c_str(), &there) == 0 || errno != ENOENT) return Status::kOk;
    RETURN_IF_FAILED(MakeFolders(folder.parent_path()));
    host::Place place = PlaceOfFolder(folder);
    if (mkdirat(place.at(), place.name.c_str(), kFolderMode) != 0) {
      // Another run may have made it meanwhile.
      return errno == EEXIST ? Status::kOk : host::StatusOfErrno(Status::kCreateFailed);
    }
    host::FileIdentity made;
    std::shared_ptr<const host::Folder> itself;
    if (!host::IdentifyEntry(place, made) || !(itself = host::Folder::Open(place))) {
      // One that could not be told apart later from what may come in its place, nor held, goes
      // again at once, while it is surely the one made: without a descriptor to spare, say, for
      // which the export would fail all the same.
      const Status status = host::StatusOfErrno(Status::kCreateFailed);
      unlinkat(place.at(), place.name.c_str(), AT_REMOVEDIR);
      return status;
    }
    madeFolders_.push_back({folder, std::move(place), std::move(made), std::move(itself)});
    return Status::kOk;
  }

  /// Where `folder` is made and later found: by its name in the folder above it, held from then
  /// on, which is the folder made just before it or one that was there.
  host::Place PlaceOfFolder(const std::filesystem::path& folder) const {
    const std::filesystem::path above = folder.parent_path();
    std::shared_ptr<const host::Folder> held =
        !madeFolders_.empty() && madeFolders_.back().path == above
            ? madeFolders_.back().itself
            : host::Folder::Open({.name = above.empty() ? "." : above});
    if (!held || !folder.has_filename()) return {.name = folder};
    return {.folder = std::move(held), .name = folder.filename()};
  }

  /// After a failure: the folders that were made for the output go again, deepest first, each
  /// that is empty and still the one made, with nothing else come in its place. One that is gone
  /// already, or that another has come into, leaves those above it to be looked at all the same.
  /// Each lets go of itself first, so that a descriptor is free to look at it by, even where they
  /// took the last.
  void RemoveFolders() {
    for (; !madeFolders_.empty(); madeFolders_.pop_back()) {
      MadeFolder& folder = madeFolders_.back();
      folder.itself.reset();
      const host::Place& place = folder.place;
      if (host::StillNames(place, folder.identity)) {
        unlinkat(place.at(), place.name.c_str(), AT_REMOVEDIR);
      }
    }
  }

  static Status Answer(HEXPORT, void* data, Callback code, void* record) {
    if (code != Callback::kAfterCreate) return Status::kNotHandled;
    static_cast<Conversion*>(data)->Count(*static_cast<const EUCREATEINFO*>(record));
    return Status::kOk;
  }

  void Count(const EUCREATEINFO& file) {
    ++created_;
    // Templates are read before anything is converted, so the report on a broken one is the only
    // file beside the root.
    const bool mayBeReport = arguments_.templateFile && created_ == 2 &&
                             file.kind == CreationKind::kOwnFile &&
                             file.fileType == FileType::kHtml;
    report_ = mayBeReport ? file.spec.path : "";
  }

  /// A failed export puts its root in place only as a page on a broken template, beside the report
  /// that it names; else its files are gone by now.
  bool RootIsInPlace(Status status) const {
    return !Failed(status) || (output_ && output_->IsInPlace());
  }

  /// Whether the report on a broken template stays: the export kept it, as the export knows.
  bool ReportStays() const {
    return !report_.empty() && output_ && std::ranges::count(output_->kept(), report_) != 0;
  }

  /// Of the files that the export kept, those beside the root, as the export knows them rather
  /// than as their names lead now: one that failed removes what it made, and so does an archive
  /// member that failed.
  size_t MoreFiles() const {
    if (!output_) return 0;
    return std::ranges::count_if(output_->kept(),
                                 [&](const std::string& path) { return path != arguments_.root; });
  }

  /// The file to look at after an export has failed. `handle` is null once the export is closed.
  std::string SubjectOf(Status status, HEXPORT handle) const {
    // A file that could not be read, a template unreadable to us, fails the export as it failed.
    if (handle != nullptr) {
      std::string cause = CauseOf(status, host::UnopenedInput(handle), host::TemplateFault(handle));
      if (!cause.empty()) return cause;
    }
    switch (status) {
      case Status::kWriteFailed:
      case Status::kNobodyReads:
      case Status::kCreateFailed:
      case Status::kAccessDenied:
      case Status::kPathTooLong:
      case Status::kOutputIsSource:
      case Status::kRootIsDescriptor:
      case Status::kRootIsPipe:
      case Status::kRootIsDevice:
      case Status::kNoFreeName: return arguments_.root;
      case Status::kNameTaken:
      case Status::kMadeFileReplaced:
      case Status::kFolderReplaced:
      case Status::kTooManyOpenFiles:
      case Status::kTooManyHeldFiles:
        return output_ && !output_->about().empty() ? output_->about() : arguments_.root;
      default: break;
    }
    // A failed export leaves its files only when they tell what went wrong.
    if (ReportStays()) return report_;
    const bool templateIsAtFault =
        status == Status::kTemplateNotFound || status == Status::kMissingStyleSheetLink ||
        status == Status::kTemplateOverLimit || status == Status::kNotHandled;
    return templateIsAtFault && arguments_.templateFile ? *arguments_.templateFile
                                                        : arguments_.source;
  }

  /// The pages are written all the same, each without a link to what could not be converted.
  void ReportUnconverted() const {
    for (const host::UnconvertedDocument& document : unconverted_) {
      std::string line = "pagewright: " + Shown(arguments_.source) + ": ";
      line += document.role == host::DocumentRole::kArchiveItem ? "item " : "linked document ";
      line += Shown(document.name);
      for (const std::string& holder : document.within) line += " in " + Shown(holder);
      line += " could not be converted: ";
      const std::string cause =
          CauseOf(document.status, document.unopenedInput, document.templateFault);
      if (!cause.empty()) line += Shown(cause) + ": ";
      line += document.refusal.empty() ? WhatWentWrong(document.status, cause) : document.refusal;
      Say(stderr, line + StatusNote(document.status) + "\n");
    }
  }

  ExitStatus ReportSuccess() const {
    ReportUnconverted();
    std::string line = "Wrote " + Shown(arguments_.root);
    if (const size_t more = MoreFiles(); more > 0) {
      line += " and " + std::to_string(more) + (more == 1 ? " more file" : " more files");
    }
    Say(stdout, line + "\n");
    return kSuccess;
  }

  /// `stopped` when a stop signal ended the conversion before its root was in place.
  ExitStatus ReportFailure(Status status, bool stopped = false) const {
    std::string message(refusal_.empty() ? WhatWentWrong(status, subject_) : refusal_);
    if (refusedOption_) message = RefusalOf(*refusedOption_);
    if (stopped) message = kStopMessage;
    std::string line = "pagewright: " + Shown(stopped ? arguments_.root : subject_) + ": " +
                       message + StatusNote(status);
    if (!stopped && subject_ != report_ && ReportStays())
      line += "; the report is " + Shown(report_);
    if (output_ && !output_->left().empty()) line += "; " + LeftBehind(output_->left());
    Say(stderr, line + "\n");
    return kFailedConversion;
  }

  /// The setting of the command line that set `option`, as it was written.
  std::string SettingOf(Option option) const {
    const Setting& setting = arguments_.settings.at(option);
    return setting.words.empty() ? setting.flag : setting.flag + " " + setting.words;
  }

  /// What is wrong with the value of `option` that the command line set.
  std::string RefusalOf(Option option) const {
    return "the value " + std::to_string(arguments_.options.at(option)) +
           " is not allowed for option " + std::to_string(static_cast<uint32_t>(option));
  }

  const Arguments& arguments_;
  std::string subject_;                  ///< The file that a failure at this point is about.
  std::string refusal_;                  ///< What the source is, where it is refused for it.
  std::optional<Option> refusedOption_;  ///< Of the command line, whose value the filter refused.
  std::string report_;
  size_t created_ = 0;
  /// What a successful export left out, as it told before it was closed.
  std::vector<host::UnconvertedDocument> unconverted_;
  struct MadeFolder {
    std::string path;
    host::Place place;
    host::FileIdentity identity;
    std::shared_ptr<const host::Folder> itself;  ///< Where those inside it are made.
  };
  std::vector<MadeFolder> madeFolders_;
  /// Of the export, which it outlasts.
  std::shared_ptr<const host::FailureLog> output_;
};

}  // namespace
}  // namespace pagewright::cli

int main(int count, char** words) {
  // Past a limit on the size of files a write fails, which the conversion reports, rather than
  // ending the process with the files half written.
  std::signal(SIGXFSZ, SIG_IGN);
  pagewright::cli::CatchStopSignals();
  pagewright::cli::Arguments arguments;
  if (const auto exitStatus = ReadArguments(count, words, arguments)) return *exitStatus;
  return pagewright::cli::Conversion(arguments).Run();
}
