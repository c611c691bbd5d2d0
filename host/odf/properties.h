// What a style says, read from its property elements.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "framework/chunker.h"
#include "framework/formats.h"
#include "host/odf/xml.h"

namespace pagewright::host::odf {

/// The height of text whose styles give it none.
inline constexpr uint16_t kDefaultHeight = 12 * kTwipsPerPoint;

/// Owns the faces that character records name.
class Fonts {
 public:
  void Declare(Element declarations);
  /// The face of a declared font, or the first of a list of families.
  std::u16string_view Face(std::string_view name);

 private:
  std::unordered_map<std::string_view, std::u16string> faces_;
};

/// Of a table, row, column or cell.
struct GridProperties {
  uint32_t width = 0;
  uint32_t relativeWidth = 0;
  uint32_t height = 0;  ///< The least.
  int32_t leftMargin = 0;
  Alignment alignment = Alignment::kLeft;
  VerticalAlignment verticalAlignment = VerticalAlignment::kBottom;
  bool alignsByValue = false;
  bool wraps = false;
  bool hidden = false;  ///< A sheet that its document does not display.
  SHADING shading;
  BORDERS borders;
};

struct FrameProperties {
  /// The side that the frame stands at, if any, and what it is measured from.
  struct Axis {
    Flags<FramePosition> side, origin;
    bool byOffset = true;
  };
  Axis horizontal{.origin = FramePosition::kInMargins}, vertical;
  int32_t cropTop = 0, cropRight = 0, cropBottom = 0, cropLeft = 0;
};

struct Properties {
  /// `stated` is what the style or an ancestor names, even if only to switch it off.
  HTMLCHARFMT characters;
  /// Of the height of the surrounding text. It counts while `characters` states no height.
  double heightFactor = 1;

  HTMLPARAFMT paragraph{.alignment = Alignment::kLeft};
  /// Of the natural line height. It counts while `paragraph` has no line spacing.
  double lineFactor = 1;
  bool lineSpacingIsLeast = false;
  std::shared_ptr<const std::vector<HTMLTABSTOP>> tabStops;
  bool breakBefore = false, breakAfter = false;
  std::optional<std::string_view> listStyle;  ///< Empty for none, not even the outline's.

  GridProperties grid;
  FrameProperties frame;
};

/// Changes in `properties` what the property elements in `style` name.
void ReadProperties(Element style, Fonts& fonts, Properties& properties);
void ReadTextProperties(Element element, Fonts& fonts, Properties& properties);

uint16_t ClampHeight(double height);
int16_t ClampIndent(int32_t indent);

}  // namespace pagewright::host::odf
