#include "filter/template/navigation.h"

#include <optional>

#include "filter/instance.h"
#include "filter/services/charsets.h"
#include "filter/services/files.h"
#include "filter/template/application.h"
#include "filter/template/engine.h"
#include "filter/template/source.h"

namespace pagewright {
namespace {

PieceRef LastPieceOf(BIFILE& file) { return {&file, file.pieces.size() - 1}; }

Status WriteName(IOFILE& file, PieceRef target, HTMLINSTANCE& instance) {
  RETURN_IF_FAILED(NamePiece(target, instance));
  return EUWriteUnicodeText(file, FileOf(target, instance).linkName, /*map=*/true, instance);
}

/// The id in eight hexadecimal digits; as a link's fragment, behind a number sign.
Status WriteId(IOFILE& file, ReferenceForm form, ReferenceId id, HTMLINSTANCE& instance) {
  constexpr std::u16string_view kDigits = u"0123456789ABCDEF";
  char16_t fragment[] = u"#00000000";
  for (size_t place = std::size(fragment) - 2; id != 0; id /= kDigits.size()) {
    fragment[place--] = kDigits[id % kDigits.size()];
  }
  const char16_t* text = form == ReferenceForm::kAnchorName ? fragment + 1 : fragment;
  return EUWriteUnicodeText(file, text, /*map=*/false, instance);
}

/// Without named anchors, links lead to files only.
Status WriteTarget(IOFILE& file, const LINKREQUEST& request, HTMLINSTANCE& instance) {
  const bool named = instance.Allows(Tag::kAnchorName);
  if (request.file != nullptr && (!named || request.place() != instance.templates.rendering)) {
    RETURN_IF_FAILED(WriteName(file, request.place(), instance));
  }
  return named ? WriteId(file, ReferenceForm::kLinkTarget, request.id, instance) : Status::kOk;
}

/// It is the piece being rendered when the anchor leads nowhere.
PieceRef TargetOf(const statement::Anchor& anchor, TemplateState& state) {
  const PieceRef here = state.rendering;
  const size_t piecesBehind = LastPieceOf(*here.file).index - here.index;
  switch (anchor.target) {
    case AnchorTarget::kFirstFile: return {&state.files.front(), 0};
    case AnchorTarget::kFirstPiece: return {here.file, 0};
    case AnchorTarget::kPrevious:
      return anchor.step <= here.index ? PieceRef{here.file, here.index - anchor.step} : here;
    case AnchorTarget::kNext:
      return anchor.step <= piecesBehind ? PieceRef{here.file, here.index + anchor.step} : here;
    case AnchorTarget::kLastPiece: return LastPieceOf(*here.file);
    case AnchorTarget::kLastFile: return LastPieceOf(state.files.back());
  }
  return here;
}

/// So the pieces that an anchor leaps over keep their names in order.
Status NamePiecesUpTo(PieceRef last, HTMLINSTANCE& instance) {
  for (size_t& next = last.file->piecesNamedInOrder; next <= last.index; ++next) {
    RETURN_IF_FAILED(NamePiece({last.file, next}, instance));
  }
  return Status::kOk;
}

Status WriteFormat(IOFILE& file, const statement::Anchor& anchor, std::u16string_view url,
                   HTMLINSTANCE& instance) {
  RETURN_IF_FAILED(WriteText(file, anchor.format.front(), instance));
  for (const statement::Text& text : anchor.format.subspan(1)) {
    RETURN_IF_FAILED(EUWriteUrl(file, url, instance));
    RETURN_IF_FAILED(WriteText(file, text, instance));
  }
  return Status::kOk;
}

Status WriteFormat(IOFILE& file, const statement::Anchor& anchor, PieceRef target,
                   HTMLINSTANCE& instance) {
  RETURN_IF_FAILED(NamePiece(target, instance));
  return WriteFormat(file, anchor, FileOf(target, instance).linkName, instance);
}

Status WriteAlternative(IOFILE& file, const output::Anchor& anchor, HTMLINSTANCE& instance) {
  const statement::Anchor& statement = *anchor.statement;
  const bool backwards = statement.target == AnchorTarget::kPrevious;
  if (const LINKREQUEST* request = anchor.alternative) {
    if (request->file == nullptr) return Status::kOk;
    const PieceRef target = backwards ? LastPieceOf(*request->file) : request->place();
    if (target == instance.templates.rendering) return Status::kOk;
    return WriteFormat(file, statement, target, instance);
  }
  if (backwards || statement.target == AnchorTarget::kNext) {
    const LinkDirection direction = backwards ? LinkDirection::kPrevious : LinkDirection::kNext;
    if (const std::optional<WideString> url = AskAlternativeLink(direction, instance)) {
      return WriteFormat(file, statement, *url, instance);
    }
  }
  return WriteText(file, statement.alternativeText, instance);
}

}  // namespace

OutputFile& FileOf(PieceRef place, HTMLINSTANCE& instance) {
  const bool isRoot = place == PieceRef{&instance.templates.files.front(), 0};
  return isRoot ? instance.files.root : place.piece().file;
}

Status NamePiece(PieceRef place, HTMLINSTANCE& instance) {
  OutputFile& file = FileOf(place, instance);
  if (file.file != nullptr || !file.linkName.empty()) return Status::kOk;
  return EUCreateFile(instance.session.outputId, file, instance);
}

Status WriteAnchor(IOFILE& file, const output::Anchor& anchor, HTMLINSTANCE& instance) {
  const PieceRef here = instance.templates.rendering;
  const PieceRef target = TargetOf(*anchor.statement, instance.templates);
  if (target == here) return WriteAlternative(file, anchor, instance);
  if (target.file == here.file) RETURN_IF_FAILED(NamePiecesUpTo(target, instance));
  return WriteFormat(file, *anchor.statement, target, instance);
}

Status WriteLink(IOFILE& file, const output::Link& link, HTMLINSTANCE& instance) {
  const LINKREQUEST& request = *link.request;
  if (request.url) return EUWriteUrl(file, *request.url, instance);
  switch (link.reach) {
    case output::Reach::kFile: return WriteName(file, {request.file, 0}, instance);
    case output::Reach::kPiece: return WriteName(file, request.place(), instance);
    case output::Reach::kAnchor: break;
  }
  return WriteTarget(file, request, instance);
}

Status BIURLCallback(IOFILE& file, ReferenceForm form, ReferenceId id, HTMLINSTANCE& instance) {
  if (form == ReferenceForm::kAnchorName) return WriteId(file, form, id, instance);
  const TemplateState& state = instance.templates;
  const LINKREQUEST* request = state.anchors.Find(id, state.rendering.file->source);
  return request != nullptr ? WriteTarget(file, *request, instance) : Status::kOk;
}

}  // namespace pagewright
