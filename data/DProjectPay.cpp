/*
 * Keeps a research project's level and bonuses in step with its level rows. SetLevel has AddData
 * sum the rows reached and then takes the last row's bonus on its own; the overloads for plain
 * rows convert them to pointers and share that code.
 */
#include "data/DProjectPay.h"

#include <algorithm>
#include <string>

#include "engine/Log.h"
#include "engine/NumberText.h"

namespace {

// The pointers refer into `rows` and are good only while that vector lives unchanged.
std::vector<const projectPay*> pointersTo(const std::vector<projectPay>& rows) {
  std::vector<const projectPay*> out;
  out.reserve(rows.size());
  for (const projectPay& row : rows) out.push_back(&row);
  return out;
}

// The bonus is summed in single precision, row by row, as the game always did.
float factorOf(const projectPay* row) {
  return row != nullptr ? static_cast<float>(row->increaseFactor) / 100.0f : 0.0f;
}

}  // namespace

void DProjectPay::SetData(int type, int level, float addValue, int payId, int nameIndex) {
  TypeIndex = type;
  Level = level;
  AddValue = addValue;
  payID = payId;
  NameIndex = nameIndex;
}

float DProjectPay::AddData(int level, const std::vector<const projectPay*>& rows) const {
  // Negative levels are raised to 0 before the cast, which would otherwise make them huge and
  // select every row.
  const std::size_t count = std::min(static_cast<std::size_t>(std::max(level, 0)), rows.size());
  float sum = 0.0f;
  for (std::size_t i = 0; i < count; ++i) sum += factorOf(rows[i]);
  return sum;
}

float DProjectPay::AddData(int level, const std::vector<projectPay>& rows) const {
  return AddData(level, pointersTo(rows));
}

void DProjectPay::SetLevel(int level, const std::vector<const projectPay*>& rows) {
  Level = level;
  AddValue = AddData(level, rows);
  // Level and AddValue are already set here: level 7 of 5 rows keeps Level 7 and the sum of all
  // five.
  if (level < 1 || static_cast<std::size_t>(level) > rows.size()) {
    engine::Log::Error("DProjectPay::SetLevel: no level row " + engine::NumberText::Int(level) + " of " +
                       engine::NumberText::Int(static_cast<std::int64_t>(rows.size())) + " for research type " +
                       engine::NumberText::Int(TypeIndex));
    return;
  }
  IncreaseFactor = factorOf(rows[static_cast<std::size_t>(level) - 1]);
}

void DProjectPay::SetLevel(int level, const std::vector<projectPay>& rows) { SetLevel(level, pointersTo(rows)); }
