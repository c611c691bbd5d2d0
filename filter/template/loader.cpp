// Loads the main template and every template that a link statement names.
#include <algorithm>
#include <filesystem>
#include <map>
#include <utility>

#include "filter/instance.h"
#include "filter/template/engine.h"
#include "filter/template/error_report.h"
#include "filter/template/parser.h"
#include "filter/template/source.h"

namespace pagewright {
namespace {

/// The values of `Option::kByteOrder`; any other leaves it to the template.
enum class ByteOrder : uint32_t { kBigEndian = 1, kLittleEndian = 2 };

using Instructions = std::pmr::vector<BIINSTRUCTION>;

/// A template that begins with a unit can be split, and loses the text before that unit.
bool BICanBreak(Instructions& instructions) {
  // Texts are skipped in the search, so a template of text, unit, text begins with a unit. Where
  // the first other statement is not a unit, nothing is removed.
  const auto first = std::ranges::find_if(instructions, [](const BIINSTRUCTION& instruction) {
    return !std::holds_alternative<statement::Text>(instruction.statement);
  });
  if (first == instructions.end() || !std::holds_alternative<statement::Unit>(first->statement)) {
    return false;
  }
  // The body lengths count forward from their own instruction, so removing texts in front leaves
  // them valid.
  instructions.erase(instructions.begin(), first);
  return true;
}

// The instructions form one flat list, so an insert inside a branch or a repeat counts too,
// whether or not it is ever evaluated.
bool BICheckForCSS(const Instructions& instructions) {
  return std::ranges::any_of(instructions, [](const BIINSTRUCTION& instruction) {
    const auto* insert = std::get_if<statement::Insert>(&instruction.statement);
    return insert != nullptr && insert->path.EndsWith(Step::kCssFile);
  });
}

// Conditions around a grid option have no effect, since the flat list is walked without evaluating
// them. The options belong to the instance, so a later value replaces an earlier one, even from
// another template.
void BIPreEvaluate(const Instructions& instructions, HTMLOPTIONS& options) {
  for (const BIINSTRUCTION& instruction : instructions) {
    const auto* grid = std::get_if<statement::GridOption>(&instruction.statement);
    if (grid == nullptr) continue;
    switch (grid->option) {
      case Option::kGridRows: options.gridRows = grid->value; break;
      case Option::kGridColumns: options.gridColumns = grid->value; break;
      case Option::kGridAdvance: options.gridAdvance = GridAdvance{grid->value}; break;
      default: options.gridWrap = grid->value != 0;
    }
  }
}

// Call `LoadMain` before `LoadLinked`. `byPath_` and the links hold addresses of elements of
// `state_.loaded`, so that container must not move its elements when it grows.
class Loader {
 public:
  explicit Loader(HTMLINSTANCE& instance)
      : instance_(instance), state_(instance.templates), byPath_(&instance.memory) {}

  Status LoadMain() {
    const FileSpec* spec = DAGetFileSpecOption(instance_.session.handle, Option::kTemplate);
    TemplateSource source{&instance_.memory};
    RETURN_IF_FAILED(spec != nullptr ? BIOpenTemplateFile(*spec, source, instance_)
                                     : EUCreateDefaultTemplateFile(source, instance_));
    // Must come before the parse, because an anchor's format puts the line ender into its texts.
    instance_.writer.lineEnder = BIGetLineEnder(source.text);
    RETURN_IF_FAILED(BILoadTemplate(source, spec));
    // Moved only now, since `BILoadTemplate` still reads the path from the source. Linked
    // templates are then looked up relative to this file.
    state_.mainFile = std::move(source.file);
    return Status::kOk;
  }

  /// The list of templates grows while it is walked.
  Status LoadLinked() {
    // New templates are appended, so this loop reaches their links as well. Templates that link to
    // each other do not keep it going, because one already loaded is found in `byPath_`. The loop
    // takes its end once, so that iterator must stay valid while elements are added.
    for (Template& loaded : state_.loaded) {
      for (BIINSTRUCTION& instruction : loaded.instructions) {
        auto* link = std::get_if<statement::Link>(&instruction.statement);
        if (link != nullptr && !link->templateName.empty() &&
            !link->path.EndsWith(Step::kDecompressedFile)) {
          RETURN_IF_FAILED(BIOpenNextTemplate(*link));
        }
      }
    }
    return Status::kOk;
  }

 private:
  Status BILoadTemplate(const TemplateSource& source, const FileSpec* spec) {
    Template loaded{&instance_.memory};
    loaded.name = source.name;
    if (spec != nullptr) loaded.spec = *spec;
    // A template without a recognizable command takes the syntax of the one loaded before it; the
    // main template starts from the standard syntax.
    syntax_ = BIGetSyntax(source.text, syntax_, &instance_.memory);
    TemplateParse parse{syntax_, loaded.instructions};
    if (const Status status = BIParseTemplate(source, parse, instance_); Failed(status)) {
      // Relies on the parser having filled `report` whenever it fails.
      WriteErrorPage(*parse.report, instance_);
      return status;
    }
    if (parse.needsStyleSheet && instance_.flavour.UsesClasses() &&
        !BICheckForCSS(loaded.instructions)) {
      NoteTemplateFault(source, std::nullopt, Status::kMissingStyleSheetLink, instance_);
      return Status::kMissingStyleSheetLink;
    }
    loaded.hasUnit = BICanBreak(loaded.instructions);
    BIPreEvaluate(loaded.instructions, instance_.options);
    // The template is registered only after every check has passed, so a failed one can't be
    // linked.
    byPath_[KeyOf(source.file->Path())] = &state_.loaded.emplace_back(std::move(loaded));
    return Status::kOk;
  }

  /// A link names its template from the main template's folder. Where there is no such file, a
  /// loaded template of that name will do.
  Status BIOpenNextTemplate(statement::Link& link) {
    const FileSpec spec = EUGetFileSpec(link.templateName, *state_.mainFile);
    // Looked up before the file is opened, so a template that many links name is read and parsed
    // once.
    if (const auto known = byPath_.find(KeyOf(spec)); known != byPath_.end()) {
      link.linked = known->second;
      return Status::kOk;
    }
    TemplateSource source{&instance_.memory};
    const Status status = BIOpenTemplateFile(spec, source, instance_);
    // Only a missing file leads to the search by name. Any other failure to open it ends the load,
    // even if a template of that name is loaded.
    if (status == Status::kTemplateNotFound) {
      const auto named =
          std::ranges::find(state_.loaded, BaseNameOf(link.templateName), &Template::name);
      if (named == state_.loaded.end()) return status;
      link.linked = &*named;
      return Status::kOk;
    }
    RETURN_IF_FAILED(status);
    RETURN_IF_FAILED(BILoadTemplate(source, &spec));
    // `BILoadTemplate` appends exactly one template and follows no links, so the last one is the
    // one just loaded.
    link.linked = &state_.loaded.back();
    return Status::kOk;
  }

  /// One key for a template, however its name is written: relative or absolute, through `..`, or
  /// through a symlink, so that no template is loaded twice as two.
  ByteString KeyOf(const FileSpec& spec) const {
    namespace fs = std::filesystem;
    const fs::path path =
        spec.kind == SpecKind::kWidePath ? UTWideToUTF8(spec.widePath) : spec.path;
    std::error_code error;
    // Made absolute first, because `weakly_canonical` can leave a relative path relative when its
    // leading part does not exist. It accepts missing files, which matters since links are looked
    // up before their file is known to exist.
    fs::path key = fs::absolute(path, error);
    if (!error) key = fs::weakly_canonical(key, error);
    // If the file system can't answer, the key is the path as given with its dots folded, and
    // symlinks stay unresolved.
    return ByteString((error ? path.lexically_normal() : key).string(), &instance_.memory);
  }

  HTMLINSTANCE& instance_;
  TemplateState& state_;
  Syntax syntax_ = Syntax::kStandard;
  std::pmr::map<ByteString, const Template*> byPath_;
};

Encoding WideOutputEncoding(const HTMLINSTANCE& instance) {
  // A value other than 1 or 2, or no option at all, matches no case and falls through to the
  // templates' own encoding. With UTF-8 templates and no option the result is big-endian.
  switch (ByteOrder{DAGetOption(instance.session.handle, Option::kByteOrder).value_or(0)}) {
    case ByteOrder::kBigEndian: return Encoding::kBigEndian;
    case ByteOrder::kLittleEndian: return Encoding::kLittleEndian;
  }
  const Encoding templates = instance.templates.encoding;
  return IsSixteenBit(templates) ? templates : Encoding::kBigEndian;
}

}  // namespace

Status BILoadTemplates(HTMLINSTANCE& instance) {
  Loader loader(instance);
  RETURN_IF_FAILED(loader.LoadMain());
  return loader.LoadLinked();
}

// Unicode output may take its byte order from `templates.encoding`, so that has to be known before
// this call.
void BIInitUnicodeFlags(HTMLINSTANCE& instance) {
  CharsetState& charset = instance.charset;
  if (charset.output == Charset::kUnicode) {
    charset.encoding = WideOutputEncoding(instance);
  } else {
    charset.encoding = charset.output == Charset::kUtf8 ? Encoding::kUtf8 : Encoding::kBytes;
  }
}

// Resolving a template name dereferences `mainFile`, both while loading and for links to archive
// items, so close it only after the last of these.
void BICloseTemplateFile(HTMLINSTANCE& instance) { instance.templates.mainFile.reset(); }

}  // namespace pagewright
