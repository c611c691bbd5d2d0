// The open cell, as the other writers meet it. Its start tag is written with its first content.
#pragma once

#include "filter/common.h"
#include "filter/table/state.h"

namespace pagewright {

/// The innermost open table, or null.
HTMLTABLE* CurrentTable(HTMLINSTANCE& instance);
bool InWrittenTable(const HTMLINSTANCE& instance);
bool IsFirstInCell(const HTMLINSTANCE& instance);
/// Whether a paragraph gets its `p`. Without classes, the first of a cell goes without.
bool HtmlExportOutputCellPTag(const HTMLINSTANCE& instance);

void StartPendingCell(HTMLINSTANCE& instance);
/// The open cell, if there is one, needs no filler.
void NoteCellContent(HTMLINSTANCE& instance);
/// A table or a group of frames is about to be written.
void BeginBlockInCell(HTMLINSTANCE& instance);

/// Ends a slot, and with the last slot of a cell that cell.
void HtmlExportEndCell(HTMLINSTANCE& instance);
/// Ends the open cell of the innermost table, if it has one.
void FinishCell(HTMLINSTANCE& instance);
/// Lifts the truncation under which the cells of a grid are written.
void EndCellLimit(HTMLINSTANCE& instance);

/// Whether rows and cells are hidden by a style attribute rather than by a comment.
bool HidesByStyle(const HTMLINSTANCE& instance);
void TryHidingStyle(HTMLINSTANCE& instance);

}  // namespace pagewright
