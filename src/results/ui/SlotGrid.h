#pragma once
// The grid of a play time's 16 match slots shared by result entry and the match mover:
// 7 columns ("nr", home team, "-", away team, home score, "-", away score) and a title row.
// Match rows are drawn with their number, teams and dashes on the tooltip colour and the
// scores plainly; a half-entered result has its score cells drawn in a warning colour.
#include <QTableWidget>
#include <functional>
#include <string>

namespace ligora::ui {

// A slot grid with its object name and hint; editing is left to the caller.
QTableWidget* MakeSlotGrid(QWidget* parent, const char* name, const char* hint);

// Fills rows 0..16 from `cell(row, col)` (cp1252). `match(row)` marks the rows that hold a
// match; `editable(row, col)` the cells that take typing, `selectable(row, col)` those the
// cursor may stand on.
struct SlotGridRules {
  std::function<std::string(int, int)> cell;
  std::function<bool(int)> match;
  std::function<bool(int, int)> selectable;
  std::function<bool(int, int)> editable;
};
void FillSlotGrid(QTableWidget* grid, const SlotGridRules& rules);

// Marks a match row as holding a half-entered result (drawn as unfinished).
void SetSlotRowHalf(QTableWidget* grid, int row, bool half);

}  // namespace ligora::ui
