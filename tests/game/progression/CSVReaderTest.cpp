/*
 * Pins down how CSV text becomes fields, how fields become a grid, and what the two components log
 * from it. The line splitter is checked first because it keeps doubled quotes, which the grid then
 * reduces to one. A grid reports one column and one row more than the text fills, and the expected
 * sizes, debug texts and loop bounds below all count on that. The component tests set the text on
 * a new component and then run one frame, in which it parses and logs.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "game/progression/CSVReader.h"
#include "game/progression/DemoCSVReader.h"

namespace game {
namespace {

using Fields = std::vector<std::string>;

// A comma or a carriage return ends a field. They differ at the end of a line: "a,b," gives two
// fields, while "a,b" with a carriage return gives a third, empty one.
TEST(CSVReaderLine, FieldRulesTable) {
  struct Case {
    const char* name;
    std::string line;
    Fields fields;
  };
  // Quotes enclose a field only if they open it and are closed later; otherwise they stay as text.
  // In the row with an unclosed pair, the first quote of the pair closes the field "a" and the
  // second is left over as a field of its own.
  const Case cases[] = {
      {"plain", "a,b,c", {"a", "b", "c"}},
      {"empty between", "a,,b", {"a", "", "b"}},
      {"leading comma", ",a", {"", "a"}},
      {"trailing comma adds nothing", "a,b,", {"a", "b"}},
      {"carriage return adds an empty field", "a,b\r", {"a", "b", ""}},
      {"carriage return inside", "a\rb", {"a", "", "b"}},
      {"empty line", "", {}},
      {"lone comma", ",", {""}},
      {"spaces and stray quotes kept", " a b ,c\"d", {" a b ", "c\"d"}},
      {"quoted with comma and pairs", "key,\"Hello, \"\"world\"\"\"", {"key", "Hello, \"\"world\"\""}},
      {"two quotes are plain text", "x,\"\",y", {"x", "\"\"", "y"}},
      {"text after a closing quote", "\"ab\"cd,e", {"ab", "cd", "e"}},
      {"unclosed quote is plain", "\"abc,d", {"\"abc", "d"}},
      {"quoted carriage return", "\"a\rb\",c", {"a\rb", "c"}},
      {"unclosed after a pair closes on the pair", "\"a\"\"", {"a", "\""}},
      {"three quotes are plain", "\"\"\"", {"\"\"\""}},
      {"four quotes quote one pair", "\"\"\"\"", {"\"\""}},
      {"quoted then trailing comma", "\"a\",", {"a"}},
      {"carriage return then comma", "\r,", {"", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CSVReader::SplitCsvLine(c.line), c.fields);
  }
}

// The grid as rows of cells, absent cells as nullopt, for comparing whole grids at once.
std::vector<std::vector<std::optional<std::string>>> Rows(const CSVReader::Grid& grid) {
  // Sized by the reported row count, so the extra last row is compared too.
  std::vector<std::vector<std::optional<std::string>>> rows(grid.GetRowCount());
  for (size_t y = 0; y < grid.GetRowCount(); ++y) {
    for (size_t x = 0; x < grid.GetColumnCount(); ++x) {
      const auto cell = grid.Cell(x, y);
      // The text is copied only when the cell exists, which keeps an empty cell distinct from an
      // absent one.
      rows[y].push_back(cell ? std::optional<std::string>(*cell) : std::nullopt);
    }
  }
  return rows;
}

TEST(CSVReaderGrid, ShapesAndCellsTable) {
  // Marks an absent cell in the table.
  const std::nullopt_t _ = std::nullopt;
  using Row = std::vector<std::optional<std::string>>;
  struct Case {
    const char* name;
    std::string text;
    std::vector<Row> rows;
  };
  // The first row traced: "red\nblue\n" splits into three lines, the last one empty, so the grid
  // has 3 + 1 rows and 1 + 1 columns.
  const Case cases[] = {
      {"trailing line feed", "red\nblue\n", {{"red", _}, {"blue", _}, {_, _}, {_, _}}},
      {"quotes un-doubled", "key,\"Hello, \"\"world\"\"\"", {{"key", "Hello, \"world\"", _}, {_, _, _}}},
      {"CR LF lines carry an empty field", "a,b\r\nc", {{"a", "b", "", _}, {"c", _, _, _}, {_, _, _, _}}},
      {"two quotes read as one", "x,\"\",y", {{"x", "\"", "y", _}, {_, _, _, _}}},
      {"empty text", "", {{_}, {_}}},
      {"only line feeds", "\n\n", {{_}, {_}, {_}, {_}}},
      {"empty text differs from absent", "a,\n,b", {{"a", _, _}, {"", "b", _}, {_, _, _}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Rows(CSVReader::SplitCsvGrid(c.text)), c.rows);
  }
}

TEST(CSVReaderGrid, DebugTextPrintsFilledRowsAndColumnsOnly) {
  // The grid is 3 by 3, but only its two filled rows and columns are printed, with a bar after
  // each cell, absent or not.
  EXPECT_EQ(CSVReader::GridToDebugText(CSVReader::SplitCsvGrid("a,b\nc")), "a|b|\nc||\n");
  EXPECT_EQ(CSVReader::GridToDebugText(CSVReader::SplitCsvGrid("")), "\n");
  EXPECT_EQ(CSVReader::GridToDebugText(CSVReader::SplitCsvGrid("x\n")), "x|\n|\n");

  engine::LogCapture log;
  CSVReader::DebugOutputGrid(CSVReader::SplitCsvGrid("a,b\nc"));
  // The whole grid goes out as one log entry, although its text holds line feeds.
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(log.Contains("a|b|\nc||\n"));
}

TEST(CSVReaderGrid, CellTextTreatsAbsentAndOutsideAsEmpty) {
  const CSVReader::Grid grid = CSVReader::SplitCsvGrid("a,b\nc");
  EXPECT_EQ(CSVReader::CellText(grid, 1, 0), "b");
  // Column 1 of the second line lies inside the grid but was never filled; (9, 9) lies outside it.
  EXPECT_EQ(CSVReader::CellText(grid, 1, 1), "");
  EXPECT_EQ(CSVReader::CellText(grid, 9, 9), "");
}

TEST(CSVReaderGrid, ShippedAiNamesAreOneNamePerLine) {
  engine::Engine engine;
  const auto text = engine.GetResources().LoadText("CSVs/AINames");
  ASSERT_TRUE(text.has_value());
  const CSVReader::Grid grid = CSVReader::SplitCsvGrid(*text);
  // A comma or a carriage return on any line would add a field and make this at least 3.
  ASSERT_EQ(grid.GetColumnCount(), 2u) << "one column only";
  size_t names = 0;
  // Stops before the extra last row; blank lines in the file are not counted as names.
  for (size_t y = 0; y + 1 < grid.GetRowCount(); ++y) {
    if (!CSVReader::CellText(grid, 0, y).empty()) ++names;
  }
  EXPECT_GE(names, 40u);
}

class CSVReaderComponentTest : public ::testing::Test {
 protected:
  // Built before the capture, so what the engine logs during its own construction is not counted.
  engine::Engine engine;
  engine::LogCapture log;
  void Frame() { engine.Frame(engine::Engine::HEADLESS_FRAME_TIME); }
};

TEST_F(CSVReaderComponentTest, StartLogsSizeThenGrid) {
  auto* reader = engine.GetScene().CreateNode("CSV")->AddComponent<CSVReader>();
  // Must be set before the first frame, in which the component reads it.
  reader->csvFile = "a,b,c\nd";
  Frame();
  const auto lines = log.Lines();
  ASSERT_EQ(lines.size(), 2u);
  // Width then height, each with its extra one: three fields give 4, two lines give 3.
  EXPECT_NE(lines[0].find("size = 4,3"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("a|b|c|\nd|||\n"), std::string::npos) << lines[1];
}

TEST_F(CSVReaderComponentTest, DemoLogsGridThenSecondFieldOfFirstLine) {
  auto* demo = engine.GetScene().CreateNode("Demo")->AddComponent<DemoCSVReader>();
  demo->csv = "name,\"Dunk, Jr.\"\nx";
  Frame();
  const auto lines = log.Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("name|Dunk, Jr.|\nx||\n"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("Dunk, Jr."), std::string::npos) << lines[1];
}

TEST_F(CSVReaderComponentTest, DemoOnATextWithoutFieldsLogsAnEmptyCell) {
  auto* demo = engine.GetScene().CreateNode("Demo")->AddComponent<DemoCSVReader>();
  // The first line has no second field to log; the component must still write both of its entries.
  demo->csv = "\n";
  Frame();
  EXPECT_EQ(log.Lines().size(), 2u);
}

}  // namespace
}  // namespace game
