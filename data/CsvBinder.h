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
//   CsvText       the cell as it is, a view into the text the records keep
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

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "data/CsvReaderByString.h"
#include "data/CsvText.h"
#include "engine/Fields.h"
#include "engine/NumberText.h"

// column types

template <class M>
inline constexpr bool kIsCsvColumn =
    std::is_same_v<M, std::int32_t> || std::is_same_v<M, std::int64_t> || std::is_same_v<M, double> ||
    std::is_same_v<M, std::string> || std::is_same_v<M, CsvText>;

namespace csv_detail {

/// Splits a number cell by the rules of the engine's number texts: spaces or
/// tabs around, one optional sign, then the whole rest. [begin, end) is the
/// text to convert ('-' kept in front of the digits, '+' dropped), `digits`
/// where it goes on after the sign; false when nothing follows the sign or
/// a second sign does.
inline bool splitNumber(std::string_view cell, const char*& begin, const char*& digits, const char*& end) {
  begin = cell.data();
  end = begin + cell.size();
  while (begin < end && (*begin == ' ' || *begin == '\t')) ++begin;
  while (end > begin && (end[-1] == ' ' || end[-1] == '\t')) --end;
  digits = begin;
  if (digits < end && *digits == '+') {
    begin = ++digits;
  } else if (digits < end && *digits == '-') {
    ++digits;
  }
  return digits != end && *digits != '+' && *digits != '-';
}

/// The general way of parseInteger: spaces, a sign, the range checked.
template <class V>
bool parseIntegerInFull(std::string_view cell, V& out) {
  using U = std::make_unsigned_t<V>;
  const char* begin = nullptr;
  const char* digits = nullptr;
  const char* end = nullptr;
  if (!splitNumber(cell, begin, digits, end)) return false;
  const bool negative = begin != digits;
  const U limit =
      negative ? static_cast<U>(std::numeric_limits<V>::max()) + 1U : static_cast<U>(std::numeric_limits<V>::max());
  U magnitude = 0;
  for (const char* p = digits; p < end; ++p) {
    const auto digit = static_cast<unsigned>(static_cast<unsigned char>(*p) - '0');
    if (digit > 9) return false;
    if (magnitude > (limit - digit) / 10U) return false;
    magnitude = static_cast<U>(magnitude * 10U + digit);
  }
  out = negative ? static_cast<V>(U{0} - magnitude) : static_cast<V>(magnitude);
  return true;
}

/// Decimal digits only, as from_chars reads them, without its general loop:
/// most cells are short integers, read here in a loop small enough to inline.
template <class V>
[[gnu::always_inline]] inline bool parseInteger(std::string_view cell, V& out) {
  static_assert(std::is_signed_v<V>);
  using U = std::make_unsigned_t<V>;
  // Most cells are a few plain digits, too few to overflow: no sign, no
  // spaces, no range check.
  if (cell.size() - 1 < static_cast<std::size_t>(std::numeric_limits<V>::digits10)) {
    U value = 0;
    std::size_t i = 0;
    for (; i < cell.size(); ++i) {
      const auto digit = static_cast<unsigned>(static_cast<unsigned char>(cell[i]) - '0');
      if (digit > 9) break;
      value = static_cast<U>(value * 10U + digit);
    }
    if (i == cell.size()) {
      out = static_cast<V>(value);
      return true;
    }
  }
  return parseIntegerInFull(cell, out);
}

/// A number as std::from_chars reads it, correctly rounded. Plain decimals of
/// up to 15 digits with at most 22 after the point take the exact short way:
/// both the digits and the power of ten are exact doubles, so one division
/// rounds once, to the same double. Everything else goes to from_chars.
inline bool parseReal(std::string_view cell, double& out) {
  const char* begin = nullptr;
  const char* digits = nullptr;
  const char* end = nullptr;
  if (!splitNumber(cell, begin, digits, end)) return false;
  static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  std::uint64_t mantissa = 0;
  int digitCount = 0;
  int fractionDigits = -1;  // -1 before the point
  bool plain = true;
  for (const char* p = digits; p < end; ++p) {
    const auto digit = static_cast<unsigned>(static_cast<unsigned char>(*p) - '0');
    if (digit <= 9) {
      mantissa = mantissa * 10 + digit;
      ++digitCount;
      if (fractionDigits >= 0) ++fractionDigits;
    } else if (*p == '.' && fractionDigits < 0) {
      fractionDigits = 0;
    } else {
      plain = false;
      break;
    }
    if (digitCount > 15) {
      plain = false;
      break;
    }
  }
  // "1." and ".5" read as from_chars reads them.
  const bool pointWithDigitsAround = fractionDigits != 0 && (fractionDigits < 0 || digits[0] != '.');
  if (plain && digitCount > 0 && pointWithDigitsAround && fractionDigits <= 22) {
    double value = static_cast<double>(mantissa);
    if (fractionDigits > 0) value /= kPowers[fractionDigits];
    out = begin != digits ? -value : value;
    return true;
  }
  double value = 0;
  const auto [ptr, ec] = std::from_chars(begin, end, value, std::chars_format::general);
  if (ec != std::errc() || ptr != end) return false;
  out = value;
  return true;
}

}  // namespace csv_detail

/// Converts a cell into a field; false, with the field untouched, when the
/// cell is not a complete value of the field's type.
// The usual cells convert inline, in the binder's loop; the rest by a call.
[[gnu::always_inline]] inline bool ConvertCsvCell(std::string_view cell, std::int32_t& out) {
  return csv_detail::parseInteger(cell, out);
}

[[gnu::always_inline]] inline bool ConvertCsvCell(std::string_view cell, std::int64_t& out) {
  return csv_detail::parseInteger(cell, out);
}

namespace csv_detail {
[[gnu::noinline]] inline bool convertReal(std::string_view cell, double& out) {
  // A NaN or infinite price would spread through every sum it enters.
  double value = 0;
  if (!csv_detail::parseReal(cell, value) || !std::isfinite(value)) return false;
  out = value;
  return true;
}
}  // namespace csv_detail

[[gnu::always_inline]] inline bool ConvertCsvCell(std::string_view cell, double& out) {
  // Most number cells are a few plain digits: exact as a double, and finite.
  if (cell.size() - 1 < 15) {
    std::uint64_t digits = 0;
    std::size_t i = 0;
    for (; i < cell.size(); ++i) {
      const auto digit = static_cast<unsigned>(static_cast<unsigned char>(cell[i]) - '0');
      if (digit > 9) break;
      digits = digits * 10 + digit;
    }
    if (i == cell.size()) {
      out = static_cast<double>(digits);
      return true;
    }
  }
  return csv_detail::convertReal(cell, out);
}

inline bool ConvertCsvCell(std::string_view cell, std::string& out) {
  // Built whole, then moved in: a short text never leaves the inline buffer
  // and takes no out-of-line call, a long one is allocated once at its size.
  out = std::string(cell);
  return true;
}

/// `cell` lies in text the records keep (CsvRecords::source or text). The byte after a
/// cell is its comma, line end or closing quote, or the NUL after the text or
/// after a rebuilt cell: ending the cell there gives the view its c_str().
[[gnu::always_inline]] inline bool ConvertCsvCell(std::string_view cell, CsvText& out) {
  if (!cell.empty()) const_cast<char*>(cell.data())[cell.size()] = '\0';
  out = CsvText::Kept(cell);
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

/// The key texts of one index, one after another in one buffer. An integer's
/// digits are written straight into it, with no call per key.
class CsvKeyTexts {
 public:
  std::size_t size() const { return size_; }
  /// The text from `begin` to the end.
  std::string_view From(std::size_t begin) const { return {data_.get() + begin, size_ - begin}; }
  std::string_view View(std::size_t begin, std::size_t length) const { return {data_.get() + begin, length}; }
  void Reserve(std::size_t capacity) {
    if (capacity <= capacity_) return;
    auto grown = std::make_unique_for_overwrite<char[]>(capacity);
    if (size_ > 0) std::memcpy(grown.get(), data_.get(), size_);
    data_ = std::move(grown);
    capacity_ = capacity;
  }
  /// Drops the text from `size` on.
  void Truncate(std::size_t size) { size_ = std::min(size, size_); }
  void Append(std::string_view text) {
    char* at = room(text.size());
    if (!text.empty()) std::memcpy(at, text.data(), text.size());
    size_ += text.size();
  }
  template <class V>
  void AppendInteger(V value) {
    constexpr std::size_t kMost = std::numeric_limits<V>::digits10 + 2;  // every digit and a sign
    char* at = room(kMost);
    size_ = static_cast<std::size_t>(std::to_chars(at, at + kMost, value).ptr - data_.get());
  }

 private:
  char* room(std::size_t length) {
    if (capacity_ - size_ < length) Reserve(std::max(2 * capacity_, size_ + length));
    return data_.get() + size_;
  }

  std::unique_ptr<char[]> data_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

/// Appends the text a key column's value registers under: an integer's
/// decimal digits, a text as it is.
template <class V>
void AppendCsvKeyText(V value, CsvKeyTexts& out) requires std::is_integral_v<V> {
  out.AppendInteger(value);
}
inline void AppendCsvKeyText(double value, CsvKeyTexts& out) { out.Append(engine::NumberText::Double(value)); }
inline void AppendCsvKeyText(const std::string& value, CsvKeyTexts& out) { out.Append(value); }
inline void AppendCsvKeyText(const CsvText& value, CsvKeyTexts& out) { out.Append(value.view()); }

/// The hash of a key text, mixed so that the low bits that pick a slot depend
/// on every byte. Inline: most keys are a few digits. A key of up to 8 bytes
/// is taken whole as one number (no multiply per byte), a longer one by FNV-1a.
inline std::size_t CsvKeyHash(std::string_view key) {
  std::uint64_t h = 0;
  if (key.size() <= 8) {
    for (const char c : key) h = (h << 8) | static_cast<unsigned char>(c);
    h ^= static_cast<std::uint64_t>(key.size()) << 59;
  } else {
    h = 14695981039346656037ULL;
    for (const char c : key) {
      h ^= static_cast<unsigned char>(c);
      h *= 1099511628211ULL;
    }
  }
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ULL;
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdULL;
  h ^= h >> 33;
  return static_cast<std::size_t>(h);
}

/// A table's records by key text. Open addressing over one buffer of key
/// texts: no allocation per record, found by one hash and a compare or two.
template <class T>
class CsvKeyIndex {
 public:
  /// The record under `key`; nullptr when there is none.
  const T* Find(std::string_view key) const {
    if (slots_.empty()) return nullptr;
    const std::size_t hash = CsvKeyHash(key);
    for (std::size_t i = hash & mask_;; i = (i + 1) & mask_) {
      const std::uint32_t slot = slots_[i];
      if (slot == 0) return nullptr;
      const Entry& entry = entries_[slot - 1];
      if (entry.hash == hash && text(entry) == key) return entry.record;
    }
  }
  std::size_t size() const { return entries_.size(); }

  /// Room for `count` keys without growing.
  void Reserve(std::size_t count) {
    entries_.reserve(count);
    keys_.Reserve(keys_.size() + count * 8);  // most keys are a few digits
    if (count * 2 > slots_.size()) rehash(count * 2);
  }
  /// The key text Add reads: append it here, then call Add.
  CsvKeyTexts& Pending() { return keys_; }
  /// Registers the key text appended since the last Add under `record`; false
  /// when that text is already a key (DropPending then takes it back).
  bool Add(const T* record) {
    const std::size_t begin = keyEnd_;
    const std::string_view key = keys_.From(begin);
    const std::size_t hash = CsvKeyHash(key);
    if ((entries_.size() + 1) * 2 > slots_.size()) rehash((entries_.size() + 1) * 4);
    std::size_t i = hash & mask_;
    for (; slots_[i] != 0; i = (i + 1) & mask_) {
      const Entry& entry = entries_[slots_[i] - 1];
      if (entry.hash == hash && text(entry) == key) return false;
    }
    entries_.push_back({hash, static_cast<std::uint32_t>(begin), static_cast<std::uint32_t>(key.size()), record});
    slots_[i] = static_cast<std::uint32_t>(entries_.size());
    keyEnd_ = keys_.size();
    return true;
  }
  /// Drops the key text appended since the last Add.
  void DropPending() { keys_.Truncate(keyEnd_); }

 private:
  struct Entry {
    std::size_t hash;
    std::uint32_t begin;
    std::uint32_t length;
    const T* record;
  };
  std::string_view text(const Entry& entry) const { return keys_.View(entry.begin, entry.length); }
  void rehash(std::size_t atLeast) {
    std::size_t capacity = 16;
    while (capacity < atLeast) capacity *= 2;
    slots_.assign(capacity, 0);
    mask_ = capacity - 1;
    for (std::size_t n = 0; n < entries_.size(); ++n) {
      std::size_t i = entries_[n].hash & mask_;
      while (slots_[i] != 0) i = (i + 1) & mask_;
      slots_[i] = static_cast<std::uint32_t>(n + 1);
    }
  }

  CsvKeyTexts keys_;                  ///< every key's text, one after another
  std::size_t keyEnd_ = 0;            ///< end of the last added key's text in keys_
  std::vector<Entry> entries_;        ///< in the order added
  std::vector<std::uint32_t> slots_;  ///< 1 + index into entries_; 0 is free
  std::size_t mask_ = 0;
};

// binding

/// Where and why binding a table stopped.
struct CsvBindFailure {
  int row = 0;             ///< reader row (3 or more)
  int line = 0;            ///< 1-based line of the text on which that row starts
  int column = 0;          ///< 1-based column
  std::string columnName;  ///< header text of that column
  std::string message;
};

/// The records of one table. The binder sizes `records` once, before the
/// first pointer to them is taken, and nothing adds any afterwards: the
/// pointers below stay valid for as long as this lives.
template <class T>
struct CsvRecords {
  /// The table's text, when it was handed to the records and read from there
  /// (LoadConfigTable): the CsvText fields view its cells in place.
  std::unique_ptr<std::string> source;
  /// The cells the CsvText fields view outside `source`: the rebuilt cells,
  /// or without a source a copy of all the cells; none without such fields.
  std::unique_ptr<char[]> text;
  std::vector<T> records;      ///< the keyed records, in row order
  std::vector<const T*> rows;  ///< in the order their keys were added (row order)
  CsvKeyIndex<T> byId;         ///< key text -> record
};

/// Binds rows 3..RowCount of `reader` into `out` (expected empty but for its
/// source: a reader of exactly out.source's text binds in place, any other
/// is copied). Returns the first failure, after which `out` holds a partial
/// table to be dropped.
template <class T>
std::optional<CsvBindFailure> BindCsvRecords(const CsvReaderByString& reader, CsvRecords<T>& out);

// ---------------------------------------------------------------------------
// implementation

namespace csv_detail {

/// Appends a set field's key text.
template <class T>
using KeyWriter = void (*)(const T& record, CsvKeyTexts& out);

struct SlotInfo {
  std::string_view name;
  std::string_view kind;
};

/// Converts the cells of one column into records [0, count): the index of the
/// first record whose cell is not a value of the field's type, else `count`.
/// One call per column, the conversion inlined for the field's type.
template <class T>
using ColumnBinder = std::size_t (*)(T* records, const CsvReaderByString::Rows& rows, std::size_t column,
                                     std::size_t count);

template <class T, std::size_t I>
std::size_t bindColumn(T* records, const CsvReaderByString::Rows& rows, std::size_t column, std::size_t count) {
  constexpr auto field = std::get<I>(T::Fields());
  for (std::size_t n = 0; n < count; ++n) {
    if (!ConvertCsvCell(rows.Cell(n, column), records[n].*(field.member))) return n;
  }
  return count;
}

/// Converts records [0, count) a record at a time, from rows whose column i
/// is field i for i < `columns`: the index of the first record with a cell
/// that is not a value of its field's type (its field in `failed`), else `count`.
template <class T, std::size_t... I>
std::size_t bindRows(T* records, const CsvReaderByString::Rows& rows, std::size_t columns, std::size_t count,
                     std::size_t& failed, std::index_sequence<I...>) {
  constexpr auto fields = T::Fields();
  for (std::size_t n = 0; n < count; ++n) {
    const CsvReaderByString::RowCells row = rows.Row(n);
    T& record = records[n];
    const bool bound =
        ((I >= columns || ConvertCsvCell(row.Cell(I), record.*(std::get<I>(fields).member)) || (failed = I, false)) &&
         ...);
    if (!bound) return n;
  }
  return count;
}

template <class T, std::size_t I>
void writeKey(const T& record, CsvKeyTexts& out) {
  constexpr auto field = std::get<I>(T::Fields());
  AppendCsvKeyText(record.*(field.member), out);
}

template <class T, std::size_t... I>
constexpr auto makeColumnBinders(std::index_sequence<I...>) {
  return std::array<ColumnBinder<T>, sizeof...(I)>{&bindColumn<T, I>...};
}

template <class T, std::size_t... I>
constexpr auto makeKeyWriters(std::index_sequence<I...>) {
  return std::array<KeyWriter<T>, sizeof...(I)>{&writeKey<T, I>...};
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
      [](const auto&... field) { return (kIsCsvColumn<typename std::remove_cvref_t<decltype(field)>::Member> && ...); },
      T::Fields());
}

template <class T>
constexpr bool hasViewColumn() {
  return std::apply(
      [](const auto&... field) {
        return (std::is_same_v<typename std::remove_cvref_t<decltype(field)>::Member, CsvText> || ...);
      },
      T::Fields());
}

inline bool isKeyColumn(std::string_view name) { return name == "id" || name == "key"; }

}  // namespace csv_detail

template <class T>
std::optional<CsvBindFailure> BindCsvRecords(const CsvReaderByString& reader, CsvRecords<T>& out) {
  static_assert(engine::HasFields<T>, "a table record declares its columns with ENGINE_FIELDS");
  static_assert(csv_detail::allColumnTypes<T>(), "a table column is int, std::int64_t, double or std::string");
  constexpr std::size_t kFieldCount = std::tuple_size_v<decltype(T::Fields())>;
  // Static: a constexpr table in a function's frame is copied in at every call.
  static constexpr auto kBinders = csv_detail::makeColumnBinders<T>(std::make_index_sequence<kFieldCount>{});
  static constexpr auto kKeyWriters = csv_detail::makeKeyWriters<T>(std::make_index_sequence<kFieldCount>{});
  static constexpr auto kSlots = csv_detail::makeSlots<T>(std::make_index_sequence<kFieldCount>{});
  constexpr std::size_t kNoField = kFieldCount;

  const int rowCount = reader.RowCount();
  const int colCount = reader.ColCount();
  if (rowCount < 3) return std::nullopt;
  const auto recordCount = static_cast<std::size_t>(rowCount - 2);

  // Row 1: the field of each column, matched once for the whole table.
  std::vector<std::size_t> fieldOfColumn(static_cast<std::size_t>(colCount), kNoField);
  std::vector<int> keyColumns;
  // Most tables list their columns in the record's order: that field is tried first.
  const CsvReaderByString::RowCells header = reader.Row(1);
  for (int c = 1; c <= colCount; ++c) {
    const std::string_view name = static_cast<std::size_t>(c) <= header.size() ? header[c - 1] : std::string_view{};
    const auto matches = [&](std::size_t f) {
      if (kSlots[f].name != name) return false;
      fieldOfColumn[static_cast<std::size_t>(c - 1)] = f;
      if (csv_detail::isKeyColumn(name)) keyColumns.push_back(c);
      return true;
    };
    const auto expected = static_cast<std::size_t>(c - 1);
    if (expected < kFieldCount && matches(expected)) continue;
    for (std::size_t f = 0; f < kFieldCount; ++f)
      if (f != expected && matches(f)) break;
  }

  // Records with CsvText fields read their cells from text they keep, which
  // those fields then view: the source they were handed and a copy of the
  // rebuilt cells, else one copy of the reader's cells. No copy per cell.
  CsvReaderByString::Rows cells = reader.RowsFrom(3);
  if constexpr (csv_detail::hasViewColumn<T>()) {
    if (out.source && reader.Text().data() == out.source->data() && reader.Text().size() == out.source->size()) {
      out.text = std::make_unique_for_overwrite<char[]>(reader.RebuiltSize() + 1);
      reader.CopyRebuilt(out.text.get());
      cells = reader.RowsFrom(3, out.source->data(), out.text.get());
    } else {
      out.source.reset();
      out.text = std::make_unique_for_overwrite<char[]>(reader.CellTextSize());
      reader.CopyCellText(out.text.get());
      cells = reader.RowsFrom(3, out.text.get());
    }
  }
  const auto cellAt = [&](std::size_t record, int c) { return cells.Cell(record, static_cast<std::size_t>(c - 1)); };

  // Copies of one value-initialised record: the same records as resize()
  // makes, without zeroing each whole record before its own initialisers.
  const T blank{};
  out.records.assign(recordCount, blank);  // never grows again: the records stay where they are
  std::size_t failRecord = recordCount;    // the first failure so far, in the text's order
  int failColumn = 0;                      // 0: none so far
  std::string failMessage;

  // Columns in the record's own order, as most tables have them, are bound a
  // record at a time: each record and its row are reached once.
  bool inOrder = static_cast<std::size_t>(colCount) <= kFieldCount;
  for (int c = 1; c <= colCount && inOrder; ++c)
    inOrder = fieldOfColumn[static_cast<std::size_t>(c - 1)] == static_cast<std::size_t>(c - 1);
  if (inOrder) {
    std::size_t failed = 0;
    const std::size_t n = csv_detail::bindRows(out.records.data(), cells, static_cast<std::size_t>(colCount),
                                               recordCount, failed, std::make_index_sequence<kFieldCount>{});
    if (n < recordCount) {
      failRecord = n;
      failColumn = static_cast<int>(failed) + 1;
      failMessage = "\"" + std::string(cellAt(n, failColumn)) + "\" is not a " + std::string(kSlots[failed].kind);
    }
  }

  // Otherwise the cells are converted a column at a time (one converter over
  // a run of like cells), yet report what a walk in the text's order would:
  // the failure that comes first in the text. Once a column fails at a row,
  // the columns after it only matter in the rows above.
  for (int c = 1; c <= colCount && !inOrder; ++c) {
    const std::size_t f = fieldOfColumn[static_cast<std::size_t>(c - 1)];
    if (f == kNoField) {
      if (failRecord > 0) {
        failRecord = 0;
        failColumn = c;
        failMessage = "the record has no field of that name";
      }
      continue;
    }
    const std::size_t n = kBinders[f](out.records.data(), cells, static_cast<std::size_t>(c - 1), failRecord);
    if (n == failRecord) continue;
    failRecord = n;
    failColumn = c;
    failMessage = "\"" + std::string(cellAt(n, c)) + "\" is not a " + std::string(kSlots[f].kind);
  }

  // Keys in the text's order: a record is keyed when its key column is
  // reached, and a key repeated before the first failure is the failure.
  CsvKeyTexts& keyText = out.byId.Pending();
  out.byId.Reserve(recordCount * keyColumns.size());
  out.rows.reserve(recordCount * keyColumns.size());
  for (std::size_t n = 0; n < recordCount && n <= failRecord && !keyColumns.empty(); ++n) {
    const T& record = out.records[n];
    for (const int c : keyColumns) {
      if (n == failRecord && c >= failColumn) break;
      const std::size_t f = fieldOfColumn[static_cast<std::size_t>(c - 1)];
      const std::size_t keyBegin = keyText.size();
      kKeyWriters[f](record, keyText);
      if (!out.byId.Add(&record)) {
        failRecord = n;
        failColumn = c;
        failMessage =
            std::string(kSlots[f].name) + " \"" + std::string(keyText.From(keyBegin)) + "\" is already in the table";
        out.byId.DropPending();
        break;
      }
      out.rows.push_back(&record);
    }
  }
  if (keyColumns.empty()) out.records.clear();  // a record no column keys is left out
  if (failColumn == 0) return std::nullopt;
  const int r = static_cast<int>(failRecord) + 3;
  return CsvBindFailure{r, reader.RowLine(r), failColumn, std::string(reader.Item(1, failColumn)),
                        std::move(failMessage)};
}
