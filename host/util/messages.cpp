// What each status tells the person who ran the conversion.
#include <algorithm>

#include "framework/utility.h"
#include "host/util/memory.h"

namespace pagewright {
namespace {

// Three of the texts below spell out "896 MiB" by hand, those of `kOverMemoryBound`,
// `kSplitPagesOverMemoryBound` and `kPiecesOverMemoryBound`. Changing `kMaxExportBytes` stops the
// build here until they are rewritten and this number with them. Other numbers in the texts have
// no such check: the "quarter" of `kTooManyHeldFiles` follows `kHeldShare`, which is 4 and private
// to file_identity.cpp, and options 34 and 50 are written as plain digits. Whoever changes one of
// those must look for it in the table.
static_assert(host::kMaxExportBytes == uint64_t{896} << 20, "the bound that the messages name");

// One row of the table. It owns nothing: the text is a view of a string literal, which lives as
// long as the program, so a row can be a compile-time constant and its text can be handed out
// without a copy.
struct Message {
  // What the lookup compares. A status should have one row only, since the search stops at the
  // first match: a second row for the same status would compile, but its text would never be
  // shown.
  Status status;
  // A phrase that starts in lower case and has no full stop, so that it can stand behind a file
  // name or other words. Several phrases rely on that: "this file", "this folder", "this name" and
  // "its pictures" make sense only when the reader is told which one is meant, as
  // `FailureLog::about` can tell for a first failure. Where the person can do something about the
  // failure, the phrase often goes on to say what, behind a semicolon.
  std::string_view text;
};

// The rows need no order, as the lookup searches them one by one; the blank lines only group them,
// with the template's errors in a block of their own. A new status compiles without a row here and
// then gets the general text of `DAGetErrorString`, so add its row together with the status. A
// long text is made of adjacent literals, which the language joins with nothing between them: each
// piece but the last must end with its own space, or two words run together. Statuses close in
// meaning stay apart where the advice differs, as the three for the memory bound do.
constexpr Message kMessages[] = {
    {Status::kOk, "nothing went wrong"},
    {Status::kCannotStart, "the conversion could not be started"},
    {Status::kOutOfMemory, "there is not enough memory"},
    {Status::kBadValue,
     "an option or an answer of the application has a value that is not allowed"},
    {Status::kNoSuchFile, "there is no such file"},
    {Status::kNotOpen, "the document ends something that it never began"},
    {Status::kNotFound, "the document refers to a part that it does not have"},
    {Status::kAborted, "the conversion was aborted because the document could not be read on"},
    {Status::kNoCharacterMap, "the character set is not supported; choose another"},
    {Status::kNoFreeName, "no name is left for another output file; use an empty folder"},
    {Status::kNothingThere, "the document has nothing where the template expects something"},
    {Status::kBufferTooSmall, "a name or text is too long"},
    {Status::kWriteFailed, "the output could not be written; the disk may be full"},
    {Status::kNotHandled, "the template asks for text that the application does not supply"},
    {Status::kNotADocument, "this file cannot be converted"},
    {Status::kNoFileSpec, "no output file was named"},

    {Status::kReadFailed, "the file cannot be read; it must be an ordinary file"},
    {Status::kCreateFailed, "the file cannot be created; check its name and its folder"},
    {Status::kAccessDenied, "permission is denied"},
    {Status::kFileExists, "a file of that name exists already"},
    {Status::kPathTooLong, "the path is too long"},
    {Status::kOutputIsSource, "the output would replace an input; choose another name"},
    {Status::kNameTaken,
     "another file came to this name while the output was written, or the file there went; the "
     "output was not put there"},
    {Status::kMadeFileReplaced,
     "a file that the conversion made was removed or replaced while it ran; the output was not "
     "put in place"},
    {Status::kFolderReplaced,
     "this folder was removed or replaced while the conversion ran; the output was not put in "
     "place"},
    {Status::kUnknownFormat,
     "this is not an OpenDocument text or spreadsheet, a picture or a ZIP file"},
    {Status::kDamaged, "the file is damaged or incomplete"},
    {Status::kEncrypted, "the file is encrypted; save it without a password"},
    {Status::kTooLarge, "the document is too large to convert"},
    {Status::kNestedTooDeep, "the document or the template is nested too deeply"},
    {Status::kTooManyPixels,
     "its pictures, at this resolution and the sizes they are shown at, pass the bound on the "
     "pixels that a document of its size may make; ask for fewer pixels to the inch (option 34)"},
    {Status::kTooManyOpenFiles,
     "too many files are open; raise the limit on open files (ulimit -n)"},
    {Status::kTooManyHeldFiles,
     "this file system tells files only by their numbers, so each file made is held open, and "
     "they fill their quarter of the limit on open files; raise that limit (ulimit -n)"},
    {Status::kNobodyReads, "the output could not be written; nobody reads it any more"},
    {Status::kOverMemoryBound,
     "the conversion needs more memory than its own bound of 896 MiB allows, whatever the machine "
     "has free; the document is too large for it"},
    {Status::kNoFilter, "a library of the converter cannot be loaded; build or install it again"},
    {Status::kRootIsDescriptor,
     "this name leads to a descriptor held open, not to a file in a folder; the pages need one, as "
     "the other files go beside the first"},
    {Status::kRootIsPipe,
     "this name leads to a pipe, which cannot take the pages; name a file in a folder, as the "
     "other files go beside the first"},
    {Status::kRootIsDevice,
     "this name leads to a device, which takes only the first page; the other files would go "
     "beside it, so name a file in a folder"},
    {Status::kSplitPagesOverMemoryBound,
     "the pages of a split page would need more memory than the conversion's own bound of 896 MiB "
     "allows, whatever the machine has free, as it holds them all until the last, whatever the "
     "size of the pieces; convert it without a split (option 50)"},
    {Status::kPiecesOverMemoryBound,
     "the conversion needs more memory than its own bound of 896 MiB allows, whatever the machine "
     "has free, as it holds every piece of a split page until the last; larger pieces (option 50) "
     "take less, and no split the least"},

    {Status::kTemplateNotFound, "the template cannot be opened; check its name"},
    {Status::kNoBuiltInTemplate, "the built-in template cannot be opened; name a template"},
    {Status::kUnexpectedEnd, "the template ends inside a command or a comment"},
    {Status::kUnknownElement,
     "an element path in the template has a name or an index that does not exist, lacks an "
     "index, or is cut off by the end of the template"},
    {Status::kIncompletePath,
     "an element path in the template ends at a group or at a member of a collection; name a "
     "part of it"},
    {Status::kBadEndTag, "an end tag in the template is malformed"},
    {Status::kMissingEquals, "an attribute in the template lacks its equals sign"},
    {Status::kMissingCloser, "a command in the template lacks its closing brace"},
    {Status::kIfWithoutElement, "a condition in the template names no element"},
    {Status::kIncludeWithoutTemplate, "an include command in the template names no template"},
    {Status::kMissingSectionType, "the template ends where a section type should stand"},
    {Status::kBadLinkTarget,
     "a link in the template has a bad element path, or something behind top"},
    {Status::kBadInsert, "an insert in the template has a missing, unknown or misplaced attribute"},
    {Status::kBadRepeat, "a repeat in the template has no element, or a bad attribute"},
    {Status::kUnclosedRepeat, "a repeat in the template is not closed by /repeat"},
    {Status::kUnclosedIf, "an if in the template is not closed by /if"},
    {Status::kUnclosedIgnore, "an ignore in the template is not closed by /ignore"},
    {Status::kNotRepeatable, "a repeat in the template names an element that is no collection"},
    {Status::kEmptyPath, "an element path in the template is empty"},
    {Status::kUnmatchedEnd, "the template ends a statement that it never began"},
    {Status::kUnknownSectionType, "the template names a section type that does not exist"},
    {Status::kTypeWithoutValue, "the template tests a section's type without giving a value"},
    {Status::kBadIf, "a condition in the template has an unknown attribute"},
    {Status::kBadLink,
     "a link in the template has an unknown attribute, or leads to no part of a section"},
    {Status::kEmptyLink, "a link in the template names neither an element nor a template"},
    {Status::kBadNumberPath, "a number in the template has a bad element path"},
    {Status::kMisplacedElse,
     "an else in the template stands outside an if, or behind another else"},
    {Status::kBadCondition, "a condition in the template is neither exists nor notexists"},
    {Status::kTooManySteps, "an element path in the template is too long"},
    {Status::kEmptySectionType, "a value in the template is left empty"},
    {Status::kCustomElement, "the template uses a custom element outside an insert"},
    {Status::kMisplacedElseIf, "an elseif in the template stands outside an if, or behind an else"},
    {Status::kMissingStyleSheetLink,
     "the template must insert pragma.cssfile, because this flavour uses a style sheet"},
    {Status::kBadAnchor, "an anchor in the template lacks aref or format, or has a bad attribute"},
    {Status::kEmptyLabel, "a label in the template has no text"},
    {Status::kRepeatInHeader, "a repeat in the template stands in the header or footer of a unit"},
    {Status::kUnknownAttribute, "the template names an attribute or an option that does not exist"},
    {Status::kBadAttributeValue,
     "an attribute or an option in the template has a value that is not allowed"},
    {Status::kBadUnit, "a unit, header or footer in the template is misplaced or not closed"},
    {Status::kTemplateOverLimit, "the template is too large, or makes too much of this document"},

    {Status::kCannotStartFile, "an output file could not be started"},
    {Status::kBadElementTree, "the parts of the document do not fit together"},
    {Status::kBadRange, "a part of the document lies outside it"},
    {Status::kInsertLimit, "the text was cut at its limit"},
    {Status::kGraphicAborted, "a picture could not be converted; try again without images"},
    {Status::kNoBreakLocation, "the text has no place to be cut at its limit"},
    {Status::kCellLimit, "a cell was cut at its limit"},
};

}  // namespace

// Gives a text for whatever value it gets, even one that is not in the table, and the text is
// never empty. For `Status::kTooLarge` the search stops at its row and gives "the document is too
// large to convert". Success has a row too, so `Status::kOk` gives "nothing went wrong" and not
// the text for a failure. Nothing is allocated and nothing shared is changed, so it can report
// that memory has run out, and several threads may call it at once. The view stays valid after the
// call.
std::string_view DAGetErrorString(Status status) {
  // The projection makes the search compare `status` with that member of each row, so `Message`
  // needs no comparison of its own. The table is an array with static storage, so the result is a
  // plain pointer into it that does not dangle.
  const Message* message = std::ranges::find(kMessages, status, &Message::status);
  // A search without a match gives the end of the table, which is no row and must not be read, so
  // the test comes before `text` is touched. The general text says only that the conversion
  // failed, which makes a status without a row easy to recognise.
  return message != std::end(kMessages) ? message->text : "the conversion failed";
}

}  // namespace pagewright
