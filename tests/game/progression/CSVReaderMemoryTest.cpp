// The CSV grid takes memory for the fields that are there, not for widest line × number of lines,
// and no text makes the reader fail. Allocations are counted by replacing the global allocator of
// this test program.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <random>
#include <string>

#include "game/progression/CSVReader.h"

namespace {

std::atomic<size_t> liveBytes{0};
std::atomic<size_t> peakBytes{0};
constexpr size_t HEADER = alignof(std::max_align_t);

void* Allocate(size_t size) {
  void* block = std::malloc(size + HEADER);
  if (!block) throw std::bad_alloc();
  *static_cast<size_t*>(block) = size;
  const size_t now = liveBytes += size;
  for (size_t peak = peakBytes; now > peak && !peakBytes.compare_exchange_weak(peak, now);) {
  }
  return static_cast<char*>(block) + HEADER;
}

void Release(void* pointer) noexcept {
  if (!pointer) return;
  char* block = static_cast<char*>(pointer) - HEADER;
  liveBytes -= *reinterpret_cast<size_t*>(block);
  std::free(block);
}

// The most memory held at once while `work` runs, above what was held before it.
template <typename Work>
size_t PeakDuring(Work work) {
  const size_t before = liveBytes;
  peakBytes = before;
  work();
  return peakBytes - before;
}

}  // namespace

void* operator new(size_t size) { return Allocate(size); }
void* operator new[](size_t size) { return Allocate(size); }
void operator delete(void* pointer) noexcept { Release(pointer); }
void operator delete[](void* pointer) noexcept { Release(pointer); }
void operator delete(void* pointer, size_t) noexcept { Release(pointer); }
void operator delete[](void* pointer, size_t) noexcept { Release(pointer); }
// The library asks for some buffers without exceptions (stable_sort's, for one); they go the same way.
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* pointer, const std::nothrow_t&) noexcept { Release(pointer); }
void operator delete[](void* pointer, const std::nothrow_t&) noexcept { Release(pointer); }

namespace game {
namespace {

struct Shape {
  const char* name;
  std::string text;
  size_t columns;
  size_t rows;
};

std::string Repeat(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

std::string RandomBytes(size_t size) {
  std::mt19937 random(99);
  std::string text(size, '\0');
  for (char& c : text) c = static_cast<char>(random());
  return text;
}

TEST(CSVReaderMemory, GridHoldsOnlyTheFieldsPresent) {
  const Shape shapes[] = {
      // A 12 KB text: one line of 6000 empty fields over 6000 short lines.
      {"WideLineOverManyLines", Repeat(",", 6000) + "\n" + Repeat("x\n", 3000), 6001, 3003},
      // 48 KB: one line of 24000 fields and 24000 empty lines.
      {"WideLineOverManyEmptyLines", Repeat(",", 24000) + Repeat("\n", 24000), 24001, 24002},
      {"ManyShortLines", Repeat("ab,cd\n", 8000), 3, 8002},
  };
  for (const Shape& s : shapes) {
    SCOPED_TRACE(s.name);
    CSVReader::Grid grid;
    const size_t peak = PeakDuring([&] { grid = CSVReader::SplitCsvGrid(s.text); });
    EXPECT_EQ(grid.GetColumnCount(), s.columns);
    EXPECT_EQ(grid.GetRowCount(), s.rows);
    // About 8 bytes per field and per line, twice over while the arrays grow, and the text once.
    EXPECT_LE(peak, 48 * s.text.size() + 65536) << peak << " bytes for " << s.text.size();
  }
}

TEST(CSVReaderMemory, NoTextMakesTheReaderFail) {
  const Shape texts[] = {
      {"Quotes", std::string(20000, '"'), 2, 2},
      {"CarriageReturns", std::string(20000, '\r'), 20001, 2},
      {"QuotedCommasUnclosed", Repeat("\",\"\"", 5000), 0, 2},
      {"RandomBytes", RandomBytes(50000), 0, 0},
      {"NulBytes", std::string(1000, '\0') + ",\n", 2, 3},
  };
  for (const Shape& t : texts) {
    SCOPED_TRACE(t.name);
    const CSVReader::Grid grid = CSVReader::SplitCsvGrid(t.text);
    if (t.columns) {
      EXPECT_EQ(grid.GetColumnCount(), t.columns);
    }
    if (t.rows) {
      EXPECT_EQ(grid.GetRowCount(), t.rows);
    }
    // Every cell of every row reads, and the extra column and row are absent.
    for (size_t y = 0; y < grid.GetRowCount(); ++y) {
      EXPECT_FALSE(grid.Cell(grid.GetColumnCount() - 1, y).has_value());
      for (size_t x = 0; x + 1 < grid.GetColumnCount() && x < 64; ++x) (void)CSVReader::CellText(grid, x, y);
    }
    EXPECT_FALSE(grid.Cell(0, grid.GetRowCount() - 1).has_value());
  }
}

}  // namespace
}  // namespace game
