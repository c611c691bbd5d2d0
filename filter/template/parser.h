// Turns the text of a template into instructions. The first error ends the parse.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "filter/common.h"
#include "filter/template/instructions.h"
#include "filter/template/lexer.h"
#include "filter/template/path_reader.h"
#include "filter/template/source.h"
#include "framework/status.h"

namespace pagewright {

/// What a template shares with the files that it includes.
struct TemplateParse {
  Syntax syntax;
  std::pmr::vector<BIINSTRUCTION>& instructions;
  bool needsStyleSheet = false;  ///< It inserts content with its formatting.
  uint32_t nesting = 0;
  bool inHeaderOrFooter = false;
  /// After an error, the link name of its report; empty when that could not be made.
  std::optional<std::u16string_view> report;
  /// The application has heard of the error from the file that is at fault, and not from the
  /// place that includes it.
  bool faultNoted = false;
};

/// Appends the instructions of one file. An error is reported for the file that holds it.
Status BIParseTemplate(const TemplateSource& source, TemplateParse& parse, HTMLINSTANCE& instance);

/// One file at work. The parser of a statement begins behind the keyword, and ends behind the
/// closer or the optional end tag.
struct Parser {
  const TemplateSource& source;
  Lexer lexer;
  TemplateParse& shared;
  HTMLINSTANCE& instance;

  /// Gives the position of the new instruction.
  size_t Append(const statement::Any& statement);
  /// Makes all that was appended behind the instruction at `block` its body.
  void CloseBlock(size_t block);
  std::u16string_view KeepToken();
  /// Reads an equals sign and an element path.
  Status ReadPath(PathUse use, BIELEMENT& path);
};

Status BIParseInsertStatement(Parser& parser);
Status BIParseAnchorStatement(Parser& parser);
Status BIParseLinkStatement(Parser& parser);
Status BIParseOptionStatement(Parser& parser);
Status BIParseCopyStatement(Parser& parser);
Status BIParseGraphicStatement(Parser& parser);

}  // namespace pagewright
