// The statements that lead to other files: anchor and link.
#include <algorithm>

#include "filter/instance.h"
#include "filter/template/parser.h"
#include "filter/template/path_reader.h"

namespace pagewright {
namespace {

// Two words may share a target. No entry has the value 0, which `BIParseAnchorStatement` uses to
// detect a missing target.
constexpr Choice<AnchorTarget> kAnchorTargets[] = {
    {"home", AnchorTarget::kFirstFile},
    {"firstfile", AnchorTarget::kFirstFile},
    {"insertstart", AnchorTarget::kFirstPiece},
    {"prev", AnchorTarget::kPrevious},
    {"next", AnchorTarget::kNext},
    {"insertend", AnchorTarget::kLastPiece},
    {"lastfile", AnchorTarget::kLastFile},
};

// Both places are matched as written, case included. The line break is the four characters
// backslash, r, backslash, n, not the control characters.
constexpr std::u16string_view kTargetPlace = u"%url";
constexpr std::u16string_view kLineBreakPlace = u"\\r\\n";

// Splits the format at each `%url`, so n places give n + 1 texts, some of them perhaps empty:
// `[%url]` gives `[` and `]`, and `%url` alone gives two empty texts.
Status ReadFormat(Parser& parser, statement::Anchor& anchor) {
  HTMLINSTANCE& instance = parser.instance;
  RETURN_IF_FAILED(parser.lexer.ReadText(Status::kBadAnchor, kLongValueLength));
  std::pmr::vector<statement::Text> parts(&instance.memory);
  WideString part(&instance.memory);
  // `rest` looks into the lexer's own token, so nothing in this loop may read another one.
  for (std::u16string_view rest = parser.lexer.token(); !rest.empty();) {
    if (rest.starts_with(kTargetPlace)) {
      parts.push_back(BICreateWTextCmd(parser.source, part, instance));
      part.clear();
      rest.remove_prefix(kTargetPlace.size());
    } else if (rest.starts_with(kLineBreakPlace)) {
      // The line ender is that of the main template; `LoadMain` sets it before it parses anything.
      part += EUStrToWCS(instance.writer.lineEnder, &instance.memory);
      rest.remove_prefix(kLineBreakPlace.size());
    } else {
      part += rest.front();
      rest.remove_prefix(1);
    }
  }
  // The text behind the last place is added even when it is empty. A format that was given
  // therefore has at least one part, and an empty `anchor.format` means that the attribute was
  // absent.
  parts.push_back(BICreateWTextCmd(parser.source, part, instance));
  anchor.format = instance.templates.store.Keep<statement::Text>(parts);
  return Status::kOk;
}

// An attribute that occurs twice overwrites its earlier value. An unknown word arrives as
// `Token::kNone` and fails in the default case.
Status ReadAnchorAttribute(Parser& parser, Token id, statement::Anchor& anchor) {
  Lexer& lexer = parser.lexer;
  switch (id) {
    case Token::kAref: return lexer.ReadChoice(kAnchorTargets, Status::kBadAnchor, anchor.target);
    case Token::kFormat: return ReadFormat(parser, anchor);
    case Token::kStep: return lexer.ReadNumber(Status::kBadAnchor, anchor.step);
    case Token::kAltText:
      RETURN_IF_FAILED(lexer.ReadText(Status::kBadAnchor, kLongValueLength));
      anchor.alternativeText = BICreateWTextCmd(parser.source, lexer.token(), parser.instance);
      return Status::kOk;
    case Token::kAltLink: return parser.ReadPath(PathUse::kElement, anchor.alternativeLink);
    default: return Status::kBadAnchor;
  }
}

Status ReadLinkAttribute(Parser& parser, Token id, statement::Link& link) {
  Lexer& lexer = parser.lexer;
  switch (id) {
    case Token::kElement:
      RETURN_IF_FAILED(lexer.ExpectEquals());
      // Whatever the path reader reports is replaced by one status for links. A path that can be
      // read but does not begin at the sections gets a different one.
      if (Failed(BIGetElement(lexer, PathUse::kElement, link.path, parser.instance))) {
        return Status::kBadLinkTarget;
      }
      return link.path.BeginsWith(Step::kSections) ? Status::kOk : Status::kBadLink;
    case Token::kTemplate:
      // `ReadValue` uses this status only when the text ends before the value; a missing equals
      // sign keeps its own.
      RETURN_IF_FAILED(lexer.ReadValue(Status::kUnexpectedEnd, kTemplateNameLength));
      link.templateName = parser.KeepToken();
      return Status::kOk;
    // `top` takes effect only when the element has been read before it, because it is the path so
    // far that is tested.
    case Token::kTop: link.top = link.path.exists(); return lexer.SkipValue(Status::kBadLinkTarget);
    default: return Status::kBadLink;
  }
}

}  // namespace

Status BIParseAnchorStatement(Parser& parser) {
  statement::Anchor anchor;
  RETURN_IF_FAILED(parser.lexer.ReadAttributes(
      [&](Token id) { return ReadAnchorAttribute(parser, id, anchor); }));
  RETURN_IF_FAILED(parser.lexer.BIGetOptionalEndTag(Token::kEndAnchor));
  // Target and format are both required, in whatever order they came; the alternatives are
  // optional.
  if (anchor.target == AnchorTarget{} || anchor.format.empty()) return Status::kBadAnchor;
  // A step of 0 is raised to 1, so an appended anchor has a step of at least 1.
  anchor.step = std::max(anchor.step, 1U);
  parser.Append(anchor);
  return Status::kOk;
}

Status BIParseLinkStatement(Parser& parser) {
  statement::Link link;
  RETURN_IF_FAILED(
      parser.lexer.ReadAttributes([&](Token id) { return ReadLinkAttribute(parser, id, link); }));
  RETURN_IF_FAILED(parser.lexer.BIGetOptionalEndTag(Token::kEndLink));
  // Either part will do alone. `ResolveLink` depends on this: a link without a path must have a
  // template name, through which the loader fills `linked`.
  if (!link.path.exists() && link.templateName.empty()) return Status::kEmptyLink;
  parser.Append(link);
  return Status::kOk;
}

}  // namespace pagewright
