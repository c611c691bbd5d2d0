// The statements that write nothing where they stand: option, copy and graphic.
#include <algorithm>
#include <span>

#include "filter/instance.h"
#include "filter/template/parser.h"
#include "framework/export.h"

namespace pagewright {
namespace {

using Words = std::span<const Choice<uint32_t>>;

constexpr uint32_t ValueOf(auto enumerator) { return static_cast<uint32_t>(enumerator); }

constexpr Choice<uint32_t> kTruths[] = {{"true", 1}, {"yes", 1}, {"false", 0}, {"no", 0}};

constexpr Choice<uint32_t> kGraphicTypes[] = {
    {"gif", ValueOf(FileType::kGif)},   {"fi_gif", ValueOf(FileType::kGif)},
    {"jpeg", ValueOf(FileType::kJpeg)}, {"fi_jpegfif", ValueOf(FileType::kJpeg)},
    {"bmp", ValueOf(FileType::kBmp)},   {"fi_bmp", ValueOf(FileType::kBmp)},
    {"png", ValueOf(FileType::kPng)},   {"fi_png", ValueOf(FileType::kPng)},
    {"none", ValueOf(FileType::kNone)}, {"fi_none", ValueOf(FileType::kNone)},
};

constexpr Choice<uint32_t> kSizeMethods[] = {{"dovgraphic_quicksizing", 0},
                                             {"dovgraphic_smoothsizing", 1},
                                             {"dovgraphic_smoothgrayscalesizing", 2}};

constexpr uint32_t kSizes = ValueOf(FontFlag::kNoSizes);
constexpr uint32_t kColours = ValueOf(FontFlag::kNoColours);
constexpr uint32_t kFaces = ValueOf(FontFlag::kNoFaces);
constexpr Choice<uint32_t> kFontSuppressions[] = {
    {"suppress_none", 0},
    {"suppress_size", kSizes},
    {"suppress_color", kColours},
    {"suppress_sizecolor", kSizes | kColours},
    {"suppress_face", kFaces},
    {"suppress_sizeface", kSizes | kFaces},
    {"suppress_colorface", kColours | kFaces},
    {"suppress_all", kSizes | kColours | kFaces},
};

constexpr Choice<uint32_t> kGridAdvances[] = {{"across", ValueOf(GridAdvance::kAcross)},
                                              {"down", ValueOf(GridAdvance::kDown)}};

struct TemplateOption {
  Token name;
  Option option;
  Words words;  ///< Without any, it takes a number or a truth.
};

constexpr TemplateOption kOptions[] = {
    {Token::kGraphicType, Option::kGraphicType, kGraphicTypes},
    {Token::kGifInterlaced, Option::kGifInterlaced},
    {Token::kJpegQuality, Option::kJpegQuality},
    {Token::kGraphicSizeMethod, Option::kGraphicSizeMethod, kSizeMethods},
    {Token::kGraphicDpi, Option::kGraphicDpi},
    {Token::kGraphicSizeLimit, Option::kGraphicSizeLimit},
    {Token::kGraphicWidthLimit, Option::kGraphicWidthLimit},
    {Token::kGraphicHeightLimit, Option::kGraphicHeightLimit},
    {Token::kFontFlags, Option::kFontFlags, kFontSuppressions},
    {Token::kGridRows, Option::kGridRows},
    {Token::kGridColumns, Option::kGridColumns},
    {Token::kGridAdvance, Option::kGridAdvance, kGridAdvances},
    {Token::kGridWrap, Option::kGridWrap},
};

std::optional<uint32_t> OptionValue(const Lexer& lexer, Words words) {
  if (!words.empty()) return lexer.AsChoice(words);
  const std::optional<uint32_t> truth = lexer.AsChoice(kTruths);
  return truth ? truth : lexer.AsNumber();
}

Status ReadGraphicAttribute(Parser& parser, Token id) {
  Lexer& lexer = parser.lexer;
  if (id == Token::kSize) {
    uint32_t size = 0;
    return lexer.ReadNumber(Status::kBadAttributeValue, size);
  }
  if (id != Token::kPath) return Status::kUnknownAttribute;
  RETURN_IF_FAILED(lexer.ReadValue(Status::kBadAttributeValue, kLongValueLength));
  FileHandle image;
  return OpenTemplateInput(EUGetFileSpec(lexer.token(), *parser.source.file), image,
                           parser.instance);
}

}  // namespace

Status BIParseOptionStatement(Parser& parser) {
  Lexer& lexer = parser.lexer;
  if (!lexer.BIGetToken()) return Status::kUnexpectedEnd;
  const auto* row = std::ranges::find(kOptions, lexer.BIIDToken(), &TemplateOption::name);
  if (row == std::end(kOptions)) return Status::kUnknownAttribute;
  RETURN_IF_FAILED(lexer.ReadValue(Status::kUnexpectedEnd));
  const std::optional<uint32_t> value = OptionValue(lexer, row->words);
  if (!value) return Status::kBadAttributeValue;
  RETURN_IF_FAILED(lexer.ExpectCloser());

  const statement::SetOption setting{row->option, *value};
  if (row->option >= Option::kGridRows && row->option <= Option::kGridWrap) {
    parser.Append(statement::GridOption{setting});
  } else {
    parser.Append(setting);
  }
  return lexer.BIGetOptionalEndTag(Token::kEndOption);
}

Status BIParseCopyStatement(Parser& parser) {
  RETURN_IF_FAILED(parser.lexer.Expect(Token::kFile, Status::kUnknownAttribute));
  RETURN_IF_FAILED(parser.lexer.ReadValue(Status::kBadAttributeValue, kLongValueLength));
  parser.Append(statement::Copy{parser.KeepToken()});
  return parser.lexer.ExpectCloser();
}

Status BIParseGraphicStatement(Parser& parser) {
  parser.Append(statement::Graphic{});
  return parser.lexer.ReadAttributes([&](Token id) { return ReadGraphicAttribute(parser, id); });
}

}  // namespace pagewright
