// Literal text, and the statements that have a body.
#include "filter/template/parser.h"

#include <utility>

#include "filter/instance.h"
#include "filter/template/error_report.h"

namespace pagewright {
namespace {

/// The innermost open statement.
enum class Block { kNone, kUnit, kIf, kRepeat };

constexpr Choice<SectionType> kSectionTypes[] = {
    {"wp", SectionType::kWordProcessor}, {"ss", SectionType::kSpreadsheet},
    {"db", SectionType::kDatabase},      {"bm", SectionType::kBitmap},
    {"ar", SectionType::kArchive},       {"dr", SectionType::kVectorGraphic},
    {"pr", SectionType::kPresentation},  {"ch", SectionType::kChart},
};
constexpr Choice<bool> kNegations[] = {{"exists", false}, {"notexists", true}};
constexpr Choice<SortOrder> kSortOrders[] = {{"none", SortOrder::kNone},
                                             {"basename", SortOrder::kBaseName},
                                             {"fullname", SortOrder::kFullName}};

/// Parses up to the next end command, which `end` then names; `Token::kNone` is the text's end.
Status ParseSegment(Parser& parser, Block block, Token& end);

/// Fails so that the report marks the word at `position`.
Status FailAt(Parser& parser, size_t position, Status status) {
  parser.lexer.Seek(position);
  return status;
}

void AppendText(Parser& parser, size_t begin, size_t end) {
  if (begin == end) return;
  const std::u16string_view text = parser.source.text;
  parser.Append(BICreateWTextCmd(parser.source, text.substr(begin, end - begin), parser.instance));
}

Status ParseHeaderOrFooter(Parser& parser, const statement::Any& kind, Token expectedEnd) {
  const size_t block = parser.Append(kind);
  const bool outer = std::exchange(parser.shared.inHeaderOrFooter, true);
  Token end{};
  RETURN_IF_FAILED(ParseSegment(parser, Block::kUnit, end));
  parser.shared.inHeaderOrFooter = outer;
  parser.CloseBlock(block);
  return end == expectedEnd ? Status::kOk : Status::kBadUnit;
}

Status BIParseUnit(Parser& parser) {
  const size_t keyword = parser.lexer.tokenStart();
  statement::Unit unit;
  RETURN_IF_FAILED(parser.lexer.ReadAttributes([&](Token attribute) {
    unit.breaks = true;
    return attribute == Token::kBreak ? Status::kOk : Status::kUnknownAttribute;
  }));
  const size_t block = parser.Append(unit);
  for (Token end{}; end != Token::kEndUnit;) {
    RETURN_IF_FAILED(ParseSegment(parser, Block::kUnit, end));
    if (end == Token::kHeader) {
      RETURN_IF_FAILED(ParseHeaderOrFooter(parser, statement::Header{}, Token::kEndHeader));
    } else if (end == Token::kFooter) {
      RETURN_IF_FAILED(ParseHeaderOrFooter(parser, statement::Footer{}, Token::kEndFooter));
    } else if (end != Token::kEndUnit) {
      return end == Token::kNone ? FailAt(parser, keyword, Status::kBadUnit) : Status::kBadUnit;
    }
  }
  parser.CloseBlock(block);
  return Status::kOk;
}

Status ReadSectionType(Lexer& lexer, std::optional<SectionType>& type) {
  RETURN_IF_FAILED(lexer.ReadValue(Status::kMissingSectionType));
  if (lexer.BIIDToken() == Token::kCloser) return Status::kEmptySectionType;
  type = lexer.AsChoice(kSectionTypes);
  return type ? Status::kOk : Status::kUnknownSectionType;
}

Status ReadIfAttribute(Parser& parser, Token id, statement::Branch& branch, bool& hasCondition) {
  Lexer& lexer = parser.lexer;
  switch (id) {
    case Token::kElement: return parser.ReadPath(PathUse::kElement, branch.path);
    case Token::kValue: return ReadSectionType(lexer, branch.type);
    case Token::kCondition:
      hasCondition = true;
      return lexer.ReadChoice(kNegations, Status::kBadCondition, branch.negated);
    default:
      if (!branch.path.exists()) return Status::kIfWithoutElement;
      if (branch.type || hasCondition) return Status::kMissingCloser;
      return branch.path.EndsWith(Step::kType) ? Status::kTypeWithoutValue : Status::kBadIf;
  }
}

Status BIGetIfExpression(Parser& parser, statement::Branch& branch) {
  bool hasCondition = false;
  RETURN_IF_FAILED(parser.lexer.ReadAttributes(
      [&](Token id) { return ReadIfAttribute(parser, id, branch, hasCondition); }));
  if (!branch.path.exists()) return Status::kIfWithoutElement;
  if (branch.path.EndsWith(Step::kType) && !branch.type) return Status::kTypeWithoutValue;
  return Status::kOk;
}

Status BIParseIfStatement(Parser& parser) {
  const size_t keyword = parser.lexer.tokenStart();
  const size_t block = parser.Append(statement::If{});
  bool afterElse = false;
  for (Token next = Token::kElseIf; next != Token::kEndIf;) {
    statement::Branch branch;
    if (next == Token::kElseIf) {
      if (afterElse) return Status::kMisplacedElseIf;
      RETURN_IF_FAILED(BIGetIfExpression(parser, branch));
    } else if (next == Token::kElse) {
      if (std::exchange(afterElse, true)) return Status::kMisplacedElse;
    } else {
      return FailAt(parser, keyword, Status::kUnclosedIf);
    }
    const size_t branchBlock = parser.Append(branch);
    RETURN_IF_FAILED(ParseSegment(parser, Block::kIf, next));
    parser.CloseBlock(branchBlock);
  }
  parser.CloseBlock(block);
  return Status::kOk;
}

Status BIParseRepeatStatement(Parser& parser) {
  Lexer& lexer = parser.lexer;
  const size_t keyword = lexer.tokenStart();
  statement::Repeat repeat;
  RETURN_IF_FAILED(lexer.ReadAttributes([&](Token attribute) {
    switch (attribute) {
      case Token::kElement: return parser.ReadPath(PathUse::kRepeat, repeat.path);
      case Token::kSort: return lexer.ReadChoice(kSortOrders, Status::kBadRepeat, repeat.sort);
      case Token::kMaxReps: return lexer.ReadNumber(Status::kBadRepeat, repeat.limit);
      default: return Status::kBadRepeat;
    }
  }));
  if (!repeat.path.exists()) return Status::kBadRepeat;
  if (parser.shared.inHeaderOrFooter) return FailAt(parser, keyword, Status::kRepeatInHeader);

  const size_t block = parser.Append(repeat);
  Token end{};
  RETURN_IF_FAILED(ParseSegment(parser, Block::kRepeat, end));
  parser.CloseBlock(block);
  return end == Token::kEndRepeat ? Status::kOk : FailAt(parser, keyword, Status::kUnclosedRepeat);
}

/// Passes over everything up to and with the end command `end`.
Status SkipRegion(Parser& parser, Token end, Status unclosed, bool keepText) {
  Lexer& lexer = parser.lexer;
  const size_t keyword = lexer.tokenStart();
  RETURN_IF_FAILED(lexer.ExpectCloser());
  const size_t begin = lexer.position();
  while (lexer.BIGetToken()) {
    const size_t opener = lexer.tokenStart();
    if (!lexer.IsOpener() || !lexer.Accept(end)) continue;
    if (keepText) AppendText(parser, begin, opener);
    return lexer.ExpectCloser();
  }
  return FailAt(parser, keyword, unclosed);
}

Status BIParseIgnoreStatement(Parser& parser) {
  return SkipRegion(parser, Token::kEndIgnore, Status::kUnclosedIgnore, /*keepText=*/true);
}

Status BIParseCommentStatement(Parser& parser) {
  return SkipRegion(parser, Token::kEndComment, Status::kUnexpectedEnd, /*keepText=*/false);
}

Status BIParseIncludeStatement(Parser& parser) {
  Lexer& lexer = parser.lexer;
  HTMLINSTANCE& instance = parser.instance;
  RETURN_IF_FAILED(lexer.Expect(Token::kTemplate, Status::kIncludeWithoutTemplate));
  RETURN_IF_FAILED(lexer.ExpectEquals());
  if (!lexer.BIGetValue(kTemplateNameLength)) return Status::kOk;
  const std::u16string_view name = parser.KeepToken();
  RETURN_IF_FAILED(lexer.ExpectCloser());

  // The mark of an included file speaks for that file alone.
  const Encoding encoding = instance.templates.encoding;
  TemplateSource included{&instance.memory};
  const Status opened =
      BIOpenTemplateFile(EUGetFileSpec(name, *parser.source.file), included, instance);
  // The report still shows the include, but the file that it names is what is wrong.
  parser.shared.faultNoted = IsFaultOfWholeFile(opened);
  RETURN_IF_FAILED(opened);
  included.name = name;
  RETURN_IF_FAILED(BIParseTemplate(included, parser.shared, instance));
  instance.templates.encoding = encoding;
  return lexer.BIGetOptionalEndTag(Token::kEndInclude);
}

using StatementParser = Status (*)(Parser& parser);

/// Null for a keyword that begins no statement.
StatementParser ParserOf(Token keyword) {
  switch (keyword) {
    case Token::kUnit: return BIParseUnit;
    case Token::kIf: return BIParseIfStatement;
    case Token::kInsert: return BIParseInsertStatement;
    case Token::kAnchor: return BIParseAnchorStatement;
    case Token::kRepeat: return BIParseRepeatStatement;
    case Token::kLink: return BIParseLinkStatement;
    case Token::kIgnore: return BIParseIgnoreStatement;
    case Token::kComment: return BIParseCommentStatement;
    case Token::kInclude: return BIParseIncludeStatement;
    case Token::kOption: return BIParseOptionStatement;
    case Token::kGraphic: return BIParseGraphicStatement;
    case Token::kCopy: return BIParseCopyStatement;
    default: return nullptr;
  }
}

Status BIParseMacro(Parser& parser, StatementParser parse) {
  if (parser.shared.nesting == kMaxTemplateNesting) return Status::kNestedTooDeep;
  ++parser.shared.nesting;
  const Status status = parse(parser);
  --parser.shared.nesting;
  return status;
}

/// Whether the end command `keyword` may stand in `block`; nothing when it is no end command.
std::optional<Status> CheckEndCommand(Token keyword, Block block) {
  const bool branching = block == Block::kIf || block == Block::kRepeat;
  switch (keyword) {
    case Token::kHeader:
    case Token::kEndHeader:
    case Token::kFooter:
    case Token::kEndFooter: return block == Block::kUnit ? Status::kOk : Status::kBadUnit;
    case Token::kElse: return branching ? Status::kOk : Status::kMisplacedElse;
    case Token::kElseIf: return branching ? Status::kOk : Status::kMisplacedElseIf;
    case Token::kEndUnit:
    case Token::kEndIf:
    case Token::kEndRepeat:
    case Token::kEndOption: return block != Block::kNone ? Status::kOk : Status::kUnmatchedEnd;
    case Token::kEndIgnore:
    case Token::kEndComment: return Status::kUnmatchedEnd;
    default: return std::nullopt;
  }
}

Status ParseSegment(Parser& parser, Block block, Token& end) {
  Lexer& lexer = parser.lexer;
  size_t textStart = lexer.position();
  bool leading = true;
  // Separators are no text where they are all that a segment has before a command or its end.
  const auto endText = [&](size_t textEnd) {
    if (!leading) AppendText(parser, textStart, textEnd);
  };

  for (end = Token::kNone; lexer.BIGetToken(); leading = false) {
    if (!lexer.IsOpener()) continue;
    const size_t opener = lexer.tokenStart();
    if (!lexer.BIGetToken()) {
      endText(opener);
      return Status::kOk;
    }
    const Token keyword = lexer.BIIDToken();
    if (const StatementParser parse = ParserOf(keyword)) {
      endText(opener);
      RETURN_IF_FAILED(BIParseMacro(parser, parse));
      textStart = lexer.position();
    } else if (const std::optional<Status> allowed = CheckEndCommand(keyword, block)) {
      RETURN_IF_FAILED(*allowed);
      endText(opener);
      end = keyword;
      return keyword == Token::kElseIf ? Status::kOk : lexer.ExpectCloser();
    } else if (keyword == Token::kOpener && parser.shared.syntax == Syntax::kAlternative) {
      lexer.Unread();
    }
  }
  endText(lexer.position());
  return Status::kOk;
}

}  // namespace

size_t Parser::Append(const statement::Any& statement) {
  shared.instructions.push_back({statement});
  return shared.instructions.size() - 1;
}

void Parser::CloseBlock(size_t block) {
  shared.instructions[block].bodyLength = shared.instructions.size() - block - 1;
}

std::u16string_view Parser::KeepToken() { return instance.templates.store.Keep(lexer.token()); }

Status Parser::ReadPath(PathUse use, BIELEMENT& path) {
  RETURN_IF_FAILED(lexer.ExpectEquals());
  return BIGetElement(lexer, use, path, instance);
}

Status BIParseTemplate(const TemplateSource& source, TemplateParse& parse, HTMLINSTANCE& instance) {
  Parser parser{source, Lexer(source.text, parse.syntax, &instance.memory), parse, instance};
  Token end{};
  const Status status = ParseSegment(parser, Block::kNone, end);
  if (Failed(status) && !parse.report) {
    const size_t position = parser.lexer.tokenStart();
    if (!parse.faultNoted) NoteTemplateFault(source, position, status, instance);
    parse.report = BIWriteErrorFile(source, position, status, instance);
  }
  return status;
}

}  // namespace pagewright
