#pragma once
// Diagnostic: writes the grid of its `csv` text and the second field of the first line to the log.

#include <string>

#include "engine/core/Component.h"

namespace game {

class DemoCSVReader : public engine::ComponentT<DemoCSVReader> {
 public:
  /// The resource text to show.
  std::string csv;

  /// Logs the grid, then cell [1, 0] (empty when absent).
  void Start() override;
};

}  // namespace game
