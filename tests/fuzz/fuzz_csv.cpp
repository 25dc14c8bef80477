// The configuration tables: the reader's dialect and the binder of every
// loaded table's record. The first line names the table ("floor"); an unknown
// name picks one by its bytes. A fault must surface as CsvReaderError or a
// bind failure, never as a crash.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzWorld.h"
#include "data/ConfigTables.h"
#include "data/CsvBinder.h"
#include "data/CsvReaderByString.h"

namespace {

template <class Row>
void Bind(const CsvReaderByString& reader) {
  CsvRecords<Row> records;
  const auto failure = BindCsvRecords(reader, records);
  if (failure && failure->message.empty()) fuzz::Fail("a bind failure without a message");
  if (!failure && records.byId.size() != records.rows.size()) fuzz::Fail("keys and rows disagree");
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
      if (index++ == chosen) Bind<Row>(reader);
    });
  } catch (const CsvReaderError& e) {
    if (std::string_view(e.what()).empty()) fuzz::Fail("a reader fault without a message");
  }
  return 0;
}
