#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "data/CsvReaderByString.h"

// Reaches the cleaning step, whose unmatched-quote message the cell split
// never lets through, and the scan's narrow way.
struct CsvReaderByStringTestAccess {
  static std::string GetHandleData(const CsvReaderByString& reader, std::string_view cell) {
    return reader.GetHandleData(cell);
  }
  static void AllowWideScan(bool allow) { CsvReaderByString::allowWideScan(allow); }
};

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Q = quote, LF / CR = line feed / carriage return, as in the table authors' notes.
constexpr const char* Q = "\"";

// Every cell through Item, each row padded to ColCount as Item pads it.
Rows ReadAll(const CsvReaderByString& reader) {
  Rows rows;
  for (int r = 1; r <= reader.RowCount(); ++r) {
    rows.emplace_back();
    for (int c = 1; c <= reader.ColCount(); ++c) rows.back().emplace_back(reader.Item(r, c));
  }
  return rows;
}

std::string Describe(const Rows& rows) {
  std::string out;
  for (const auto& row : rows) {
    out += "[";
    for (std::size_t c = 0; c < row.size(); ++c) out += (c ? "|" : "") + row[c];
    out += "]";
  }
  return out;
}

struct ParseCase {
  const char* name;
  std::string text;
  Rows rows;  ///< as Item reads them, padded to ColCount
  int colCount;
};

TEST(CsvReader, ParsesTheDialect) {
  const std::string q = Q;
  const ParseCase cases[] = {
      {"rows of different length: the short row reads empty past its end", "a,b\nc", {{"a", "b"}, {"c", ""}}, 2},
      {"empty text has no rows", "", {}, 0},
      {"CR LF, CR and LF all end a line; the final LF adds no row", "a\r\nb\rc\n", {{"a"}, {"b"}, {"c"}}, 1},
      {"two terminators in a row give an empty row", "a\n\nb", {{"a"}, {""}, {"b"}}, 1},
      {"an empty piece between commas is a cell", "a,,b", {{"a", "", "b"}}, 3},
      {"a trailing comma adds an empty cell", "a,", {{"a", ""}}, 2},
      {"a quoted value over two lines keeps /r/n where the break was", q + "x\ny" + q + ",z", {{"x/r/ny", "z"}}, 2},
      {"a quoted cell holds a comma", q + "a,b" + q + ",c", {{"a,b", "c"}}, 2},
      {"doubled quotes inside a quoted cell become one",
       q + "say " + q + q + "hi" + q + q + q,
       {{"say " + q + "hi" + q}},
       1},
      // A lone xQy would leave its record open (one quote): two such cells make it even.
      {"a quote inside an unquoted cell stays", "x" + q + "y,z" + q, {{"x" + q + "y", "z" + q}}, 2},
      {"a cell of exactly two quotes stays two quotes", q + q + ",a", {{q + q, "a"}}, 2},
      {"a quoted cell with a comma over two lines", q + "a,b\nc" + q + ",d", {{"a,b/r/nc", "d"}}, 2},
  };
  for (const auto& c : cases) {
    const CsvReaderByString reader(c.text);
    EXPECT_EQ(Describe(ReadAll(reader)), Describe(c.rows)) << c.name;
    EXPECT_EQ(reader.RowCount(), static_cast<int>(c.rows.size())) << c.name;
    EXPECT_EQ(reader.ColCount(), c.colCount) << c.name;
  }
}

TEST(CsvReader, FindsEveryCommaAndLineEndWhereverItFallsInTheText) {
  // The line scan looks at several bytes at once: a stop at any offset must be
  // found, and a byte one bit away from a stop (here UTF-8 trail bytes: ',',
  // '"', CR and LF with the top bit set) must not pass for one.
  const std::string lookalikes = "\xAC\xA2\x8D\x8A";
  for (std::size_t offset = 0; offset < 20; ++offset) {
    const std::string lead(offset, offset % 2 == 0 ? 'x' : '\xAC');
    const std::string text = lead + "," + lookalikes + "\r\n" + lookalikes + lead + "\r" + "y";
    const CsvReaderByString reader(text);
    EXPECT_EQ(Describe(ReadAll(reader)), Describe({{lead, lookalikes}, {lookalikes + lead, ""}, {"y", ""}})) << offset;
  }
}

// The scan takes the text in blocks: where a text falls against them must not
// change what it reads. Random texts of the dialect's characters, read as they
// are and after a first line of every length, give the same rows (one more)
// and the same fault one line further down.
TEST(CsvReader, ATextReadsTheSameWhereverItStartsAgainstTheScansBlocks) {
  std::mt19937 random(7);
  const std::string alphabet = std::string("aa,,\"\n\r") + "\xAC";
  const auto cellsOf = [](const CsvReaderByString& reader, int firstRow) {
    std::string out;
    for (int r = firstRow; r <= reader.RowCount(); ++r) {
      const CsvReaderByString::RowCells row = reader.Row(r);
      out += "[";
      for (std::size_t c = 0; c < row.size(); ++c) out += (c ? "|" : "") + std::string(row[c]);
      out += "]@" + std::to_string(reader.RowLine(r) - (firstRow - 1));
    }
    return out;
  };
  const auto read = [&](const std::string& text, int firstRow) {
    try {
      const CsvReaderByString reader(text);
      return cellsOf(reader, firstRow);
    } catch (const CsvReaderError& error) {
      return std::string(error.what()) + " at " + std::to_string(error.line() - (firstRow - 1)) + "," +
             std::to_string(error.column());
    }
  };
  for (int n = 0; n < 300; ++n) {
    std::string text(random() % 200, 'a');
    for (char& c : text) c = alphabet[random() % alphabet.size()];
    const std::string alone = read(text, 1);
    for (std::size_t lead = 0; lead <= 64; ++lead)
      ASSERT_EQ(read(std::string(lead, 'p') + "\n" + text, 2), alone) << n << " after " << lead;
  }
}

// Machines with wide steps scan with them: the narrow way, which the others
// take, reads every text the same, across many batches of blocks.
TEST(CsvReader, TheNarrowScanReadsAsTheWideOne) {
  std::mt19937 random(11);
  const std::string alphabet = std::string("aaaaaa,,,\"\n\r") + "\xAC";
  const auto read = [](const std::string& text) {
    try {
      const CsvReaderByString reader(text);
      std::string out;
      for (int r = 1; r <= reader.RowCount(); ++r) {
        const CsvReaderByString::RowCells row = reader.Row(r);
        out += "[";
        for (std::size_t c = 0; c < row.size(); ++c) out += (c ? "|" : "") + std::string(row[c]);
        out += "]@" + std::to_string(reader.RowLine(r));
      }
      return out;
    } catch (const CsvReaderError& error) {
      return std::string(error.what()) + " at " + std::to_string(error.line()) + "," + std::to_string(error.column());
    }
  };
  const std::string plain = "aaaaaa,,,\n\r";  // no quotes: the whole text reads
  for (int n = 0; n < 60; ++n) {
    const std::string& letters = n % 2 == 0 ? plain : alphabet;
    std::string text(random() % 6000, 'a');
    for (char& c : text) c = letters[random() % letters.size()];
    const std::string wide = read(text);
    CsvReaderByStringTestAccess::AllowWideScan(false);
    const std::string narrow = read(text);
    CsvReaderByStringTestAccess::AllowWideScan(true);
    ASSERT_EQ(narrow, wide) << n;
  }
}

TEST(CsvReader, RowLinesCountTheLinesOfRecordsOverSeveralLines) {
  const std::string q = Q;
  // Row 2 spans lines 2..4 (CR LF inside), so row 3 starts on line 5.
  const CsvReaderByString reader("h\r\n" + q + "x\r\ny\nz" + q + "\n\nlast");
  ASSERT_EQ(reader.RowCount(), 4);
  EXPECT_EQ(reader.RowLine(1), 1);
  EXPECT_EQ(reader.RowLine(2), 2);
  EXPECT_EQ(reader.RowLine(3), 5);
  EXPECT_EQ(reader.RowLine(4), 6);
  EXPECT_EQ(reader.Item(2, 1), "x/r/ny/r/nz");
  EXPECT_EQ(reader.RowLine(0), 0);
  EXPECT_EQ(reader.RowLine(5), 0);
}

struct FaultCase {
  const char* name;
  std::function<void()> act;
  std::string message;  ///< what() exactly
};

TEST(CsvReader, RaisesExactlyItsMessages) {
  const std::string q = Q;
  const CsvReaderByString empty("");
  const CsvReaderByString twoByTwo("a,b\nc,d");
  const FaultCase cases[] = {
      {"the text ends inside a quoted record", [&] { CsvReaderByString r(q + "a"); }, "CSV文件的格式有错误"},
      {"a record ends inside a quoted cell", [&] { CsvReaderByString r(q + "a" + q + "b"); }, "数据格式有问题"},
      {"the cleaning step refuses an unclosed quoted cell",
       [&] { CsvReaderByStringTestAccess::GetHandleData(twoByTwo, q + "ab"); }, "数据引号无法匹配" + q + "ab"},
      {"Item on an empty table", [&] { empty.Item(1, 1); }, "没有当前行的数据"},
      {"Item past the last row", [&] { twoByTwo.Item(3, 1); }, "没有当前行的数据"},
      {"Item at row 0 although column 1 exists", [&] { twoByTwo.Item(0, 1); }, "行数不能小于0"},
      {"Item at row 0, column 0 checks the row first", [&] { twoByTwo.Item(0, 0); }, "行数不能小于0"},
      {"Item at column 0", [&] { twoByTwo.Item(1, 0); }, "列数不能小于0"},
      {"Item past the widest row", [&] { twoByTwo.Item(1, 3); }, "没有当前列的数据"},
      {"CheckMaxRowValid 0", [&] { empty.CheckMaxRowValid(0); }, "行数不能等于0或小于-1"},
      {"CheckMaxRowValid below -1", [&] { twoByTwo.CheckMaxRowValid(-2); }, "行数不能等于0或小于-1"},
      {"CheckMaxRowValid above RowCount", [&] { twoByTwo.CheckMaxRowValid(3); }, "没有当前行的数据"},
      {"CheckMaxColValid 0", [&] { twoByTwo.CheckMaxColValid(0); }, "列数不能等于0或小于-1"},
      {"CheckMaxColValid below -1", [&] { twoByTwo.CheckMaxColValid(-5); }, "列数不能等于0或小于-1"},
      {"CheckMaxColValid above ColCount", [&] { twoByTwo.CheckMaxColValid(3); }, "没有当前列的数据"},
  };
  for (const auto& c : cases) {
    try {
      c.act();
      ADD_FAILURE() << c.name << ": nothing was thrown";
    } catch (const CsvReaderError& error) {
      EXPECT_EQ(std::string(error.what()), c.message) << c.name;
    }
  }
}

TEST(CsvReader, SizeChecksPassWhereTheTableIsLargeEnough) {
  const CsvReaderByString empty("");
  EXPECT_NO_THROW(empty.CheckMaxRowValid(-1));
  EXPECT_NO_THROW(empty.CheckMaxColValid(-1));
  const CsvReaderByString twoByTwo("a,b\nc");
  EXPECT_NO_THROW(twoByTwo.CheckMaxRowValid(2));
  EXPECT_NO_THROW(twoByTwo.CheckMaxColValid(2));
}

TEST(CsvReader, ParseFaultsTellTheRecordsFirstLineAndTheCell) {
  const std::string q = Q;
  struct Case {
    const char* name;
    std::string text;
    int line;
    int column;
  } const cases[] = {
      {"unclosed cell after a record over two lines", "h\n" + q + "a\nb" + q + "\nx," + q + "c" + q + "d", 4, 2},
      {"text ends inside the record that starts on line 2", "h\n" + q + "a\nb", 2, 0},
  };
  for (const auto& c : cases) {
    try {
      CsvReaderByString reader(c.text);
      ADD_FAILURE() << c.name << ": nothing was thrown";
    } catch (const CsvReaderError& error) {
      EXPECT_EQ(error.line(), c.line) << c.name;
      EXPECT_EQ(error.column(), c.column) << c.name;
    }
  }
}

}  // namespace
