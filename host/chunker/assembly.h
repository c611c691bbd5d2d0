// The structure of a document that is being built: which section, tables, cells and asides are
// open, and so which flow the next content belongs to.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "host/chunker/cells.h"
#include "host/chunker/document_builder.h"
#include "host/chunker/draft.h"
#include "host/chunker/flow.h"
#include "host/chunker/formats.h"
#include "host/chunker/lists.h"

namespace pagewright::host {

enum class Enclosure {
  kTextSection,
  kGrid,
  kGridCell,
  kTable,
  kTableCell,
  kNote,
  kSubdocument,
  kFrame,
  kReferenceText,
};

class Assembly {
 public:
  Draft draft;
  Formats formats{draft};
  Lists lists{draft, formats};

  bool takesMore() const { return !Failed(draft.status()) && finished_ == nullptr; }
  Chunks Finish();

  /// The flow that content goes to. It opens the section or the cell that is missing.
  Flow& flow() {
    if (levels_.empty() || !levels_.back().flow) OpenFlow();
    return *levels_.back().flow;
  }
  /// The body, at a point where an item that shows nothing makes no paragraph if that can be
  /// helped.
  Stream& Unseen();
  /// Ends the innermost `place` and what is open inside it.
  void End(Enclosure place);
  /// Ends a tag of the open flow, if there is one.
  void EndTag(std::optional<TagId> tag);

  // Sections.
  void TextSection(const SECTIONINFO& info, Picture picture = {});
  void Sheet(std::u16string_view name, std::span<const SheetColumn> columns, bool hidden);
  void Database(SectionType type, std::u16string_view name, std::span<const Field> fields);
  void SectionTitle(std::u16string_view title);
  void Page(const PAGEGEOMETRY& page);

  void Paragraph(ParaFormat format, const ListItem& item);
  void Item(const CHUNKITEM& item);

  // Asides.
  void BeginNote(NoteKind kind, std::u16string_view mark, CharFormat format);
  void BeginSubdocument(SubdocumentKind kind);
  void BeginFrame(FRAMEDATA frame);
  /// The key of the text; `kNoId` for an empty one.
  uint32_t AddReferenceText(TagId tag, std::u16string_view text);

  // Tables.
  void BeginTable();
  void Row(const TABLEROWINFO& row);
  void Cell(const TABLECELLINFO& cell);

  // Sheets and databases.
  /// The rows of the open sheet, its last cell ended; null in another section.
  GridRows* BetweenCells();
  /// Whether there is a sheet to begin the cell in. `spill` is the places that a `kSpillCell`
  /// may take.
  bool BeginGridCell(ItemKind kind, CellFormat format, const ValueFormat& valueFormat,
                     uint32_t spill = 0);
  void Merge(const MERGEDBLOCK& block);

 private:
  struct Level {
    Enclosure place;
    std::optional<Flow> flow;  ///< A grid and a table have none but their cells'.
    std::optional<TableRows> table;
    Stream::OpenTag aside;
  };

  void OpenFlow();
  Level& Push(Enclosure place);
  Flow& PushFlow(Enclosure place);
  Flow& PushAside(Enclosure place, TagId tag, ChangeId shared = kNoId);
  /// Ends what is open inside the innermost `place`. False when there is none.
  bool ReturnTo(Enclosure place);
  void Pop();

  StoredSection& BeginSection(const SECTIONINFO& info);
  void EndSection();
  void BeginGrid(StoredSection& section, ItemKind begin, ItemKind column, ItemKind end);
  StringId ColumnName(uint32_t column);
  void AddPage(const PAGEGEOMETRY& page);

  std::vector<Level> levels_;
  std::optional<GridRows> grid_;
  std::optional<PAGEGEOMETRY> nextPage_;
  std::vector<StringId> columnNames_;
  Chunks finished_;
};

}  // namespace pagewright::host
