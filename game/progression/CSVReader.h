#pragma once
// Turns the text of a comma-separated resource into a grid of cells, and, as a component, writes the
// grid of its `csvFile` text to the debug log when it starts.

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace game {

class CSVReader : public engine::ComponentT<CSVReader> {
 public:
  /// Cells indexed [column, row]. For L lines and at most W fields on a line it has W + 1 columns of
  /// L + 1 rows; the last column and row are never filled. A cell no field filled is absent, which
  /// readers treat as empty text. Only the fields present take memory: one long line beside many short
  /// ones costs no more than its own fields.
  class Grid {
   public:
    /// W + 1.
    size_t GetColumnCount() const { return width + 1; }
    /// L + 1.
    size_t GetRowCount() const { return lineStarts.size(); }
    /// The cell's text; nothing when no field filled it, also outside the grid.
    std::optional<std::string_view> Cell(size_t column, size_t row) const;

   private:
    friend class CSVReader;
    // Every field's text, un-doubled, back to back.
    std::string text;
    // Where each field ends in `text`, line after line.
    std::vector<size_t> fieldEnds;
    // For each line, its first field's index in `fieldEnds`, and one past the last line's fields.
    std::vector<size_t> lineStarts;
    size_t width = 0;
  };

  /// The resource text parsed by Start.
  std::string csvFile;

  /// Logs "size = " columns "," rows, then the grid.
  void Start() override;

  /// The text split into lines at line feeds (carriage returns stay), each line into fields, with
  /// doubled quotes un-doubled. Never fails; an empty text gives 1 column of 2 rows, all absent.
  static Grid SplitCsvGrid(std::string_view csvText);
  /// The fields of one line, quotes still doubled inside quoted fields. A trailing comma adds no field;
  /// a carriage return adds an empty one; an empty line has none.
  static std::vector<std::string> SplitCsvLine(std::string_view line);
  /// Writes GridToDebugText(grid) to the debug log as one entry.
  static void DebugOutputGrid(const Grid& grid);
  /// Every filled row, each cell followed by "|" (nothing for an absent one), a line feed after each row.
  static std::string GridToDebugText(const Grid& grid);
  /// The same text, written out as it is made.
  static void WriteDebugText(const Grid& grid, std::ostream& out);
  /// The cell's text; empty when absent or outside the grid.
  static std::string CellText(const Grid& grid, size_t column, size_t row);
};

}  // namespace game
