#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "data/CsvBinder.h"
#include "engine/NumberText.h"

namespace {

// The binder reads numbers straight from the table's text; a cell must come
// out exactly as the engine's number texts read it, bit for bit, or refused
// where they refuse it.
template <class V, class Parse>
void ExpectSameAsTheEngine(const std::string& cell, Parse engineParse) {
  V bound{};
  const bool ok = ConvertCsvCell(cell, bound);
  std::optional<V> expected = engineParse(cell);
  if constexpr (std::is_same_v<V, double>) {
    if (expected && !std::isfinite(*expected)) expected.reset();  // the binder refuses what is not finite
  }
  ASSERT_EQ(ok, expected.has_value()) << "\"" << cell << "\"";
  if (!ok) return;
  if constexpr (std::is_same_v<V, double>) {
    EXPECT_EQ(std::bit_cast<std::uint64_t>(bound), std::bit_cast<std::uint64_t>(*expected)) << "\"" << cell << "\"";
  } else {
    EXPECT_EQ(bound, *expected) << "\"" << cell << "\"";
  }
}

const std::vector<std::string> kOddCells = {
    "",
    " ",
    "+",
    "-",
    "+-1",
    "-+1",
    "--1",
    "++1",
    " 7 ",
    "\t-7\t",
    "+7",
    "-0",
    "007",
    "1 2",
    "7a",
    "a7",
    "0x10",
    "2147483647",
    "2147483648",
    "-2147483648",
    "-2147483649",
    "9223372036854775807",
    "9223372036854775808",
    "-9223372036854775808",
    "-9223372036854775809",
    "99999999999999999999",
    "1.",
    ".5",
    "-.5",
    "1.5",
    "-1.5",
    "0.1",
    "0.000001",
    "123456789012345",
    "1234567890123456",
    "0.1234567890123456789",
    "1.2.3",
    "1e5",
    "1E-5",
    "1e999",
    "-1e999",
    "inf",
    "-inf",
    "nan",
    "NaN",
    "4.35",
    "0.3",
    "2.675",
    "1e22",
    "1234567.0000000000000000001",
    "0.0000000000000000000001",
    "0.00000000000000000000001",
    "9007199254740993",
    "999999999999999.5",
};

TEST(CsvBinder, NumbersReadAsTheEngineReadsThem) {
  for (const std::string& cell : kOddCells) {
    ExpectSameAsTheEngine<std::int32_t>(cell, engine::NumberText::ParseInt);
    ExpectSameAsTheEngine<std::int64_t>(cell, engine::NumberText::ParseInt64);
    ExpectSameAsTheEngine<double>(cell, engine::NumberText::ParseDouble);
  }
  // Decimals of every length around the short way's limits, signs and points.
  std::mt19937_64 random(15);
  for (int i = 0; i < 20000; ++i) {
    const int whole = static_cast<int>(random() % 18);
    const int fraction = static_cast<int>(random() % 26);
    std::string cell = random() % 3 == 0 ? "-" : "";
    for (int d = 0; d < whole; ++d) cell.push_back(static_cast<char>('0' + random() % 10));
    if (fraction > 0 || random() % 2 == 0) cell.push_back('.');
    for (int d = 0; d < fraction; ++d) cell.push_back(static_cast<char>('0' + random() % 10));
    ExpectSameAsTheEngine<double>(cell, engine::NumberText::ParseDouble);
    ExpectSameAsTheEngine<std::int64_t>(cell, engine::NumberText::ParseInt64);
  }
}

struct Keyed {
  std::string id;
  int level = 0;
  ENGINE_FIELDS(Keyed, id, level)
};

TEST(CsvBinder, KeysAreFoundByTheirTextAmongManyRecords) {
  std::string text = "id,level\n-,-\n";
  constexpr int kRecords = 1000;  // enough to grow the index several times
  // Short keys and keys longer than a machine word, which hash another way.
  const auto key = [](int i) { return (i % 3 == 0 ? "a key of many bytes " : "k") + std::to_string(i); };
  for (int i = 0; i < kRecords; ++i) text += key(i) + "," + std::to_string(i) + "\n";
  const CsvReaderByString reader(text);
  CsvRecords<Keyed> bound;
  ASSERT_FALSE(BindCsvRecords(reader, bound).has_value());
  ASSERT_EQ(bound.rows.size(), static_cast<std::size_t>(kRecords));
  for (int i = 0; i < kRecords; ++i) {
    const Keyed* found = bound.byId.Find(key(i));
    ASSERT_NE(found, nullptr) << i;
    EXPECT_EQ(found->level, i);
    EXPECT_EQ(bound.rows[static_cast<std::size_t>(i)], found);
  }
  for (const char* absent :
       {"", "k", "k1000", "K1", "k01", "1", "k0", "a key of many bytes 1", "a key of many bytes 30 "})
    EXPECT_EQ(bound.byId.Find(absent), nullptr) << absent;
}

struct Named {
  CsvText id;
  CsvText name;
  ENGINE_FIELDS(Named, id, name)
};

// Bound texts view text the records keep: a copy of what the reader read,
// or the source handed to the records and read in place. Either way they stay
// whole once the reader and any outside text are gone, and when the records move.
TEST(CsvText, BoundTextsOutliveTheReaderAndItsText) {
  const std::string table =
      "id,name\n-,-\n1,\"say \"\"hi\"\", then go\"\n2,plain\n3,\"two\nlines\"\n4,a much longer text than any inline "
      "buffer\n5,\"quoted\"\n6,\n7,end";  // the last cell ends the text
  const std::pair<const char*, const char*> expected[] = {{"1", "say \"hi\", then go"},
                                                          {"2", "plain"},
                                                          {"3", "two/r/nlines"},
                                                          {"4", "a much longer text than any inline buffer"},
                                                          {"5", "quoted"},
                                                          {"6", ""},
                                                          {"7", "end"}};
  for (const bool inPlace : {false, true}) {
    CsvRecords<Named> moved;
    {
      auto text = std::make_unique<std::string>(table);
      CsvRecords<Named> bound;
      if (inPlace) bound.source = std::make_unique<std::string>(table);
      {
        const CsvReaderByString reader(inPlace ? *bound.source : *text);
        ASSERT_FALSE(BindCsvRecords(reader, bound).has_value());
      }
      text->assign(text->size(), 'x');
      text.reset();
      moved = std::move(bound);
    }
    ASSERT_EQ(moved.rows.size(), std::size(expected)) << inPlace;
    for (const auto& [id, name] : expected) {
      const Named* row = moved.byId.Find(id);
      ASSERT_NE(row, nullptr) << id;
      EXPECT_EQ(row->name, name) << id << (inPlace ? " in place" : " copied");
      EXPECT_STREQ(row->name.c_str(), name) << id << ": the view ends where its cell does";
      const Named copy = *row;  // a copy of a view views the same table text
      EXPECT_EQ(copy.name, row->name);
      EXPECT_EQ(std::string(copy.name) + "!", std::string(name) + "!");
    }
  }
}

// A text set by hand owns its copy, and so does every copy of it: nothing
// dangles once the string it came from is gone.
TEST(CsvText, HandMadeTextsOwnTheirCopy) {
  Named row;
  EXPECT_TRUE(row.name.empty());
  EXPECT_EQ(row.name, "");
  {
    std::string source = "a text longer than the inline buffer of a string";
    row.name = source;
    row.id = "7";
    source.assign(source.size(), 'x');
  }
  Named copy = row;
  row.name = std::string_view("short");
  Named moved = std::move(copy);
  copy = moved;
  EXPECT_EQ(moved.name, "a text longer than the inline buffer of a string");
  EXPECT_EQ(copy.name, moved.name);
  EXPECT_EQ(row.name, std::string("short"));
  EXPECT_STREQ(row.name.c_str(), "short");
  EXPECT_STREQ(copy.name.c_str(), "a text longer than the inline buffer of a string");
  EXPECT_STREQ(Named{}.name.c_str(), "");
  EXPECT_EQ(std::string_view(moved.id), "7");
  EXPECT_LT(moved.name, row.name);
  EXPECT_EQ("id " + moved.id + "/" + row.name, "id 7/short");
  EXPECT_EQ(moved.name.find("longer"), 7U);
  EXPECT_EQ(moved.name.substr(2, 4), "text");
  EXPECT_EQ(std::hash<CsvText>{}(moved.id), std::hash<std::string_view>{}("7"));
}

}  // namespace
