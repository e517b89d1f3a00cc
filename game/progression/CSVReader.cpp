#include "game/progression/CSVReader.h"

#include <algorithm>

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

std::string Undouble(const std::string& field) {
  std::string out;
  out.reserve(field.size());
  for (size_t i = 0; i < field.size(); ++i) {
    out += field[i];
    if (field[i] == '"' && i + 1 < field.size() && field[i + 1] == '"') ++i;
  }
  return out;
}

}  // namespace

std::vector<std::string> CSVReader::SplitCsvLine(std::string_view line) {
  // A hand scanner with the rules of the pattern
  //   (((?<x>(?=[,\r\n]+))|"(?<x>([^"]|"")+)"|(?<x>[^,\r\n]+)),?)
  // matched repeatedly, resuming one character further after an empty match.
  std::vector<std::string> fields;
  size_t pos = 0;
  while (pos < line.size()) {
    if (IsBreak(line[pos])) {
      // An empty field. At a comma the match consumes it; at CR or LF the match is empty and the scan
      // moves on by one. Either way the next scan starts one character further.
      fields.emplace_back();
      ++pos;
      continue;
    }
    size_t close = line[pos] == '"' ? FindClosingQuote(line, pos) : std::string_view::npos;
    if (close != std::string_view::npos) {
      fields.emplace_back(line.substr(pos + 1, close - pos - 1));
      pos = close + 1;
    } else {
      size_t end = pos;
      while (end < line.size() && !IsBreak(line[end])) ++end;
      fields.emplace_back(line.substr(pos, end - pos));
      pos = end;
    }
    if (pos < line.size() && line[pos] == ',') ++pos;
  }
  return fields;
}

CSVReader::Grid CSVReader::SplitCsvGrid(std::string_view csvText) {
  std::vector<std::vector<std::string>> lines;
  size_t start = 0;
  while (true) {
    size_t lf = csvText.find('\n', start);
    lines.push_back(SplitCsvLine(csvText.substr(start, lf == std::string_view::npos ? lf : lf - start)));
    if (lf == std::string_view::npos) break;
    start = lf + 1;
  }
  size_t width = 0;
  for (const auto& fields : lines) width = std::max(width, fields.size());

  // Each line is split once and kept: the same result as splitting it again to fill the grid.
  Grid grid(width + 1, std::vector<std::optional<std::string>>(lines.size() + 1));
  for (size_t y = 0; y < lines.size(); ++y) {
    for (size_t x = 0; x < lines[y].size(); ++x) grid[x][y] = Undouble(lines[y][x]);
  }
  return grid;
}

std::string CSVReader::GridToDebugText(const Grid& grid) {
  std::string text;
  const size_t columns = grid.empty() ? 0 : grid.size() - 1;
  const size_t rows = grid.empty() ? 0 : grid[0].size() - 1;
  for (size_t y = 0; y < rows; ++y) {
    for (size_t x = 0; x < columns; ++x) {
      if (grid[x][y]) text += *grid[x][y];
      text += '|';
    }
    text += '\n';
  }
  return text;
}

void CSVReader::DebugOutputGrid(const Grid& grid) { engine::Log::Debug("{}", GridToDebugText(grid)); }

std::string CSVReader::CellText(const Grid& grid, size_t column, size_t row) {
  if (column >= grid.size() || row >= grid[column].size() || !grid[column][row]) return {};
  return *grid[column][row];
}

void CSVReader::Start() {
  Grid grid = SplitCsvGrid(csvFile);
  engine::Log::Debug("size = {},{}", grid.size(), grid[0].size());
  DebugOutputGrid(grid);
}

}  // namespace game
