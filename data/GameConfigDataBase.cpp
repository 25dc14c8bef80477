/*
 * Keeps the loaded configuration tables in one registry, found by name, and words the errors for
 * tables that are missing or fail to load. The templates in the header do the parsing and call in
 * here to look up, register or log.
 */
#include "data/GameConfigDataBase.h"

#include "engine/Engine.h"
#include "engine/NumberText.h"

std::string GameConfigDataBase::getFilePath() const { return {}; }

bool GameConfigDataBase::HasConfigTable(std::string_view tableName) { return findTable(tableName) != nullptr; }

GameConfigDataBase::Registry& GameConfigDataBase::dataDic() {
  // Built on first call, so it is ready even for code running during static initialisation.
  static Registry registry;
  return registry;
}

const GameConfigDataBase::TableBase* GameConfigDataBase::findTable(std::string_view tableName) {
  const auto it = dataDic().find(tableName);
  return it == dataDic().end() ? nullptr : it->second.get();
}

void GameConfigDataBase::addTable(std::string tableName, std::unique_ptr<TableBase> table) {
  // An existing name would keep its old table; LoadConfigTable checks for that beforehand.
  dataDic().emplace(std::move(tableName), std::move(table));
}

void GameConfigDataBase::logFailure(std::string_view tableName, int line, int column, const std::string* columnName,
                                    std::string_view message) {
  std::string text = "Table ";
  text.append(tableName);
  text.append(" failed");
  if (line > 0) {
    text.append(" at line ").append(engine::NumberText::Int(line));
    if (column > 0) {
      text.append(", column ").append(engine::NumberText::Int(column));
      if (columnName != nullptr) text.append(" (").append(*columnName).append(")");
    }
  }
  text.append(": ").append(message);
  engine::Log::Error(text);
}

void GameConfigDataBase::logMissing(std::string_view tableName) {
  std::string text = "Table ";
  text.append(tableName);
  text.append(" is missing: the configuration load cannot finish");
  engine::Log::Error(text);
}

// Clearing destroys the records, so pointers to them end here.
const bool GameConfigDataBase::resetHook_ =
    engine::Engine::AddHook(engine::FramePhase::Reset, 0, "GameConfigDataBase", [] { dataDic().clear(); });
