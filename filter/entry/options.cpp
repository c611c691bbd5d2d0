/*
 * Turns the framework's options into the instance's settings. Plain options go straight into their
 * fields, the flavour is then built and narrowed by the strictness, and the default font and
 * graphic options follow. The order matters, because strictness overrides one of the plain
 * options.
 */
#include "filter/entry/options.h"

#include <string_view>

#include "filter/instance.h"
#include "filter/services/encoding.h"
#include "filter/services/graphics.h"
#include "framework/access.h"

namespace pagewright {
namespace {

/// The bits of `Option::kStrictness`.
enum class Strictness : uint32_t { kStrict = 0x1, kWellFormed = 0x2 };

/// What either strictness does without.
constexpr Flags<Feature> kLooseFeatures = {Feature::kMarginByList, Feature::kPlainLists,
                                           Feature::kAlignByCentre, Feature::kNamedNoBreakSpace};

constexpr std::u16string_view kDefaultFont = u"Arial";
constexpr size_t kMaxFontNameLength = 79;

/// The option's value, or `fallback` when it is absent.
template <typename Value>
Value OptionOr(Option option, Value fallback, const HTMLINSTANCE& instance) {
  // The type of `fallback` decides what the raw value is cast to, so a `bool` field takes any
  // nonzero value as true.
  const auto value = DAGetOption(instance.session.handle, option);
  return value ? static_cast<Value>(*value) : fallback;
}

/// The defaults are those that the fields begin with.
void ReadPlainOptions(HTMLINSTANCE& instance) {
  // Passes the field's present value as the fallback, so an absent option leaves it as it was.
  const auto read = [&](Option option, auto& field) { field = OptionOr(option, field, instance); };
  HTMLOPTIONS& options = instance.options;
  read(Option::kCompactText, options.compactText);
  read(Option::kNoNewlines, options.noNewlines);
  read(Option::kAlignImages, options.alignImages);
  read(Option::kSimpleClassNames, options.simpleClassNames);
  read(Option::kTextNumbers, options.textNumbers);
  read(Option::kShowHidden, options.showHidden);
  read(Option::kPieceCharacters, options.pieceCharacters);
  read(Option::kGridRows, options.gridRows);
  read(Option::kGridColumns, options.gridColumns);
  read(Option::kGridAdvance, options.gridAdvance);
  read(Option::kGridWrap, options.gridWrap);
  read(Option::kLinkedDocuments, options.linkedDocuments);
  read(Option::kReplacementCharacter, instance.charset.replacement);
  // Unless a separate budget is asked for, `pieceImageBytes` keeps its initial 0 and the image
  // option is not even read.
  if (OptionOr(Option::kSeparateImageBudget, false, instance)) {
    read(Option::kImageBytes, options.pieceImageBytes);
  }
}

void ApplyStrictness(Flags<Strictness> strictness, HTMLINSTANCE& instance) {
  if (strictness.Has({Strictness::kStrict, Strictness::kWellFormed})) {
    instance.flavour.Disable(kLooseFeatures);
  }
  // Overrides the `alignImages` that `ReadPlainOptions` has read, so this must run after it.
  if (strictness.Has(Strictness::kStrict)) {
    instance.flavour.Disable(Feature::kFallbackTags);
    instance.options.alignImages = false;
    instance.options.cellParaTags = true;
  }
}

void ChooseFlavour(HTMLINSTANCE& instance) {
  // Replaces the whole flavour, so each call below that disables a feature or sets font flags has
  // to come later or it would be lost.
  instance.flavour = Flavour(OptionOr(Option::kFlavour, Flavour::kDefault, instance));
  if (!OptionOr(Option::kTabStops, false, instance)) instance.flavour.Disable(Feature::kTabScript);
  ApplyStrictness(OptionOr(Option::kStrictness, Strictness{}, instance), instance);
  instance.flavour.SetFontFlags(OptionOr(Option::kFontFlags, FontFlag{}, instance));
}

void ReadDefaultFont(HTMLINSTANCE& instance) {
  WideString& font = instance.options.defaultFont;
  const auto option = DAGetRecordOption<TEXTOPTION>(instance.session.handle, Option::kDefaultFont);
  // A record whose text is null counts as absent. Wide text is taken as it stands, while narrow
  // text is converted first.
  if (!option || option->text == nullptr) {
    font = kDefaultFont;
  } else if (option->wide) {
    font = static_cast<const char16_t*>(option->text);
  } else {
    font = EUStrToWCS(static_cast<const char*>(option->text), &instance.memory);
  }
  // The limit counts UTF-16 units after any conversion: a name of 100 units keeps its first 79.
  if (font.size() > kMaxFontNameLength) font.resize(kMaxFontNameLength);
}

}  // namespace

void HtmlExportHTMLOptions(HTMLINSTANCE& instance) {
  ReadPlainOptions(instance);
  ChooseFlavour(instance);
  ReadDefaultFont(instance);
  ReadGraphicOptions(instance);
}

}  // namespace pagewright
