// Writes the output files from their evaluated lists.
#include "filter/instance.h"
#include "filter/services/files.h"
#include "filter/services/graphics.h"
#include "filter/template/application.h"
#include "filter/template/conversion.h"
#include "filter/template/engine.h"
#include "filter/template/navigation.h"
#include "filter/template/source.h"

namespace pagewright {
namespace {

struct InstructionWriter {
  IOFILE& file;
  HTMLINSTANCE& instance;

  Status operator()(const statement::Text& text) const { return WriteText(file, text, instance); }
  Status operator()(const output::Converted& converted) const {
    return WriteBytes(file, converted.bytes, instance);
  }
  Status operator()(const output::Insert& insert) const {
    return BIPassElement(insert, {}, instance);
  }
  Status operator()(const output::Anchor& anchor) const {
    return WriteAnchor(file, anchor, instance);
  }
  Status operator()(const output::Link& link) const { return WriteLink(file, link, instance); }
  Status operator()(const output::AnchorName& name) const {
    return BIURLCallback(file, ReferenceForm::kAnchorName, name.id, instance);
  }
  Status operator()(const output::LinkById& link) const {
    return BIURLCallback(file, ReferenceForm::kLinkTarget, link.id, instance);
  }
  Status operator()(const statement::OemInsert& insert) const {
    return RenderApplicationText(insert, file, instance);
  }
  Status operator()(const statement::CustomInsert& insert) const {
    RenderCustomElement(insert, file, instance);
    return Status::kOk;
  }
  Status operator()(const statement::SetOption& setting) const {
    EUSetOption(setting.option, setting.value, instance);
    return Status::kOk;
  }
  /// The marks of splitting.
  Status operator()(const auto&) const { return Status::kOk; }
};

Status BIRenderFile(const Piece& piece, IOFILE& file, HTMLINSTANCE& instance) {
  if (Failed(file.Seek(SeekFrom::kEnd, 0)) ||
      (file.Tell() == 0 && Failed(EUWriteByteOrderMark(file, instance)))) {
    return Status::kCannotStartFile;
  }
  for (const output::Instruction& instruction : piece.instructions) {
    const uint64_t before = file.Tell();
    RETURN_IF_FAILED(std::visit(InstructionWriter{file, instance}, instruction));
    RETURN_IF_FAILED(instance.templates.writtenBytes.Spend(std::max(file.Tell(), before) - before));
  }
  return Status::kOk;
}

Status RenderPiece(PieceRef place, HTMLINSTANCE& instance) {
  RETURN_IF_FAILED(NamePiece(place, instance));
  instance.templates.rendering = place;
  instance.writer.output = FileOf(place, instance).file.get();
  const Status status = BIRenderFile(place.piece(), *instance.writer.output, instance);
  instance.writer.output = instance.files.root.file.get();
  const Status closed = CloseFile(place.piece().file.file, instance);
  return Failed(status) ? status : closed;
}

}  // namespace

Status BIRenderFiles(HTMLINSTANCE& instance) {
  for (BIFILE& file : instance.templates.files) {
    for (size_t index = 0; index < file.pieces.size(); ++index) {
      RETURN_IF_FAILED(RenderPiece({&file, index}, instance));
    }
  }
  return Status::kOk;
}

void BICloseOutputFiles(HTMLINSTANCE& instance) {
  instance.writer.output = nullptr;
  for (BIFILE& file : instance.templates.files) {
    for (Piece& piece : file.pieces) CloseFile(piece.file.file, instance);
  }
  CloseFile(instance.templates.archiveErrorPage.file, instance);
}

}  // namespace pagewright
