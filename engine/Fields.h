#pragma once
// One field list per record type, in declaration order. The CSV binder, the
// JSON reader, the JSON writer and the template binder all walk this list, so
// a record names its fields once:
//
//   struct DQuest {
//     int id = 0;
//     int state = 0;
//     ENGINE_FIELDS(DQuest, id, state)
//   };
//
// A derived record lists its base's fields first with ENGINE_FIELDS_BASE.

#include <string_view>
#include <tuple>
#include <type_traits>

namespace engine {

template <class C, class M>
struct Field {
  std::string_view name;
  M C::*member;
  using Member = M;
};

template <class C, class M>
constexpr Field<C, M> MakeField(std::string_view name, M C::*member) {
  return {name, member};
}

template <class T>
concept HasFields = requires {
  T::Fields();
};

/// Calls f(name, member&) for each field of `record`, in declaration order.
template <class T, class F>
requires HasFields<std::remove_const_t<T>>
void ForEachField(T& record, F&& f) {
  std::apply([&](const auto&... field) { (f(field.name, record.*(field.member)), ...); },
             std::remove_const_t<T>::Fields());
}

}  // namespace engine

// A FOR_EACH over up to 256 arguments (C++20 __VA_OPT__ recursion).
#define ENGINE_PARENS ()
#define ENGINE_EXPAND(...) ENGINE_EXPAND4(ENGINE_EXPAND4(ENGINE_EXPAND4(ENGINE_EXPAND4(__VA_ARGS__))))
#define ENGINE_EXPAND4(...) ENGINE_EXPAND3(ENGINE_EXPAND3(ENGINE_EXPAND3(ENGINE_EXPAND3(__VA_ARGS__))))
#define ENGINE_EXPAND3(...) ENGINE_EXPAND2(ENGINE_EXPAND2(ENGINE_EXPAND2(ENGINE_EXPAND2(__VA_ARGS__))))
#define ENGINE_EXPAND2(...) ENGINE_EXPAND1(ENGINE_EXPAND1(ENGINE_EXPAND1(ENGINE_EXPAND1(__VA_ARGS__))))
#define ENGINE_EXPAND1(...) __VA_ARGS__
#define ENGINE_FOR_EACH(macro, ...) __VA_OPT__(ENGINE_EXPAND(ENGINE_FOR_EACH_HELPER(macro, __VA_ARGS__)))
#define ENGINE_FOR_EACH_HELPER(macro, a1, ...) \
  macro(a1) __VA_OPT__(ENGINE_FOR_EACH_AGAIN ENGINE_PARENS(macro, __VA_ARGS__))
#define ENGINE_FOR_EACH_AGAIN() ENGINE_FOR_EACH_HELPER

#define ENGINE_FIELD_ENTRY(m) , std::make_tuple(::engine::MakeField(#m, &EngineFieldsSelf::m))

/// Declares the field list of a record, inside its class body.
#define ENGINE_FIELDS(Type, ...)                                                             \
  using EngineFieldsSelf = Type;                                                             \
  static constexpr auto Fields() {                                                           \
    return std::tuple_cat(std::tuple<> {} ENGINE_FOR_EACH(ENGINE_FIELD_ENTRY, __VA_ARGS__)); \
  }

/// Declares the field list of a derived record: the base's fields come first.
#define ENGINE_FIELDS_BASE(Type, Base, ...)                                                 \
  using EngineFieldsSelf = Type;                                                            \
  static constexpr auto Fields() {                                                          \
    return std::tuple_cat(Base::Fields() ENGINE_FOR_EACH(ENGINE_FIELD_ENTRY, __VA_ARGS__)); \
  }
