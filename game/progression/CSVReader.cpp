#include "game/progression/CSVReader.h"

#include <algorithm>
#include <ostream>
#include <sstream>

#include "engine/core/Log.h"

namespace game {

namespace {

bool IsBreak(char c) { return c == ',' || c == '\r' || c == '\n'; }

// A quoted field starting at `open`: one or more items, each a non-quote character or a pair of quotes,
// then a closing quote. The items are taken greedily; a field that runs to the end unclosed falls back,
// as a backtracking match would, to closing on the first quote of its last pair, provided an item comes
// before that pair. Returns the closing quote's index, or npos when there is no quoted field here.
size_t FindClosingQuote(std::string_view s, size_t open) {
  size_t i = open + 1;
  size_t items = 0;
  size_t lastPair = std::string_view::npos;
  size_t itemsBeforeLastPair = 0;
  while (i < s.size()) {
    if (s[i] != '"') {
      ++i;
    } else if (i + 1 < s.size() && s[i + 1] == '"') {
      lastPair = i;
      itemsBeforeLastPair = items;
      i += 2;
    } else {
      break;
    }
    ++items;
  }
  if (i < s.size()) return items > 0 ? i : std::string_view::npos;
  if (lastPair != std::string_view::npos && itemsBeforeLastPair > 0) return lastPair;
  return std::string_view::npos;
}

void AppendUndoubled(std::string& out, std::string_view field) {
  for (size_t i = 0; i < field.size(); ++i) {
    out += field[i];
    if (field[i] == '"' && i + 1 < field.size() && field[i + 1] == '"') ++i;
  }
}

// A hand scanner with the rules of the pattern
//   (((?<x>(?=[,\r\n]+))|"(?<x>([^"]|"")+)"|(?<x>[^,\r\n]+)),?)
// matched repeatedly, resuming one character further after an empty match. Hands each field's text,
// quotes still doubled, to `take`.
template <typename Take>
void ScanLine(std::string_view line, Take&& take) {
  size_t pos = 0;
  while (pos < line.size()) {
    if (IsBreak(line[pos])) {
      // An empty field. At a comma the match consumes it; at CR or LF the match is empty and the scan
      // moves on by one. Either way the next scan starts one character further.
      take(std::string_view());
      ++pos;
      continue;
    }
    size_t close = line[pos] == '"' ? FindClosingQuote(line, pos) : std::string_view::npos;
    if (close != std::string_view::npos) {
      take(line.substr(pos + 1, close - pos - 1));
      pos = close + 1;
    } else {
      size_t end = pos;
      while (end < line.size() && !IsBreak(line[end])) ++end;
      take(line.substr(pos, end - pos));
      pos = end;
    }
    if (pos < line.size() && line[pos] == ',') ++pos;
  }
}

}  // namespace

std::optional<std::string_view> CSVReader::Grid::Cell(size_t column, size_t row) const {
  if (row + 1 >= lineStarts.size()) return std::nullopt;
  const size_t field = lineStarts[row] + column;
  if (column >= lineStarts[row + 1] - lineStarts[row]) return std::nullopt;
  const size_t begin = field == 0 ? 0 : fieldEnds[field - 1];
  return std::string_view(text).substr(begin, fieldEnds[field] - begin);
}

std::vector<std::string> CSVReader::SplitCsvLine(std::string_view line) {
  std::vector<std::string> fields;
  ScanLine(line, [&](std::string_view field) { fields.emplace_back(field); });
  return fields;
}

CSVReader::Grid CSVReader::SplitCsvGrid(std::string_view csvText) {
  // Each line is split once, straight into the grid: the same result as splitting it again to fill it.
  Grid grid;
  grid.text.reserve(csvText.size());
  // One entry per line and one past the last: counted first, so the array never grows by doubling.
  grid.lineStarts.reserve(static_cast<size_t>(std::count(csvText.begin(), csvText.end(), '\n')) + 2);
  size_t start = 0;
  while (true) {
    const size_t lf = csvText.find('\n', start);
    grid.lineStarts.push_back(grid.fieldEnds.size());
    ScanLine(csvText.substr(start, lf == std::string_view::npos ? lf : lf - start),
             [&](std::string_view field) {
               AppendUndoubled(grid.text, field);
               grid.fieldEnds.push_back(grid.text.size());
             });
    grid.width = std::max(grid.width, grid.fieldEnds.size() - grid.lineStarts.back());
    if (lf == std::string_view::npos) break;
    start = lf + 1;
  }
  grid.lineStarts.push_back(grid.fieldEnds.size());
  grid.text.shrink_to_fit();
  return grid;
}

void CSVReader::WriteDebugText(const Grid& grid, std::ostream& out) {
  const size_t columns = grid.GetColumnCount() - 1;
  for (size_t y = 0; y + 1 < grid.GetRowCount(); ++y) {
    for (size_t x = 0; x < columns; ++x) {
      if (const auto cell = grid.Cell(x, y)) out << *cell;
      out << '|';
    }
    out << '\n';
  }
}

std::string CSVReader::GridToDebugText(const Grid& grid) {
  std::ostringstream text;
  WriteDebugText(grid, text);
  return text.str();
}

void CSVReader::DebugOutputGrid(const Grid& grid) { engine::Log::Debug("{}", GridToDebugText(grid)); }

std::string CSVReader::CellText(const Grid& grid, size_t column, size_t row) {
  return std::string(grid.Cell(column, row).value_or(std::string_view()));
}

void CSVReader::Start() {
  Grid grid = SplitCsvGrid(csvFile);
  engine::Log::Debug("size = {},{}", grid.GetColumnCount(), grid.GetRowCount());
  DebugOutputGrid(grid);
}

}  // namespace game
