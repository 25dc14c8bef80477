// The configuration tables: the reader's dialect and the binder of every
// loaded table's record. The first line names the table ("floor"); an unknown
// name picks one by its bytes. A fault must surface as CsvReaderError or a
// bind failure, never as a crash.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "FuzzWorld.h"
#include "data/ConfigTables.h"
#include "data/CsvBinder.h"
#include "data/CsvReaderByString.h"

namespace {

// Every bound text ends where its view does, for the C calls that read it.
template <class Row>
void CheckTexts(const CsvRecords<Row>& records) {
  for (const Row* row : records.rows)
    std::apply(
        [&](const auto&... field) {
          const auto check = [&](const auto& value) {
            if constexpr (std::is_same_v<std::remove_cvref_t<decltype(value)>, CsvText>)
              if (value.c_str()[value.size()] != '\0') fuzz::Fail("a bound text without its NUL");
          };
          (check(row->*(field.member)), ...);
        },
        Row::Fields());
}

template <class Row>
void Bind(const CsvReaderByString& reader, CsvRecords<Row>& records) {
  const auto failure = BindCsvRecords(reader, records);
  if (failure && failure->message.empty()) fuzz::Fail("a bind failure without a message");
  if (!failure && records.byId.size() != records.rows.size()) fuzz::Fail("keys and rows disagree");
  if (!failure) CheckTexts(records);
}

// Bound from a copy of the reader's cells, then as the loader binds: in place,
// in the text handed to the records.
template <class Row>
void BindBothWays(const CsvReaderByString& reader, std::string_view text) {
  CsvRecords<Row> copied;
  Bind(reader, copied);
  CsvRecords<Row> inPlace;
  inPlace.source = std::make_unique<std::string>(text);
  const CsvReaderByString sourceReader(*inPlace.source);
  Bind(sourceReader, inPlace);
  if (copied.rows.size() != inPlace.rows.size()) fuzz::Fail("the two ways bind different records");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input = fuzz::AsText(data, size);
  const std::size_t newline = input.find('\n');
  const std::string_view name = input.substr(0, newline);
  const std::string_view text = newline == std::string_view::npos ? std::string_view() : input.substr(newline + 1);

  std::size_t pick = 0;
  for (const char c : name) pick += static_cast<unsigned char>(c);
  std::size_t index = 0;
  std::size_t chosen = pick % kConfigTableCount;
  ForEachConfigTable([&]<class Row>(ConfigTable<Row> table) {
    if (table.name == name) chosen = index;
    ++index;
  });

  try {
    const CsvReaderByString reader(text);
    // Every cell the reader says is there can be read (a wide, tall grid only in part).
    const int cols = std::min(reader.ColCount(), 64);
    for (int row = 1; row <= reader.RowCount(); ++row) {
      if (reader.RowLine(row) <= 0) fuzz::Fail("a row without its line");
      for (int col = 1; col <= cols; ++col) (void)reader.Item(row, col);
    }
    index = 0;
    ForEachConfigTable([&]<class Row>(ConfigTable<Row>) {
      if (index++ == chosen) BindBothWays<Row>(reader, text);
    });
  } catch (const CsvReaderError& e) {
    if (std::string_view(e.what()).empty()) fuzz::Fail("a reader fault without a message");
  }
  return 0;
}
