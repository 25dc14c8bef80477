/*
 * Parses configuration text without exceptions and hands over a record only once it is fully
 * built.
 */
#include "online/InsertAdInfo.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "engine/Json.h"

bool InsertAdInfo::Read(std::string_view text, InsertAdInfo& out, std::string* error) {
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (json.is_discarded() || !json.is_object()) {
    if (error != nullptr) *error = json.is_discarded() ? "not JSON" : "not a JSON object";
    return false;
  }
  InsertAdInfo record;
  engine::FromJson(json, record);
  const auto items = json.find("insertAdInfoItems");
  // An empty array still counts as a list; a missing member, null or an object does not.
  record.hasTierList = items != json.end() && items->is_array();
  out = std::move(record);
  return true;
}
