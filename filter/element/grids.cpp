/*
 * Works out how a section divides into numbered grids, builds a node for each of them and answers
 * which grid lies next to another. GridLayout holds the arithmetic and is made afresh from the
 * section record and the options for each request, so building and navigation agree on the
 * numbering. The nodes carry the count of graphics in their grid, which is read back later through
 * the element path.
 */
#include "filter/element/grids.h"

#include <cstdint>
#include <unordered_map>

#include "filter/element/tree.h"
#include "filter/instance.h"

namespace pagewright {
namespace {

// Free to mean "none", because grid numbers start at 1.
constexpr uint32_t kNoGrid = 0;

/// The numbers of a section's grids run along a line, which is a row or a column of grids, and
/// then along the next one.
class GridLayout {
 public:
  GridLayout(const SECTIONRECORD& section, GridAdvance advance)
      : section_(section), downFirst_(advance != GridAdvance::kAcross) {
    // Rounds up, so a partly filled grid counts: 10 columns at 4 per grid make 3. A grid size of 0
    // gives 0 parts and so a count of 0.
    const uint64_t across = PartsOf(section.columns, section.columnsPerGrid);
    const uint64_t down = PartsOf(section.rows, section.rowsPerGrid);
    lineLength_ = downFirst_ ? down : across;
    count_ = across * down;
  }

  uint64_t count() const { return count_; }

  /// Only for a section that has grids.
  uint64_t GridOf(const CELLFRAME& frame) const {
    const uint64_t across = frame.column / section_.columnsPerGrid;
    const uint64_t down = frame.row / section_.rowsPerGrid;
    // With 3 grids across and 2 down, the grid in the second column of the first row is 0 * 3 + 1
    // + 1 = 2 when numbered across, and 1 * 2 + 0 + 1 = 3 when numbered down.
    return 1 + (downFirst_ ? across * lineLength_ + down : down * lineLength_ + across);
  }

  uint32_t Neighbour(uint32_t grid, Step direction, bool wrap) const {
    // Also covers a section without grids, whose count is 0. Past this check lineLength_ is not 0,
    // which the remainders in Back and Forward rely on.
    if (grid == kNoGrid || grid > count_) return kNoGrid;
    switch (direction) {
      // Wrapping runs on into the neighbouring line. From grid 1 it gives 0, which is kNoGrid.
      case Step::kPrevious: return wrap ? grid - 1 : Back(grid, true);
      case Step::kNext: return wrap && grid < count_ ? grid + 1 : Forward(grid, true);
      // Up and down move along a line if grids are numbered down first, and otherwise jump a whole
      // line; left and right are the reverse.
      case Step::kUp: return Back(grid, downFirst_);
      case Step::kDown: return Forward(grid, downFirst_);
      case Step::kLeft: return Back(grid, !downFirst_);
      case Step::kRight: return Forward(grid, !downFirst_);
      default: return kNoGrid;
    }
  }

 private:
  static uint64_t PartsOf(uint64_t whole, uint64_t part) {
    return part == 0 ? 0 : (whole + part - 1) / part;
  }

  uint32_t Back(uint32_t grid, bool alongLine) const {
    if (alongLine) return (grid - 1) % lineLength_ == 0 ? kNoGrid : grid - 1;
    return grid > lineLength_ ? grid - lineLength_ : kNoGrid;
  }

  uint32_t Forward(uint32_t grid, bool alongLine) const {
    if (alongLine) return grid % lineLength_ == 0 ? kNoGrid : grid + 1;
    return grid + lineLength_ <= count_ ? grid + lineLength_ : kNoGrid;
  }

  const SECTIONRECORD& section_;
  bool downFirst_;
  uint64_t lineLength_;
  uint64_t count_;
};

}  // namespace

ELEMENTNODE HtmlElementBuildGridNodes(const SECTIONRECORD& section, NodeFactory& factory,
                                      HTMLINSTANCE& instance) {
  const GridLayout layout(section, instance.options.gridAdvance);
  std::pmr::unordered_map<uint64_t, uint32_t> graphics(&instance.memory);
  // A count above 0 proves that both grid sizes are above 0, so GridOf can divide by them.
  if (layout.count() != 0) {
    for (const ROWRECORD& row : section.rowRecords) {
      for (const CELLFRAME& frame : row.frames) ++graphics[layout.GridOf(frame)];
    }
  }
  return factory.Collection(Step::kGrids, layout.count(), [&](uint32_t position) {
    // Positions count from 0, grid numbers from 1.
    const uint32_t grid = position + 1;
    const auto held = graphics.find(grid);
    const node::Cells cells{grid, held == graphics.end() ? 0 : held->second};
    return factory.Keep({factory.Target(Step::kBody, cells)});
  });
}

uint32_t HtmlElementGetNextGrid(uint32_t section, uint32_t grid, Step direction,
                                const HTMLINSTANCE& instance) {
  const SECTIONRECORD* record = FindSection(section, instance);
  if (!record) return kNoGrid;
  return GridLayout(*record, instance.options.gridAdvance)
      .Neighbour(grid, direction, instance.options.gridWrap);
}

uint32_t HtmlElementGetGridGraphicCounts(Steps path, HTMLINSTANCE& instance) {
  const ELEMENTNODE* element = FindElement(path, instance).node;
  // A path that leads to no element, or to one that is not the body of a grid, gives 0.
  const auto* cells = element ? std::get_if<node::Cells>(&element->value) : nullptr;
  return cells ? cells->graphics : 0;
}

}  // namespace pagewright
