// How much of a sheet or a database goes into one grid.
#include <algorithm>

#include "filter/instance.h"
#include "filter/table/table.h"

namespace pagewright {
namespace {

/// What a cell is taken to add to a piece.
constexpr uint64_t kCharactersPerCell = 10;

}  // namespace

GridSize HtmlExportSetGridSize(GridSize whole, const HTMLINSTANCE& instance) {
  const HTMLOPTIONS& options = instance.options;
  GridSize size{options.gridRows, options.gridColumns};
  if (whole.rows == 0 || whole.columns == 0)
    return {std::min(size.rows, whole.rows), std::min(size.columns, whole.columns)};

  const uint32_t budget = options.pieceCharacters;
  if (budget != 0 && size.rows == kDefaultGridRows && size.columns == kDefaultGridColumns)
    size = {};
  const auto fitting = [budget](uint32_t other) {
    return budget == 0 ? UINT32_MAX : static_cast<uint32_t>(budget / (other * kCharactersPerCell));
  };
  if (size.columns == 0)
    size.columns = size.rows == 0 ? whole.columns : std::max(fitting(size.rows), 1U);
  if (size.rows == 0) size.rows = fitting(size.columns);
  return {std::clamp(size.rows, 1U, whole.rows), std::clamp(size.columns, 1U, whole.columns)};
}

}  // namespace pagewright
