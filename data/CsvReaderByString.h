#pragma once
// The whole text of one configuration table, split into rows of cell texts
// addressed by 1-based row and column. Parsed once in the constructor, never
// changed afterwards.
//
// The dialect: comma-separated, double-quote quoting, and three rules of its own:
//   - a record goes on over further lines while it holds an odd number of quotes;
//   - the line breaks inside such a record become the four characters "/r/n";
//   - whether a cell is quoted is decided by the parity of the quote runs at
//     its start and end (a cell of exactly two quotes stays two quotes).
// Lines end at LF, CR LF or CR; a terminator at the very end adds no line.
//
// Every fault is a CsvReaderError whose what() is the message and nothing else
// (the table authors know these texts); the reader catches none of them.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

/// A reader fault. what() is exactly the reader's message; line and column
/// say where in the text it was found, for the loader's log line.
class CsvReaderError : public std::runtime_error {
 public:
  CsvReaderError(const std::string& message, int line, int column)
      : std::runtime_error(message), line_(line), column_(column) {}

  int line() const { return line_; }      ///< 1-based first line of the record; 0 when not a parse fault
  int column() const { return column_; }  ///< 1-based cell of the record; 0 when unknown

 private:
  int line_;
  int column_;
};

class CsvReaderByString {
 public:
  /// The largest text read; far above any table, and low enough that the
  /// rebuilt cells appended to it stay within 32-bit offsets.
  static constexpr std::size_t kMaxTextSize = std::size_t{512} << 20;

 private:
  /// Where a cell's text lies: in text_, or at and past text_.size() in
  /// rebuilt_ (counted on from the end of the text). 32-bit offsets keep the spans of a
  /// large table to half the memory (the constructor refuses a text that
  /// could outgrow them).
  struct CellSpan {
    std::uint32_t begin;
    std::uint32_t end;
  };

 public:
  /// Parses the whole text. Throws "CSV文件的格式有错误" (the text ends inside a
  /// record), "数据格式有问题" (a record ends inside a quoted cell) and
  /// "数据引号无法匹配" followed by the cell (a quoted cell that does not close);
  /// a text of more than kMaxTextSize bytes fails whole, at no line.
  ///
  /// A text given by view or as characters is read in place and must outlive
  /// the reader; a string handed over (an rvalue) is kept by the reader.
  explicit CsvReaderByString(std::string_view text);
  explicit CsvReaderByString(const char* text);
  explicit CsvReaderByString(std::string&& text);
  // The cells point into the text the reader may hold itself.
  CsvReaderByString(const CsvReaderByString&) = delete;
  CsvReaderByString& operator=(const CsvReaderByString&) = delete;

  // size
  /// Rows, header rows included.
  int RowCount() const;
  /// The largest number of cells of any row; 0 when there are no rows.
  int ColCount() const;

  // cells
  /// The cell at 1-based `row` and `col`, valid while the reader lives; the
  /// empty text where the column lies within ColCount but past this row's own
  /// cells. Checks the row first ("行数不能小于0", "没有当前行的数据"), then the
  /// column ("列数不能小于0", "没有当前列的数据").
  std::string_view Item(int row, int col) const;
  class RowCells;
  /// The cells a row holds itself, for reading a whole row at a time; the row
  /// is checked as Item checks it. Valid while the reader lives.
  RowCells Row(int row) const;
  class Rows;
  /// The rows from `firstRow` on (at most RowCount), for walking a column
  /// down many rows without a check per cell. Valid while the reader lives.
  Rows RowsFrom(int firstRow) const;
  /// The same rows read from `copy`, a copy of the cell text (CopyCellText):
  /// their cells lie in that copy.
  Rows RowsFrom(int firstRow, const char* copy) const;
  /// The same rows read from `text`, the text itself or a copy of it, and
  /// `rebuilt`, a copy of the rebuilt cells (CopyRebuilt).
  Rows RowsFrom(int firstRow, const char* text, const char* rebuilt) const;
  /// The text read, as it was given.
  std::string_view Text() const { return text_; }
  /// The bytes every cell lies in: the text, then the cells that were rebuilt.
  std::size_t CellTextSize() const { return text_.size() + 1 + rebuilt_.size(); }
  /// Copies those bytes to `out` (CellTextSize of them): the text, a NUL, the
  /// rebuilt cells, each with a NUL after it.
  void CopyCellText(char* out) const;
  /// The rebuilt cells alone, each with a NUL after it.
  std::size_t RebuiltSize() const { return rebuilt_.size(); }
  /// Copies them to `out` (RebuiltSize of them).
  void CopyRebuilt(char* out) const;
  /// The 1-based line of the text on which `row` starts (a record over several
  /// lines moves the rows after it down); 0 for a row that does not exist.
  int RowLine(int row) const;

  // minimum size (the table loader does not call these)
  /// maxRow > 0 or -1; throws "行数不能等于0或小于-1" otherwise, then
  /// "没有当前行的数据" when RowCount < maxRow.
  void CheckMaxRowValid(int maxRow) const;
  /// maxCol > 0 or -1; throws "列数不能等于0或小于-1" otherwise, then
  /// "没有当前列的数据" when ColCount < maxCol.
  void CheckMaxColValid(int maxCol) const;

 private:
  friend struct CsvReaderByStringTestAccess;  // reaches the cleaning step's guard and the narrow scan

  /// Whether the scan may take the machine's wide steps where it has them
  /// (on by default); off, every machine scans the same narrow way.
  static void allowWideScan(bool allow);

  // parsing steps
  void parse(std::string_view text);
  static bool IfOddQuota(std::string_view text);
  static bool IfOddStartQuota(std::string_view cell);
  static bool IfOddEndQuota(std::string_view cell);
  void AddNewDataLine(std::string_view record);
  std::string GetHandleData(std::string_view cell) const;
  void addCell(std::string_view cell);
  void reserveCells(std::size_t capacity);  ///< room for that many cells, the cells so far kept
  void endRow();

  // access checks
  void CheckRowValid(int row) const;
  void CheckColValid(int col) const;

  [[noreturn]] void fail(const std::string& message) const;

  // No string per cell and no copy of the table: a cell without quotes is
  // read in place in the text, the cells that had to be rebuilt (quoted, or
  // over several lines) from one buffer after it.
  std::string owned_;      ///< the text, when it was handed over
  std::string_view text_;  ///< the table's text: owned_ or the caller's
  std::string rebuilt_;
  std::unique_ptr<CellSpan[]> cells_;  ///< every cell, row after row: cellCount_ of cellCapacity_
  std::size_t cellCount_ = 0;
  std::size_t cellCapacity_ = 0;
  std::vector<std::size_t> rowEnd_;  ///< one past each row's last cell in cells_; rows may differ in length
  std::vector<int> rowLines_;        ///< 1-based first line of each row
  int colCount_ = 0;                 ///< ColCount, walked once: the rows never change
  int parseLine_ = 0;                ///< while parsing: first line of the record at hand
  int parseColumn_ = 0;              ///< while parsing: cell of the record at hand
};

/// The cells of one row: cell i (0-based) is Item(row, i + 1) for i < size();
/// the columns after them read as empty.
class CsvReaderByString::RowCells {
 public:
  friend class CsvReaderByString::Rows;
  std::size_t size() const { return count_; }
  std::string_view operator[](std::size_t i) const { return cellText(cells_[i]); }
  /// Cell i, or the empty text past the row's own cells.
  [[gnu::always_inline]] std::string_view Cell(std::size_t i) const {
    return i < count_ ? cellText(cells_[i]) : std::string_view{};
  }

 private:
  friend class CsvReaderByString;
  RowCells(std::string_view text, const char* rebuilt, const CellSpan* cells, std::size_t count)
      : text_(text), rebuilt_(rebuilt), cells_(cells), count_(count) {}
  [[gnu::always_inline]] std::string_view cellText(const CellSpan& cell) const {
    const std::size_t length = cell.end - cell.begin;
    if (cell.begin < text_.size()) return std::string_view(text_.data() + cell.begin, length);
    return std::string_view(rebuilt_ + (cell.begin - text_.size()), length);
  }

  std::string_view text_;
  const char* rebuilt_;
  const CellSpan* cells_;
  std::size_t count_;
};

/// Rows firstRow, firstRow + 1, ...: Cell(n, i) is Item(firstRow + n, i + 1),
/// the empty text past the row's own cells; n must be below size().
class CsvReaderByString::Rows {
 public:
  std::size_t size() const { return count_; }
  std::string_view Cell(std::size_t n, std::size_t i) const {
    const std::size_t begin = n == 0 ? first_ : ends_[n - 1];
    if (i >= ends_[n] - begin) return {};
    return RowCells(text_, rebuilt_, cells_, 0).cellText(cells_[begin + i]);
  }
  /// Row n's own cells.
  RowCells Row(std::size_t n) const {
    const std::size_t begin = n == 0 ? first_ : ends_[n - 1];
    return RowCells(text_, rebuilt_, cells_ + begin, ends_[n] - begin);
  }

 private:
  friend class CsvReaderByString;
  Rows(std::string_view text, const char* rebuilt, const CellSpan* cells, std::size_t first, const std::size_t* ends,
       std::size_t count)
      : text_(text), rebuilt_(rebuilt), cells_(cells), first_(first), ends_(ends), count_(count) {}

  std::string_view text_;
  const char* rebuilt_;
  const CellSpan* cells_;
  std::size_t first_;        ///< first cell of the first row
  const std::size_t* ends_;  ///< one past each row's last cell
  std::size_t count_;
};
