#include "game/progression/DemoCSVReader.h"

#include "engine/core/Log.h"
#include "game/progression/CSVReader.h"

namespace game {

void DemoCSVReader::Start() {
  CSVReader::DebugOutputGrid(CSVReader::SplitCsvGrid(csv));
  // A text with no fields has a single column, so the cell is read through the bounds-checked accessor.
  engine::Log::Debug("{}", CSVReader::CellText(CSVReader::SplitCsvGrid(csv), 1, 0));
}

}  // namespace game
