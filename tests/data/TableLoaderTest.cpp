/*
 * Exercises loading CSV text into typed record tables and looking the records up again. The loader
 * matches header names to the fields listed in ENGINE_FIELDS, skips the second row, converts the
 * remaining rows and registers the table under its name. Lookups then hand out pointers to the
 * registered records. A load that fails returns null, logs one error and leaves the name
 * unregistered, so several tests can reuse a name after a failure but not after a success.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/GameConfigDataBase.h"
#include "engine/Fields.h"
#include "support/TestWorld.h"

namespace {

using engine::LogType;

// The starting values differ from what the fixture rows hold, so a column that was not bound shows
// up as -1 or "unset" rather than passing by chance.
class TestItem : public GameConfigDataBase {
 public:
  std::string id;
  int level = -1;
  double price = -1;
  std::int64_t bigGold = -1;
  // An empty text cell must overwrite this with "", which differs from a column the header lacks.
  std::string note = "unset";
  int bonus = 42;  ///< no column in the fixtures: keeps its default

  // This is the table name used when a load or lookup gives none: loading with {} registers the
  // records as "TestItem".
  std::string getFilePath() const override { return "TestItem"; }
  ENGINE_FIELDS(TestItem, id, level, price, bigGold, note, bonus)
};

// A record with an integer id, for checking how a number becomes a lookup key.
class TestLine : public GameConfigDataBase {
 public:
  int id = 0;
  std::string text;

  std::string getFilePath() const override { return "TestLine"; }
  ENGINE_FIELDS(TestLine, id, text)
};

// Returns nullopt if the file cannot be opened, the same value the loader takes as a missing
// resource. Binary mode keeps line endings as they are stored, and the path starts at the source
// directory, so the working directory does not matter.
std::optional<std::string> Fixture(const char* name) {
  std::ifstream in(std::filesystem::path(SCHOOL_SOURCE_DIR) / "tests/data/fixtures" / name, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Gives the message of a std::exception, or a fixed text if nothing was thrown, so a missing throw
// appears as a readable mismatch. Exceptions of other types pass through.
std::string ThrownBy(const std::function<void()>& act) {
  try {
    act();
  } catch (const std::exception& error) {
    return error.what();
  }
  return "(nothing thrown)";
}

class TableLoader : public TestWorld {};

TEST_F(TableLoader, BindsTheFixtureByColumnName) {
  const auto text = Fixture("items.csv");
  ASSERT_TRUE(text);
  const auto* rows = GameConfigDataBase::LoadConfigTable<TestItem>({}, text);
  ASSERT_NE(rows, nullptr);
  EXPECT_TRUE(GameConfigDataBase::HasConfigTable("TestItem"));

  struct Expected {
    const char* id;
    int level;
    double price;
    // The fixture values of 9000000000 do not fit in 32 bits, so a conversion through int would be
    // caught.
    std::int64_t bigGold;
    const char* note;
  } const expected[] = {
      {"a1", 1, 2.5, 9000000000, "plain"},
      {"a2", -3, 1000.0, -9000000000, "two, parts"},  // spaces around a number are allowed
      {"a3", 7, -0.25, 0, "first/r/nsecond"},
      {"a4", 8, 4.0, 1, ""},  // empty text cell
      {"a5", 9, 5.0, 2, ""},  // short row: the missing text cell is empty
  };
  // The loop below indexes rows by the expected count, so a wrong size has to stop the test here.
  ASSERT_EQ(rows->size(), std::size(expected)) << "row 2 is skipped, rows 3.. are records";
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const auto& e = expected[i];
    const TestItem* row = (*rows)[i];
    EXPECT_EQ(row->id, e.id) << "rows keep file order";
    EXPECT_EQ(row->level, e.level) << e.id;
    // Exact comparison is fine because the prices, such as 2.5 and -0.25, have exact binary forms.
    EXPECT_EQ(row->price, e.price) << e.id;
    EXPECT_EQ(row->bigGold, e.bigGold) << e.id;
    EXPECT_EQ(row->note, e.note) << e.id;
    EXPECT_EQ(row->bonus, 42) << e.id << ": a field the header lacks keeps its default";
    // This compares addresses, not contents: the lookup must return the very record that the row
    // list points to.
    EXPECT_EQ(GameConfigDataBase::GetConfigData<TestItem>(e.id), row) << e.id << ": lookups share the record";
  }
  EXPECT_EQ(GameConfigDataBase::GetConfigRows<TestItem>(), rows);
  EXPECT_EQ(ThrownBy([] { GameConfigDataBase::GetConfigData<TestItem>("skipped"); }), "no this config");
}

TEST_F(TableLoader, BadNumberNamesTheTableTheFileLineAndTheColumn) {
  // Line 7 is the fifth record row: the quoted note of the row before spans two lines.
  ExpectError("Table TestItem failed at line 7, column 3 (price): \"12a\" is not a number");
  EXPECT_EQ(GameConfigDataBase::LoadConfigTable<TestItem>("TestItem", Fixture("items_bad_price.csv")), nullptr);
  EXPECT_FALSE(GameConfigDataBase::HasConfigTable("TestItem")) << "a failed table is not registered";
  EXPECT_EQ(CountLogs(LogType::Error, "Table TestItem"), 1);
}

TEST_F(TableLoader, IntegerIdsRegisterUnderTheirDecimalText) {
  // The columns stand in another order than the fields, so binding has to go by name. The row
  // "note,key" is the skipped second one; its "key" would otherwise fail as an integer id.
  const auto* rows = GameConfigDataBase::LoadConfigTable<TestLine>({}, "text,id\nnote,key\nseven,07\ntwelve,12\n");
  ASSERT_NE(rows, nullptr);
  ASSERT_EQ(rows->size(), 2u);
  // The key comes from the converted number, not from the cell: "07" becomes 7 and is registered
  // as "7", so the lookup of "07" below throws.
  EXPECT_EQ(GameConfigDataBase::GetConfigData<TestLine>("7"), (*rows)[0]);
  EXPECT_EQ(GameConfigDataBase::GetConfigData<TestLine>("12")->text, "twelve");
  EXPECT_EQ(ThrownBy([] { GameConfigDataBase::GetConfigData<TestLine>("07"); }), "no this config");
}

TEST_F(TableLoader, TablesWithoutRecordRowsLoadEmpty) {
  // Each case has its own table name, because an empty table is registered too and a second load
  // under the same name would be refused.
  struct Case {
    const char* name;
    const char* table;
    const char* text;
  } const cases[] = {
      {"header and second row only", "OnlyHeader", "id,level\nid,level\n"},
      {"a header naming no field does no harm without records", "UnknownHeader", "id,nothing,\n-,-,-"},
      {"an empty text", "EmptyText", ""},
  };
  for (const auto& c : cases) {
    // Wrapping the text in std::string passes an empty text, which loads as an empty table. An
    // absent text, nullopt, is a fault instead.
    const auto* rows = GameConfigDataBase::LoadConfigTable<TestItem>(c.table, std::string(c.text));
    ASSERT_NE(rows, nullptr) << c.name;
    EXPECT_TRUE(rows->empty()) << c.name;
    EXPECT_TRUE(GameConfigDataBase::HasConfigTable(c.table)) << c.name << ": an empty table counts as loaded";
  }
}

TEST_F(TableLoader, EveryFaultStopsTheTableWithOneLogLine) {
  struct Case {
    const char* name;
    std::string text;
    std::string log;  ///< the whole error line
  } const cases[] = {
      {"a header naming no field fails the first record row", "id,lvl\n-,-\nx,1",
       "Table TestItem failed at line 3, column 2 (lvl): the record has no field of that name"},
      {"a trailing comma widens the table past the header", "id,level\n-,-\nx,1,",
       "Table TestItem failed at line 3, column 3 (): the record has no field of that name"},
      {"an empty cell in an integer column", "id,level\n-,-\nx,",
       "Table TestItem failed at line 3, column 2 (level): \"\" is not a 32-bit integer"},
      {"a short row in a number column", "id,price\n-,-\nx",
       "Table TestItem failed at line 3, column 2 (price): \"\" is not a number"},
      {"an integer past 32 bits", "id,level\n-,-\nx,2147483648",
       "Table TestItem failed at line 3, column 2 (level): \"2147483648\" is not a 32-bit integer"},
      {"a point in an integer column", "id,bigGold\n-,-\nx,1.5",
       "Table TestItem failed at line 3, column 2 (bigGold): \"1.5\" is not a 64-bit integer"},
      {"a number that is not finite", "id,price\n-,-\nx,nan",
       "Table TestItem failed at line 3, column 2 (price): \"nan\" is not a number"},
      {"two records with one id", "id,level\n-,-\nx,1\nx,2",
       "Table TestItem failed at line 4, column 1 (id): id \"x\" is already in the table"},
      // Whatever order the cells are converted in, the fault reported is the first in the text.
      {"a fault to the right comes before one a row further down", "id,level,price\n-,-,-\nx,1,bad\ny,bad,1",
       "Table TestItem failed at line 3, column 3 (price): \"bad\" is not a number"},
      {"the same with the columns in another order than the record's", "id,price,level\n-,-,-\nx,1,bad\ny,bad,1",
       "Table TestItem failed at line 3, column 3 (level): \"bad\" is not a 32-bit integer"},
      {"a repeated id comes before a bad cell to its right", "id,level\n-,-\nx,1\nx,oops",
       "Table TestItem failed at line 4, column 1 (id): id \"x\" is already in the table"},
      {"a bad cell comes before a repeated id further down", "id,level\n-,-\nx,bad\nx,1",
       "Table TestItem failed at line 3, column 2 (level): \"bad\" is not a 32-bit integer"},
      {"a bad cell comes before an unknown header to its right", "id,level,lvl\n-,-,-\nx,bad,1",
       "Table TestItem failed at line 3, column 2 (level): \"bad\" is not a 32-bit integer"},
      {"an unknown header comes before a bad cell to its right", "id,lvl,level\n-,-,-\nx,1,bad",
       "Table TestItem failed at line 3, column 2 (lvl): the record has no field of that name"},
      {"a record ending inside a quoted cell", "id,note\n-,-\nx,\"a\"b",
       "Table TestItem failed at line 3, column 2: 数据格式有问题"},
      {"the text ending inside a record", "id,note\n-,-\nx,\"a\nb",
       "Table TestItem failed at line 3: CSV文件的格式有错误"},
      {"a missing resource", "", "Table TestItem is missing: the configuration load cannot finish"},
  };
  for (const auto& c : cases) {
    ExpectError(c.log);
    // An empty text in the list stands for a missing resource and is passed as nullopt, since a
    // real empty text would load without a fault.
    const bool missing = c.text.empty();
    const auto before = logs().size();
    const auto* rows =
        GameConfigDataBase::LoadConfigTable<TestItem>("TestItem",
                                                      missing ? std::nullopt : std::optional<std::string>(c.text));
    EXPECT_EQ(rows, nullptr) << c.name;
    // The next case loads under the same name, so a table left registered here would make it fail
    // with "already loaded" instead of its own fault.
    EXPECT_FALSE(GameConfigDataBase::HasConfigTable("TestItem")) << c.name;
    // The count covers log lines of every type, so an additional warning would fail the case as
    // well.
    ASSERT_EQ(logs().size(), before + 1) << c.name;
    EXPECT_EQ(logs().back().text, c.log) << c.name;
    EXPECT_EQ(logs().back().type, LogType::Error) << c.name;
  }
}

TEST_F(TableLoader, ARegisteredTableIsNeverReplaced) {
  const auto* first = GameConfigDataBase::LoadConfigTable<TestItem>({}, "id,level\n-,-\nx,1");
  ASSERT_NE(first, nullptr);
  // The pointer is kept across the refused load to show that the first record stays in place and
  // unchanged.
  const TestItem* x = GameConfigDataBase::GetConfigData<TestItem>("x");

  ExpectError("Table TestItem failed: it is already loaded");
  EXPECT_EQ(GameConfigDataBase::LoadConfigTable<TestItem>({}, "id,level\n-,-\nx,2"), nullptr);
  EXPECT_EQ(GameConfigDataBase::GetConfigData<TestItem>("x"), x);
  EXPECT_EQ(x->level, 1);
}

TEST_F(TableLoader, LookupsOfTablesThatAreNotThereFail) {
  // One table is loaded so that both failures can be told apart: a name that is absent, and a name
  // whose records have another type.
  ASSERT_NE(GameConfigDataBase::LoadConfigTable<TestLine>({}, "id,text\n-,-\n1,one"), nullptr);
  EXPECT_EQ(ThrownBy([] { GameConfigDataBase::GetConfigData<TestItem>("1"); }), "table TestItem is not loaded");
  // Id "1" does exist in TestLine, so the error comes from the type check and not from the id.
  EXPECT_EQ(ThrownBy([] { GameConfigDataBase::GetConfigData<TestItem>("1", "TestLine"); }),
            "table TestLine holds records of another type");

  // GetConfigRows reports the same two faults differently from GetConfigData: it logs an error and
  // returns null instead of throwing.
  ExpectError("GetConfigRows: table TestItem is not loaded");
  EXPECT_EQ(GameConfigDataBase::GetConfigRows<TestItem>(), nullptr);
  ExpectError("GetConfigRows: table TestLine holds records of another type");
  EXPECT_EQ(GameConfigDataBase::GetConfigRows<TestItem>("TestLine"), nullptr);
}

}  // namespace
