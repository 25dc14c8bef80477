/*
 * Checks the shell's reference-counted value wrappers by sending one sample per wrapper through a
 * shared template helper, which prints the wrapper's name because its checks sit on the same lines
 * for each type.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <typeindex>
#include <vector>

#include "shell/VarBool.h"
#include "shell/VarByte.h"
#include "shell/VarBytes.h"
#include "shell/VarFloat.h"
#include "shell/VarGameObject.h"
#include "shell/VarInt.h"
#include "shell/VarLong.h"
#include "shell/VarString.h"
#include "shell/VarTransform.h"

namespace {

using namespace Zel;

// Alloc hands out a value counted once; the plain form holds the type's default.
template <class Var, class X>
void ExpectAllocs(X value, const char* name) {
  const auto plain = Var::Alloc();
  const auto given = Var::Alloc(value);
  EXPECT_EQ(plain->ReferenceCount(), 1) << name;
  EXPECT_EQ(given->ReferenceCount(), 1) << name;
  EXPECT_TRUE(static_cast<X>(*plain) == X{}) << name << ": Alloc() must hold the default";
  EXPECT_TRUE(static_cast<X>(*given) == value) << name;
  EXPECT_EQ(given->Type(), std::type_index(typeid(X))) << name;
}

TEST(VariableTest, TypedValuesAllocCountedOnce) {
  ExpectAllocs<VarBool>(true, "VarBool");
  // X is deduced from the argument, so a plain 200 would make it int and the Type() check would
  // compare against int.
  ExpectAllocs<VarByte>(std::uint8_t{200}, "VarByte");
  ExpectAllocs<VarBytes>(std::vector<std::uint8_t>{1, 2, 3}, "VarBytes");
  ExpectAllocs<VarFloat>(2.5f, "VarFloat");
  ExpectAllocs<VarGameObject>(engine::Ref<engine::GameObject>{}, "VarGameObject");
  ExpectAllocs<VarInt>(-7, "VarInt");
  // Two to the 40th does not fit in 32 bits, so a narrowed value would fail; the operand must be
  // 64-bit before the shift.
  ExpectAllocs<VarLong>(std::int64_t{1} << 40, "VarLong");
  ExpectAllocs<VarString>(std::string("text"), "VarString");
  ExpectAllocs<VarTransform>(engine::Ref<engine::Transform>{}, "VarTransform");

  const auto shared = VarInt::Alloc(3);
  shared->Retain();
  EXPECT_EQ(shared->ReferenceCount(), 2);
}

}  // namespace
