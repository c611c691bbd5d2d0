// Line ends in the markup's source, and the line and page breaks that the reader sees.
#pragma once

#include <cstdint>

#include "filter/common.h"

namespace pagewright {

/// Source lines are broken once they are longer than this.
inline constexpr uint64_t kWrapColumn = 67;

/// Whether the options and the insert let line ends be added to the source.
bool NewLinesAllowed(const HTMLINSTANCE& instance);

/// Ends the source line, unless it is empty, and indents the next.
void HtmlExportNewLine(HTMLINSTANCE& instance);
/// Ends the source line if it stands at white space and `coming` more characters make it too long.
void HtmlExportUseNewLine(uint64_t coming, HTMLINSTANCE& instance);
/// Ends the source line if it is too long. For use inside a tag.
void WrapInsideTag(HTMLINSTANCE& instance);

/// Something has ended that no word runs across. Without markup or a line end, a space shows that.
void EndWord(HTMLINSTANCE& instance);

void HtmlExportHardReturn(HTMLINSTANCE& instance);
/// Writes the page break that is pending, if one is.
void HtmlExportHardPage(HTMLINSTANCE& instance);

}  // namespace pagewright
