#include "data/CsvReaderByString.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <cstddef>

namespace {

constexpr char kQuote = '"';
constexpr std::string_view kLineBreakMark = "/r/n";  ///< four characters, not a line break

// The line scan stops at ',', '"', LF and CR only; it passes over every
// other character many at a time, so that a long text costs no branch per byte.
constexpr std::uint64_t kEveryByte = 0x0101010101010101ULL;
constexpr std::uint64_t kLowBits = 0x7F7F7F7F7F7F7F7FULL;

// The top bit of each byte of `v` that is zero, and no other bit.
constexpr std::uint64_t zeroBytes(std::uint64_t v) { return ~(((v & kLowBits) + kLowBits) | v | kLowBits); }

constexpr std::uint64_t stopBytes(std::uint64_t word) {
  return zeroBytes(word ^ (kEveryByte * ',')) | zeroBytes(word ^ (kEveryByte * static_cast<unsigned char>(kQuote))) |
         zeroBytes(word ^ (kEveryByte * '\n')) | zeroBytes(word ^ (kEveryByte * '\r'));
}

[[maybe_unused]] constexpr std::uint64_t byteSwapped(std::uint64_t word) {
  std::uint64_t out = 0;
  for (int i = 0; i < 8; ++i) out = (out << 8) | ((word >> (8 * i)) & 0xFF);
  return out;
}

constexpr bool isStop(char c) { return c == ',' || c == kQuote || c == '\n' || c == '\r'; }

#if defined(__SSE2__)
// The sixteen bytes at `data` compared with the stop characters: a stop's lane is all ones.
inline __m128i stopLanes(const char* data) {
  const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data));
  return _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(chunk, _mm_set1_epi8(',')),
                                   _mm_cmpeq_epi8(chunk, _mm_set1_epi8(kQuote))),
                      _mm_or_si128(_mm_cmpeq_epi8(chunk, _mm_set1_epi8('\n')),
                                   _mm_cmpeq_epi8(chunk, _mm_set1_epi8('\r'))));
}
#endif

// How many stop characters the text holds. Counted in byte lanes sixteen
// bytes at a time where the machine compares that many at once (a lane holds
// at most 255 before it is summed), else one at a time.
std::size_t countStops(const char* data, std::size_t size) {
  std::size_t count = 0;
  std::size_t pos = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  while (pos + 16 <= size) {
    __m128i lanes = zero;
    for (int block = 0; block < 255 && pos + 16 <= size; ++block, pos += 16)
      lanes = _mm_sub_epi8(lanes, stopLanes(data + pos));  // a stop compares as -1
    const __m128i sums = _mm_sad_epu8(lanes, zero);
    count += static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
             static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_unpackhi_epi64(sums, sums)));
  }
#endif
  for (; pos < size; ++pos) count += isStop(data[pos]) ? 1 : 0;
  return count;
}

// Calls `visitMask(pos, mask)` for every block of the text that holds a stop
// character: bit k of `mask` (k < kBlock) stands for the byte at pos + k. The
// blocks are sixteen bytes where the machine compares that many at once,
// else eight in a plain word; the last few bytes go one at a time.
template <class VisitMask>
void forEachStopMask(const char* data, std::size_t size, VisitMask&& visitMask) {
  std::size_t pos = 0;
#if defined(__SSE2__)
  for (; pos + 16 <= size; pos += 16) {
    const auto mask = static_cast<std::uint64_t>(_mm_movemask_epi8(stopLanes(data + pos)));
    if (mask != 0) visitMask(pos, mask);
  }
#endif
  for (; pos + 8 <= size; pos += 8) {
    std::uint64_t word;
    std::memcpy(&word, data + pos, 8);
    if constexpr (std::endian::native == std::endian::big) word = byteSwapped(word);
    // One bit per byte: the top bit of byte k moved down to bit k.
    const std::uint64_t stops = stopBytes(word) >> 7;
    std::uint64_t mask = 0;
    for (int k = 0; k < 8; ++k) mask |= ((stops >> (8 * k)) & 1U) << k;
    if (mask != 0) visitMask(pos, mask);
  }
  std::uint64_t mask = 0;
  for (std::size_t k = 0; pos + k < size; ++k) {
    if (isStop(data[pos + k])) mask |= std::uint64_t{1} << k;
  }
  if (mask != 0) visitMask(pos, mask);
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
  // No more cells than stop characters and one (every record but the last
  // ends at a line break): one buffer of that size, never grown.
  cellCapacity_ = countStops(data, size) + 1;
  cells_ = std::make_unique_for_overwrite<CellSpan[]>(cellCapacity_);
  CellSpan* const cells = cells_.get();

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
  const auto endLine = [&](std::size_t end) {
    const std::string_view line = text.substr(lineBegin, end - lineBegin);
    ++lineNumber;
    if (!recordOpen) {
      parseLine_ = lineNumber;
      if (quotes % 2 == 0) {
        rowLines_.push_back(parseLine_);
        if (quotes == 0) {
          cells[count++] = {static_cast<std::uint32_t>(cellBegin), static_cast<std::uint32_t>(end)};
          cellCount_ = count;
          endRow();
        } else {
          cellCount_ = rowStart;
          AddNewDataLine(line);
          count = cellCount_;
        }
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
    cellCount_ = count;
    AddNewDataLine(record);
    count = cellCount_;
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
  // Commas and quotes, by far the most stops, take the short way.
  forEachStopMask(data, size, [&](std::size_t pos, std::uint64_t mask) {
    for (; mask != 0; mask &= mask - 1) {
      const std::size_t i = pos + static_cast<std::size_t>(std::countr_zero(mask));
      const char c = data[i];
      if (c == ',') {
        cells[count++] = {static_cast<std::uint32_t>(cellBegin), static_cast<std::uint32_t>(i)};
        cellBegin = i + 1;
      } else if (c == kQuote) {
        ++quotes;
      } else if (c == '\r') {
        endLine(i);
        if (i + 1 < size && data[i + 1] == '\n') {
          lineFeedToSkip = i + 1;
          startLine(i + 2);
        } else {
          startLine(i + 1);
        }
      } else if (i != lineFeedToSkip) {  // LF
        endLine(i);
        startLine(i + 1);
      }
    }
  });
  if (lineBegin < size) endLine(size);
  cellCount_ = count;
  if (recordOpen) {
    parseColumn_ = 0;
    fail("CSV文件的格式有错误");
  }
  parseLine_ = 0;
  parseColumn_ = 0;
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
  Rows rows = RowsFrom(firstRow);
  rows.text_ = std::string_view(copy, text_.size());
  rows.rebuilt_ = copy + text_.size();
  return rows;
}

void CsvReaderByString::CopyCellText(char* out) const {
  if (!text_.empty()) std::memcpy(out, text_.data(), text_.size());
  if (!rebuilt_.empty()) std::memcpy(out + text_.size(), rebuilt_.data(), rebuilt_.size());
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
