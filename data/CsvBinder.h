#pragma once
// Binds the rows of a configuration table onto records through their field
// lists (engine/Fields.h): row 1 names the columns, row 2 is skipped whatever
// it holds, every further row is one record.
//
// Column types and how a cell converts:
//   int           ParseInt: optional sign and decimal digits, spaces or tabs around
//   std::int64_t  ParseInt64, the same at 64 bits
//   double        ParseDouble: decimal or exponent form, "." as the point; a
//                 value that is not finite ("nan", "inf", "1e999") is refused
//   std::string   the cell as it is
// Any other member type in a record's field list does not compile: every field
// of a record is a column. A numeric cell that is not a complete number of its
// type fails the table, the empty cell included; there are no list columns
// (a table that needs one keeps it as text, as "1_2_3").
//
// Columns bind by exact, case-sensitive header name, in column order. A header
// that names no field fails the first record row (a header of a table without
// records does no harm); a field without a column keeps its default. A column
// named "id" or "key" adds the record under the value's text ("7" for the int
// 7); a second record with the same text fails. A record that no such column
// keys is left out.

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "data/CsvReaderByString.h"
#include "engine/Fields.h"
#include "engine/NumberText.h"

// column types

template <class M>
inline constexpr bool kIsCsvColumn = std::is_same_v<M, std::int32_t> || std::is_same_v<M, std::int64_t> ||
                                     std::is_same_v<M, double> || std::is_same_v<M, std::string>;

/// Converts a cell into a field; false, with the field untouched, when the
/// cell is not a complete value of the field's type.
inline bool ConvertCsvCell(std::string_view cell, std::int32_t& out) {
  const auto value = engine::NumberText::ParseInt(cell);
  if (!value) return false;
  out = *value;
  return true;
}

inline bool ConvertCsvCell(std::string_view cell, std::int64_t& out) {
  const auto value = engine::NumberText::ParseInt64(cell);
  if (!value) return false;
  out = *value;
  return true;
}

inline bool ConvertCsvCell(std::string_view cell, double& out) {
  // A NaN or infinite price would spread through every sum it enters.
  const auto value = engine::NumberText::ParseDouble(cell);
  if (!value || !std::isfinite(*value)) return false;
  out = *value;
  return true;
}

inline bool ConvertCsvCell(std::string_view cell, std::string& out) {
  out.assign(cell);
  return true;
}

/// What a column of this type holds, for the failure message.
template <class M>
constexpr std::string_view CsvColumnKind() {
  if constexpr (std::is_same_v<M, std::int32_t>) {
    return "32-bit integer";
  } else if constexpr (std::is_same_v<M, std::int64_t>) {
    return "64-bit integer";
  } else if constexpr (std::is_same_v<M, double>) {
    return "number";
  } else {
    return "text";
  }
}

/// The text a key column's value registers under: an integer's decimal digits,
/// a text as it is.
inline std::string CsvKeyText(std::int32_t value) { return engine::NumberText::Int(value); }
inline std::string CsvKeyText(std::int64_t value) { return engine::NumberText::Int(value); }
inline std::string CsvKeyText(double value) { return engine::NumberText::Double(value); }
inline std::string CsvKeyText(const std::string& value) { return value; }

// binding

/// Where and why binding a table stopped.
struct CsvBindFailure {
  int row = 0;              ///< reader row (3 or more)
  int line = 0;             ///< 1-based line of the text on which that row starts
  int column = 0;           ///< 1-based column
  std::string columnName;   ///< header text of that column
  std::string message;
};

/// The records of one table. The deque keeps every record at its address, so
/// the pointers below stay valid for as long as this lives.
template <class T>
struct CsvRecords {
  std::deque<T> records;                              ///< the keyed records, in row order
  std::vector<const T*> rows;                         ///< in the order their keys were added (row order)
  std::map<std::string, const T*, std::less<>> byId;  ///< key text -> record
};

/// Binds rows 3..RowCount of `reader` into `out` (expected empty). Returns the
/// first failure, after which `out` holds a partial table to be dropped.
template <class T>
std::optional<CsvBindFailure> BindCsvRecords(const CsvReaderByString& reader, CsvRecords<T>& out);

// ---------------------------------------------------------------------------
// implementation

namespace csv_detail {

/// Sets one field from a cell; on success writes the value's key text when
/// `keyText` is given.
template <class T>
using Setter = bool (*)(T& record, std::string_view cell, std::string* keyText);

struct SlotInfo {
  std::string_view name;
  std::string_view kind;
};

template <class T, std::size_t I>
bool setField(T& record, std::string_view cell, std::string* keyText) {
  constexpr auto field = std::get<I>(T::Fields());
  auto& member = record.*(field.member);
  if (!ConvertCsvCell(cell, member)) return false;
  if (keyText != nullptr) *keyText = CsvKeyText(member);
  return true;
}

template <class T, std::size_t... I>
constexpr auto makeSetters(std::index_sequence<I...>) {
  return std::array<Setter<T>, sizeof...(I)>{&setField<T, I>...};
}

template <class T, std::size_t... I>
constexpr auto makeSlots(std::index_sequence<I...>) {
  constexpr auto fields = T::Fields();
  return std::array<SlotInfo, sizeof...(I)>{
      SlotInfo{std::get<I>(fields).name,
               CsvColumnKind<typename std::tuple_element_t<I, decltype(fields)>::Member>()}...};
}

template <class T>
constexpr bool allColumnTypes() {
  return std::apply(
      [](const auto&... field) {
        return (kIsCsvColumn<typename std::remove_cvref_t<decltype(field)>::Member> && ...);
      },
      T::Fields());
}

inline bool isKeyColumn(std::string_view name) { return name == "id" || name == "key"; }

}  // namespace csv_detail

template <class T>
std::optional<CsvBindFailure> BindCsvRecords(const CsvReaderByString& reader, CsvRecords<T>& out) {
  static_assert(engine::HasFields<T>, "a table record declares its columns with ENGINE_FIELDS");
  static_assert(csv_detail::allColumnTypes<T>(),
                "a table column is int, std::int64_t, double or std::string");
  constexpr std::size_t kFieldCount = std::tuple_size_v<decltype(T::Fields())>;
  constexpr auto kSetters = csv_detail::makeSetters<T>(std::make_index_sequence<kFieldCount>{});
  constexpr auto kSlots = csv_detail::makeSlots<T>(std::make_index_sequence<kFieldCount>{});
  constexpr std::size_t kNoField = kFieldCount;

  const int rowCount = reader.RowCount();
  const int colCount = reader.ColCount();
  if (rowCount < 3) return std::nullopt;

  // Row 1: the field of each column, matched once.
  std::vector<std::size_t> fieldOfColumn(static_cast<std::size_t>(colCount), kNoField);
  for (int c = 1; c <= colCount; ++c) {
    const std::string_view name = reader.Item(1, c);
    for (std::size_t f = 0; f < kFieldCount; ++f) {
      if (kSlots[f].name == name) {
        fieldOfColumn[static_cast<std::size_t>(c - 1)] = f;
        break;
      }
    }
  }

  std::string keyText;
  for (int r = 3; r <= rowCount; ++r) {
    T& record = out.records.emplace_back();
    bool keyed = false;
    for (int c = 1; c <= colCount; ++c) {
      const std::string_view cell = reader.Item(r, c);
      const std::size_t f = fieldOfColumn[static_cast<std::size_t>(c - 1)];
      const auto failure = [&](std::string message) {
        return CsvBindFailure{r, reader.RowLine(r), c, std::string(reader.Item(1, c)), std::move(message)};
      };
      if (f == kNoField) return failure("the record has no field of that name");
      const bool isKey = csv_detail::isKeyColumn(kSlots[f].name);
      if (!kSetters[f](record, cell, isKey ? &keyText : nullptr)) {
        return failure("\"" + std::string(cell) + "\" is not a " + std::string(kSlots[f].kind));
      }
      if (!isKey) continue;
      // The record is keyed when its key column is reached, as in the row order.
      if (!out.byId.emplace(keyText, &record).second) {
        return failure(std::string(kSlots[f].name) + " \"" + keyText + "\" is already in the table");
      }
      out.rows.push_back(&record);
      keyed = true;
    }
    if (!keyed) out.records.pop_back();  // nothing refers to it
  }
  return std::nullopt;
}
