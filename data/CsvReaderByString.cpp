#include "data/CsvReaderByString.h"

#include <algorithm>
#include <cstddef>

namespace {

constexpr char kQuote = '"';
constexpr std::string_view kLineBreakMark = "/r/n";  ///< four characters, not a line break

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

CsvReaderByString::CsvReaderByString(std::string_view text) {
  std::string record;
  bool recordOpen = false;  // a record has taken at least one line and is not complete
  int lineNumber = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    // A line ends at LF, CR LF or CR; a terminator at the very end adds no line.
    const std::size_t end = text.find_first_of("\r\n", pos);
    const std::string_view line = text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
    if (end == std::string_view::npos) {
      pos = text.size();
    } else {
      pos = end + 1;
      if (text[end] == '\r' && pos < text.size() && text[pos] == '\n') ++pos;
    }
    ++lineNumber;

    if (record.empty()) {
      record.assign(line);
    } else {
      record.append(kLineBreakMark);
      record.append(line);
    }
    if (!recordOpen) parseLine_ = lineNumber;
    if (IfOddQuota(record)) {
      recordOpen = true;
      continue;
    }
    rowLines_.push_back(parseLine_);
    AddNewDataLine(record);
    record.clear();
    recordOpen = false;
  }
  if (!record.empty()) {
    parseColumn_ = 0;
    fail("CSV文件的格式有错误");
  }
  for (const auto& row : rowAL) colCount_ = std::max(colCount_, static_cast<int>(row.size()));
  parseLine_ = 0;
  parseColumn_ = 0;
}

int CsvReaderByString::RowCount() const { return static_cast<int>(rowAL.size()); }

int CsvReaderByString::ColCount() const { return colCount_; }

const std::string& CsvReaderByString::Item(int row, int col) const {
  static const std::string kEmpty;
  CheckRowValid(row);
  CheckColValid(col);
  const auto& cells = rowAL[static_cast<std::size_t>(row - 1)];
  if (static_cast<int>(cells.size()) < col) return kEmpty;
  return cells[static_cast<std::size_t>(col - 1)];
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

void CsvReaderByString::AddNewDataLine(std::string_view record) {
  std::vector<std::string> cells;
  std::string quoted;  // the cell text gathered since a quoted cell opened
  bool quotedOpen = false;
  std::size_t pos = 0;
  while (true) {
    // n commas give n + 1 pieces, empty ones included.
    const std::size_t comma = record.find(',', pos);
    const std::string_view piece =
        record.substr(pos, comma == std::string_view::npos ? std::string_view::npos : comma - pos);
    parseColumn_ = static_cast<int>(cells.size()) + 1;
    if (quotedOpen) {
      quoted.push_back(',');
      quoted.append(piece);
      if (IfOddEndQuota(piece)) {
        cells.push_back(GetHandleData(quoted));
        quotedOpen = false;
      }
    } else if (!IfOddStartQuota(piece)) {
      cells.push_back(GetHandleData(piece));
    } else if (IfOddEndQuota(piece) && piece.size() >= 3 && !IfOddQuota(piece)) {
      cells.push_back(GetHandleData(piece));
    } else {
      quoted.assign(piece);
      quotedOpen = true;
    }
    if (comma == std::string_view::npos) break;
    pos = comma + 1;
  }
  if (quotedOpen) fail("数据格式有问题");
  rowAL.push_back(std::move(cells));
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
