#include "data/CsvReaderByString.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define CSV_HAS_AVX2_SCAN 1
#endif
#include <cstddef>

namespace {

constexpr char kQuote = '"';
constexpr std::string_view kLineBreakMark = "/r/n";  ///< four characters, not a line break

// The scan takes the text 64 bytes at a time and marks its commas, quotes and
// line ends in three bit masks (bit k for the byte at k): a block without a
// line end, most of a table, costs one step per comma and none per quote.
constexpr std::size_t kBlock = 64;
constexpr std::size_t kBatch = 32;  ///< blocks whose masks are taken in one go

struct BlockMasks {
  std::uint64_t commas = 0;
  std::uint64_t quotes = 0;
  std::uint64_t lineEnds = 0;  ///< LF and CR
};

// One block's masks.
#if defined(__SSE2__)
inline BlockMasks blockMasksOf(const char* block) {
  BlockMasks m;
  const __m128i comma = _mm_set1_epi8(',');
  const __m128i quote = _mm_set1_epi8(kQuote);
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i cr = _mm_set1_epi8('\r');
  for (int k = 0; k < 4; ++k) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * k));
    const auto lane = [&](__m128i eq) {
      return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(eq))) << (16 * k);
    };
    m.commas |= lane(_mm_cmpeq_epi8(chunk, comma));
    m.quotes |= lane(_mm_cmpeq_epi8(chunk, quote));
    m.lineEnds |= lane(_mm_or_si128(_mm_cmpeq_epi8(chunk, lf), _mm_cmpeq_epi8(chunk, cr)));
  }
  return m;
}
#else
inline BlockMasks blockMasksOf(const char* block) {
  BlockMasks m;
  for (std::size_t k = 0; k < kBlock; ++k) {
    const std::uint64_t bit = std::uint64_t{1} << k;
    if (block[k] == ',') m.commas |= bit;
    if (block[k] == kQuote) m.quotes |= bit;
    if (block[k] == '\n' || block[k] == '\r') m.lineEnds |= bit;
  }
  return m;
}
#endif

#if defined(CSV_HAS_AVX2_SCAN)
// The same masks from two 32-byte steps a block, on machines that have them.
// The wide calls stay in this function's body: a lambda around them would
// not be compiled for the same machine.
[[gnu::target("avx2")]] void blockMasksAvx2(const char* blocks, std::size_t count, BlockMasks* out) {
  const __m256i comma = _mm256_set1_epi8(',');
  const __m256i quote = _mm256_set1_epi8(kQuote);
  const __m256i lf = _mm256_set1_epi8('\n');
  const __m256i cr = _mm256_set1_epi8('\r');
  const auto bits = [](int low, int high) {
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(low)) |
           static_cast<std::uint64_t>(static_cast<std::uint32_t>(high)) << 32;
  };
  for (std::size_t b = 0; b < count; ++b) {
    const char* block = blocks + b * kBlock;
    const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block));
    const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block + 32));
    out[b].commas =
        bits(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, comma)), _mm256_movemask_epi8(_mm256_cmpeq_epi8(high, comma)));
    out[b].quotes =
        bits(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, quote)), _mm256_movemask_epi8(_mm256_cmpeq_epi8(high, quote)));
    out[b].lineEnds =
        bits(_mm256_movemask_epi8(_mm256_or_si256(_mm256_cmpeq_epi8(low, lf), _mm256_cmpeq_epi8(low, cr))),
             _mm256_movemask_epi8(_mm256_or_si256(_mm256_cmpeq_epi8(high, lf), _mm256_cmpeq_epi8(high, cr))));
  }
}

bool hasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}
#endif

bool& wideScanAllowed() {
  static bool allowed = true;
  return allowed;
}

// The masks of `count` blocks in a row, into `out`.
void blockMasks(const char* blocks, std::size_t count, BlockMasks* out) {
#if defined(CSV_HAS_AVX2_SCAN)
  if (wideScanAllowed() && hasAvx2()) {
    blockMasksAvx2(blocks, count, out);
    return;
  }
#endif
  for (std::size_t b = 0; b < count; ++b) out[b] = blockMasksOf(blocks + b * kBlock);
}

// Quotes in a mask. Most blocks have none, and the count is then no call to a
// bit count the machine may lack.
inline std::size_t quoteCount(std::uint64_t quotes) {
  return quotes == 0 ? 0 : static_cast<std::size_t>(std::popcount(quotes));
}

// Quote characters before the first other character (the whole length for a
// text of quotes only).
std::size_t leadingRun(std::string_view text) {
  const auto first = text.find_first_not_of(kQuote);
  return first == std::string_view::npos ? text.size() : first;
}

// Quote characters after the last other character.
std::size_t trailingRun(std::string_view text) {
  const auto last = text.find_last_not_of(kQuote);
  return last == std::string_view::npos ? text.size() : text.size() - 1 - last;
}

// Drops the enclosing quotes, then turns each pair of quotes into one
// (left to right, pairs do not overlap).
std::string unquote(std::string_view cell) {
  const std::string_view inner = cell.substr(1, cell.size() - 2);
  std::string out;
  out.reserve(inner.size());
  for (std::size_t i = 0; i < inner.size(); ++i) {
    out.push_back(inner[i]);
    if (inner[i] == kQuote && i + 1 < inner.size() && inner[i + 1] == kQuote) ++i;
  }
  return out;
}

}  // namespace

CsvReaderByString::CsvReaderByString(std::string_view text) { parse(text); }

void CsvReaderByString::allowWideScan(bool allow) { wideScanAllowed() = allow; }

CsvReaderByString::CsvReaderByString(const char* text) { parse(text); }

CsvReaderByString::CsvReaderByString(std::string&& text) : owned_(std::move(text)) { parse(owned_); }

void CsvReaderByString::parse(std::string_view text) {
  text_ = text;
  std::string record;       // a record over several lines, joined
  bool recordOpen = false;  // a record has taken at least one line and is not complete
  std::size_t recordQuotes = 0;
  int lineNumber = 0;
  const char* const data = text.data();
  const std::size_t size = text.size();
  if (size > kMaxTextSize) fail("the table text is larger than 512 MiB");
  // Room for the cells of a table of short cells; grown before a block could overrun it.
  reserveCells(size / 4 + 2 * kBlock);
  rowEnd_.reserve(size / 32 + 16);  // tables run to some 30 to 150 bytes a line
  rowLines_.reserve(size / 32 + 16);
  CellSpan* cells = cells_.get();

  // The line at hand: its quotes are counted on the way (a record's quote
  // parity is the sum of its lines') and its comma pieces taken as cells at
  // once. A line without quotes is a record of exactly those cells; any other
  // line drops them again.
  std::size_t lineBegin = 0;
  std::size_t cellBegin = 0;
  std::size_t rowStart = 0;
  std::size_t count = 0;  // cells so far, kept in a local for the scan
  std::size_t quotes = 0;
  std::size_t lineFeedToSkip = std::string_view::npos;  // the LF of a CR LF
  const auto rebuild = [&](std::string_view line) {
    cellCount_ = rowStart;
    AddNewDataLine(line);
    // Room again for the rest of the block at hand.
    if (cellCapacity_ - cellCount_ < kBlock + 1) reserveCells(2 * cellCapacity_ + kBlock);
    count = cellCount_;
    cells = cells_.get();  // it may have grown
  };
  // Most lines: a whole record of plain cells, kept as they were taken.
  const auto endPlainLine = [&](std::size_t end) {
    ++lineNumber;
    rowLines_.push_back(lineNumber);
    cells[count++] = {static_cast<std::uint32_t>(cellBegin), static_cast<std::uint32_t>(end)};
    rowEnd_.push_back(count);
    colCount_ = std::max(colCount_, static_cast<int>(count - rowStart));
  };
  const auto endLine = [&](std::size_t end) {
    if (!recordOpen && quotes == 0) {
      endPlainLine(end);
      return;
    }
    const std::string_view line = text.substr(lineBegin, end - lineBegin);
    ++lineNumber;
    if (!recordOpen) {
      parseLine_ = lineNumber;
      if (quotes % 2 == 0) {
        rowLines_.push_back(parseLine_);
        rebuild(line);
        return;
      }
      count = rowStart;
      record.assign(line);
      recordQuotes = quotes;
      recordOpen = true;
      return;
    }
    count = rowStart;
    record.append(kLineBreakMark);
    record.append(line);
    recordQuotes += quotes;
    if (recordQuotes % 2 != 0) return;
    rowLines_.push_back(parseLine_);
    rebuild(record);
    record.clear();
    recordOpen = false;
  };
  const auto startLine = [&](std::size_t begin) {
    lineBegin = begin;
    cellBegin = begin;
    rowStart = count;
    quotes = 0;
  };
  // A line ends at LF, CR LF or CR; a terminator at the very end adds no line.
  // The last few bytes are scanned from a copy padded with NULs, which stop nothing.
  char tail[kBlock];
  // The masks are taken a batch of blocks at a time, ahead of the walk.
  BlockMasks batch[kBatch];
  std::size_t batchBegin = 0;
  std::size_t batchEnd = 0;
  for (std::size_t pos = 0; pos < size; pos += kBlock) {
    const char* block = data + pos;
    if (size - pos < kBlock) {
      std::memset(tail, 0, kBlock);
      std::memcpy(tail, block, size - pos);
      block = tail;
    }
    if (pos == batchEnd) {
      const std::size_t blocks = std::clamp<std::size_t>((size - pos) / kBlock, 1, kBatch);
      blockMasks(block, blocks, batch);
      batchBegin = pos;
      batchEnd = pos + blocks * kBlock;
    }
    BlockMasks m = batch[(pos - batchBegin) / kBlock];
    if (cellCapacity_ - count < kBlock + 1) {
      cellCount_ = count;
      reserveCells(2 * cellCapacity_);
      cells = cells_.get();
    }
    // A run of commas, the cell count and start held in registers for it.
    const auto takeCommas = [&](std::uint64_t commas) {
      std::size_t n = count;
      std::size_t begin = cellBegin;
      for (; commas != 0; commas &= commas - 1) {
        const std::size_t i = pos + static_cast<std::size_t>(std::countr_zero(commas));
        cells[n++] = {static_cast<std::uint32_t>(begin), static_cast<std::uint32_t>(i)};
        begin = i + 1;
      }
      count = n;
      cellBegin = begin;
    };
    std::uint64_t commas = m.commas;
    for (std::uint64_t ends = m.lineEnds; ends != 0; ends &= ends - 1) {
      const int bit = std::countr_zero(ends);
      const std::size_t i = pos + static_cast<std::size_t>(bit);
      // The commas and quotes before the line end are the line's.
      const std::uint64_t before = (std::uint64_t{1} << bit) - 1;
      takeCommas(commas & before);
      commas &= ~before;
      quotes += quoteCount(m.quotes & before);
      m.quotes &= ~before;
      const bool cr = block[bit] == '\r';
      if (!cr && i == lineFeedToSkip) continue;  // the LF of a CR LF
      if (!recordOpen && quotes == 0) {
        endPlainLine(i);  // inline here: the other lines take a call
      } else {
        endLine(i);
      }
      if (cr && i + 1 < size && data[i + 1] == '\n') {
        lineFeedToSkip = i + 1;
        startLine(i + 2);
      } else {
        startLine(i + 1);
      }
    }
    takeCommas(commas);
    quotes += quoteCount(m.quotes);
  }
  if (lineBegin < size) endLine(size);
  cellCount_ = count;
  if (recordOpen) {
    parseColumn_ = 0;
    fail("CSV文件的格式有错误");
  }
  parseLine_ = 0;
  parseColumn_ = 0;
}

void CsvReaderByString::reserveCells(std::size_t capacity) {
  if (capacity <= cellCapacity_) return;
  auto grown = std::make_unique_for_overwrite<CellSpan[]>(capacity);
  if (cellCount_ > 0) std::memcpy(grown.get(), cells_.get(), cellCount_ * sizeof(CellSpan));
  cells_ = std::move(grown);
  cellCapacity_ = capacity;
}

int CsvReaderByString::RowCount() const { return static_cast<int>(rowEnd_.size()); }

int CsvReaderByString::ColCount() const { return colCount_; }

std::string_view CsvReaderByString::Item(int row, int col) const {
  CheckRowValid(row);
  CheckColValid(col);
  const auto r = static_cast<std::size_t>(row - 1);
  const std::size_t first = r == 0 ? 0 : rowEnd_[r - 1];
  const auto c = static_cast<std::size_t>(col - 1);
  if (first + c >= rowEnd_[r]) return {};
  const CellSpan& cell = cells_[first + c];
  return RowCells(text_, rebuilt_.data(), cells_.get(), 0).cellText(cell);
}

CsvReaderByString::RowCells CsvReaderByString::Row(int row) const {
  CheckRowValid(row);
  const auto r = static_cast<std::size_t>(row - 1);
  const std::size_t first = r == 0 ? 0 : rowEnd_[r - 1];
  return RowCells(text_, rebuilt_.data(), cells_.get() + first, rowEnd_[r] - first);
}

CsvReaderByString::Rows CsvReaderByString::RowsFrom(int firstRow) const {
  const auto r = static_cast<std::size_t>(std::clamp(firstRow, 1, RowCount() + 1) - 1);
  const std::size_t first = r == 0 ? 0 : rowEnd_[r - 1];
  return Rows(text_, rebuilt_.data(), cells_.get(), first, rowEnd_.data() + r, rowEnd_.size() - r);
}

CsvReaderByString::Rows CsvReaderByString::RowsFrom(int firstRow, const char* copy) const {
  return RowsFrom(firstRow, copy, copy + text_.size() + 1);
}

CsvReaderByString::Rows CsvReaderByString::RowsFrom(int firstRow, const char* text, const char* rebuilt) const {
  Rows rows = RowsFrom(firstRow);
  rows.text_ = std::string_view(text, text_.size());
  rows.rebuilt_ = rebuilt;
  return rows;
}

void CsvReaderByString::CopyRebuilt(char* out) const {
  if (!rebuilt_.empty()) std::memcpy(out, rebuilt_.data(), rebuilt_.size());
}

void CsvReaderByString::CopyCellText(char* out) const {
  if (!text_.empty()) std::memcpy(out, text_.data(), text_.size());
  out[text_.size()] = '\0';
  if (!rebuilt_.empty()) std::memcpy(out + text_.size() + 1, rebuilt_.data(), rebuilt_.size());
}

int CsvReaderByString::RowLine(int row) const {
  if (row <= 0 || row > RowCount()) return 0;
  return rowLines_[static_cast<std::size_t>(row - 1)];
}

void CsvReaderByString::CheckMaxRowValid(int maxRow) const {
  if (maxRow == 0 || maxRow < -1) fail("行数不能等于0或小于-1");
  if (RowCount() < maxRow) fail("没有当前行的数据");
}

void CsvReaderByString::CheckMaxColValid(int maxCol) const {
  if (maxCol == 0 || maxCol < -1) fail("列数不能等于0或小于-1");
  if (ColCount() < maxCol) fail("没有当前列的数据");
}

bool CsvReaderByString::IfOddQuota(std::string_view text) {
  return std::count(text.begin(), text.end(), kQuote) % 2 != 0;
}

bool CsvReaderByString::IfOddStartQuota(std::string_view cell) { return leadingRun(cell) % 2 != 0; }

bool CsvReaderByString::IfOddEndQuota(std::string_view cell) { return trailingRun(cell) % 2 != 0; }

void CsvReaderByString::addCell(std::string_view cell) {
  // A rebuilt cell's span counts on from the end of the text; spans are
  // offsets, so a reallocation moves nothing.
  const std::size_t begin = text_.size() + rebuilt_.size();
  rebuilt_.append(cell);
  rebuilt_.push_back('\0');  // the kept copy's views end their cells here (c_str)
  if (cellCount_ == cellCapacity_) reserveCells(2 * cellCapacity_ + 1);
  cells_[cellCount_++] = {static_cast<std::uint32_t>(begin), static_cast<std::uint32_t>(begin + cell.size())};
}

void CsvReaderByString::endRow() {
  const std::size_t first = rowEnd_.empty() ? 0 : rowEnd_.back();
  rowEnd_.push_back(cellCount_);
  colCount_ = std::max(colCount_, static_cast<int>(cellCount_ - first));
}

void CsvReaderByString::AddNewDataLine(std::string_view record) {
  std::size_t cells = 0;
  std::string quoted;  // the cell text gathered since a quoted cell opened
  bool quotedOpen = false;
  std::size_t pos = 0;
  while (true) {
    // n commas give n + 1 pieces, empty ones included.
    const std::size_t comma = record.find(',', pos);
    const std::string_view piece =
        record.substr(pos, comma == std::string_view::npos ? std::string_view::npos : comma - pos);
    parseColumn_ = static_cast<int>(cells) + 1;
    if (quotedOpen) {
      quoted.push_back(',');
      quoted.append(piece);
      if (IfOddEndQuota(piece)) {
        addCell(GetHandleData(quoted));
        ++cells;
        quotedOpen = false;
      }
    } else if (!IfOddStartQuota(piece)) {
      addCell(GetHandleData(piece));
      ++cells;
    } else if (IfOddEndQuota(piece) && piece.size() >= 3 && !IfOddQuota(piece)) {
      addCell(GetHandleData(piece));
      ++cells;
    } else {
      quoted.assign(piece);
      quotedOpen = true;
    }
    if (comma == std::string_view::npos) break;
    pos = comma + 1;
  }
  if (quotedOpen) fail("数据格式有问题");
  endRow();
}

std::string CsvReaderByString::GetHandleData(std::string_view cell) const {
  if (cell.empty()) return {};
  if (IfOddStartQuota(cell)) {
    // The cell split only hands over cells whose runs are both odd here, so
    // this stays a guard.
    if (!IfOddEndQuota(cell)) fail("数据引号无法匹配" + std::string(cell));
    return unquote(cell);
  }
  if (cell.size() < 3 || cell.front() != kQuote) return std::string(cell);
  return unquote(cell);
}

void CsvReaderByString::CheckRowValid(int row) const {
  if (row <= 0) fail("行数不能小于0");
  if (row > RowCount()) fail("没有当前行的数据");
}

void CsvReaderByString::CheckColValid(int col) const {
  if (col <= 0) fail("列数不能小于0");
  if (col > ColCount()) fail("没有当前列的数据");
}

void CsvReaderByString::fail(const std::string& message) const {
  throw CsvReaderError(message, parseLine_, parseColumn_);
}
