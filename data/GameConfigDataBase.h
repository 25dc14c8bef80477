#pragma once
// The base of every configuration record class and, through static members,
// the registry of the loaded tables: table name -> id text -> record. A table
// is registered once its whole text has bound; it is never reloaded or
// removed, so its records stay at their addresses until the process ends (the
// test world's reset clears the registry) and are shared as const pointers.
//
// A record class is named like its table and publishes its columns:
//
//   class floor : public GameConfigDataBase {
//    public:
//     std::string id;
//     double unlockGold = 0;
//     int unlockLevel = 0;
//     std::string getFilePath() const override { return "floor"; }
//     ENGINE_FIELDS(floor, id, unlockGold, unlockLevel)
//   };
//
// Column types and cell conversion are those of CsvBinder.h.
//
// Loading is synchronous here: the load sequence fetches a table's text (or
// learns that it is missing) and hands it to LoadConfigTable. A table that is
// missing or fails logs one error naming it and is not registered. The caller
// then stops that table there: it counts the table as finished and hands its
// list on only when LoadConfigTable returned one, so the configuration load
// never completes and the loading screen stays up, with the log line saying
// why. Starting the load of a table that a lookup finds unregistered is also
// the load sequence's part.

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "data/CsvBinder.h"
#include "data/CsvReaderByString.h"
#include "engine/Log.h"

class GameConfigDataBase {
 public:
  GameConfigDataBase() = default;
  GameConfigDataBase(const GameConfigDataBase&) = default;
  GameConfigDataBase& operator=(const GameConfigDataBase&) = default;
  GameConfigDataBase(GameConfigDataBase&&) = default;
  GameConfigDataBase& operator=(GameConfigDataBase&&) = default;
  virtual ~GameConfigDataBase() = default;

  /// The table this record class is read from, which is its class name; the
  /// base has none.
  virtual std::string getFilePath() const;

  // loading

  /// Parses a table's whole text (row 1 column names, row 2 skipped, records
  /// from row 3) and registers its records under `tableName` (empty: the
  /// record class's table). `text` is nothing when the resource is missing.
  /// Returns the records in row order, or nullptr when the table is missing,
  /// already registered or fails, having logged one error:
  ///   "Table itemPro failed at line 7, column 3 (price): \"12a\" is not a number"
  /// A text handed over is kept by the records that view it; one lent is copied.
  template <class T>
  static const std::vector<const T*>* LoadConfigTable(std::string_view tableName, std::optional<std::string>&& text);
  template <class T>
  static const std::vector<const T*>* LoadConfigTable(std::string_view tableName,
                                                      const std::optional<std::string>& text) {
    return LoadConfigTable<T>(tableName, std::optional<std::string>(text));
  }

  // registry

  /// Whether a table of that name has been registered.
  static bool HasConfigTable(std::string_view tableName);

  /// The record registered under `key` (an id text; "7" for the int id 7) in
  /// `tableName` (empty: T's table). Throws std::runtime_error "no this config"
  /// when the table lacks the id, and a message naming the table when it is
  /// not registered or holds another record type. Never returns nullptr.
  template <class T>
  static const T* GetConfigData(std::string_view key, std::string_view tableName = {});

  /// Every record of a registered table in row order; nullptr, with an error
  /// logged, when it is not registered or holds another record type.
  template <class T>
  static const std::vector<const T*>* GetConfigRows(std::string_view tableName = {});

 private:
  struct TableBase {
    virtual ~TableBase() = default;
  };
  template <class T>
  struct Table : TableBase {
    CsvRecords<T> bound;
  };

  template <class T>
  static std::string tableNameOf(std::string_view tableName);

  using Registry = std::map<std::string, std::unique_ptr<TableBase>, std::less<>>;

  /// table name -> table; created empty on first use.
  static Registry& dataDic();
  static const TableBase* findTable(std::string_view tableName);
  static void addTable(std::string tableName, std::unique_ptr<TableBase> table);
  /// "Table <name> failed[ at line L[, column C[ (name)]]]: <message>"
  static void logFailure(std::string_view tableName, int line, int column, const std::string* columnName,
                         std::string_view message);
  static void logMissing(std::string_view tableName);

  static const bool resetHook_;  ///< the test world's reset drops every table
};

// ---------------------------------------------------------------------------
// implementation

template <class T>
std::string GameConfigDataBase::tableNameOf(std::string_view tableName) {
  if (!tableName.empty()) return std::string(tableName);
  // The game's row structs (ConfigTables.h) have no getFilePath: their loader always names the table.
  if constexpr (std::is_base_of_v<GameConfigDataBase, T>) {
    return T{}.getFilePath();
  } else {
    return {};
  }
}

template <class T>
const std::vector<const T*>* GameConfigDataBase::LoadConfigTable(std::string_view tableName,
                                                                 std::optional<std::string>&& text) {
  const std::string name = tableNameOf<T>(tableName);
  if (!text) {
    logMissing(name);
    return nullptr;
  }
  // Registered records are shared by pointer, so a table is never replaced.
  if (findTable(name) != nullptr) {
    logFailure(name, 0, 0, nullptr, "it is already loaded");
    return nullptr;
  }
  // Records whose texts view their table keep that text and are read from it
  // in place; the others need it only while they are read.
  auto table = std::make_unique<Table<T>>();
  std::string_view source = *text;
  if constexpr (csv_detail::hasViewColumn<T>()) {
    table->bound.source = std::make_unique<std::string>(std::move(*text));
    source = *table->bound.source;
  }
  std::optional<CsvReaderByString> reader;
  try {
    reader.emplace(source);
  } catch (const CsvReaderError& error) {
    logFailure(name, error.line(), error.column(), nullptr, error.what());
    return nullptr;
  }
  if (const auto failure = BindCsvRecords(*reader, table->bound)) {
    logFailure(name, failure->line, failure->column, &failure->columnName, failure->message);
    return nullptr;
  }
  const std::vector<const T*>* rows = &table->bound.rows;
  addTable(name, std::move(table));
  return rows;
}

template <class T>
const T* GameConfigDataBase::GetConfigData(std::string_view key, std::string_view tableName) {
  const std::string name = tableNameOf<T>(tableName);
  const TableBase* table = findTable(name);
  if (table == nullptr) throw std::runtime_error("table " + name + " is not loaded");
  const auto* typed = dynamic_cast<const Table<T>*>(table);
  if (typed == nullptr) throw std::runtime_error("table " + name + " holds records of another type");
  const T* record = typed->bound.byId.Find(key);
  if (record == nullptr) throw std::runtime_error("no this config");
  return record;
}

template <class T>
const std::vector<const T*>* GameConfigDataBase::GetConfigRows(std::string_view tableName) {
  const std::string name = tableNameOf<T>(tableName);
  const TableBase* table = findTable(name);
  if (table == nullptr) {
    engine::Log::Error("GetConfigRows: table " + name + " is not loaded");
    return nullptr;
  }
  const auto* typed = dynamic_cast<const Table<T>*>(table);
  if (typed == nullptr) {
    engine::Log::Error("GetConfigRows: table " + name + " holds records of another type");
    return nullptr;
  }
  return &typed->bound.rows;
}
