// The id-keyed map behind handles and the scheduler's indexes, against a
// plain map: pages that empty and fill again, a directory that grows and
// closes up after erases, values that keep their address.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/IdMap.h"

using engine::detail::IdMap;

namespace {

/// Every entry of `map` is in `expected` with the same value, and the other way round.
void ExpectSame(IdMap<std::int64_t, std::string>& map, const std::map<std::int64_t, std::string>& expected) {
  ASSERT_EQ(map.size(), expected.size());
  std::size_t visited = 0;
  map.ForEach([&](std::int64_t id, const std::string& value) {
    ++visited;
    const auto it = expected.find(id);
    ASSERT_NE(it, expected.end()) << "id " << id;
    EXPECT_EQ(value, it->second) << "id " << id;
  });
  EXPECT_EQ(visited, expected.size());
  for (const auto& [id, value] : expected) {
    const std::string* found = map.Find(id);
    ASSERT_NE(found, nullptr) << "id " << id;
    EXPECT_EQ(*found, value);
  }
}

}  // namespace

TEST(IdMap, AgreesWithAPlainMapThroughGrowthAndScatteredErases) {
  IdMap<std::int64_t, std::string> map;
  std::map<std::int64_t, std::string> expected;
  std::uint64_t seed = 12345;
  const auto next = [&seed] {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    return seed >> 33;
  };
  std::int64_t nextId = 1;
  for (int round = 0; round < 6; ++round) {
    // A burst of new ids, as objects made together get them...
    for (int i = 0; i < 3000; ++i) {
      const std::int64_t id = nextId++;
      map[id] = "v" + std::to_string(id);
      expected[id] = "v" + std::to_string(id);
    }
    // ...then most of the older ones go, whole pages and single ids alike.
    for (auto it = expected.begin(); it != expected.end();) {
      if (next() % 4 != 0) {
        EXPECT_TRUE(map.Erase(it->first));
        it = expected.erase(it);
      } else {
        ++it;
      }
    }
    ExpectSame(map, expected);
  }
  EXPECT_FALSE(map.Erase(nextId)) << "an id never added";
  EXPECT_EQ(map.Find(nextId), nullptr);
  EXPECT_EQ(map.Find(0), nullptr);

  // A value stays where it is while others come and go around it.
  const std::int64_t kept = expected.begin()->first;
  const std::string* address = map.Find(kept);
  for (int i = 0; i < 5000; ++i) map[nextId++] = "more";
  for (std::int64_t id = nextId - 5000; id < nextId; ++id) map.Erase(id);
  EXPECT_EQ(map.Find(kept), address);

  // Moved from: empty and usable.
  IdMap<std::int64_t, std::string> moved = std::move(map);
  EXPECT_EQ(moved.size(), expected.size());
  EXPECT_TRUE(map.empty());  // NOLINT(bugprone-use-after-move): the move leaves it empty
  EXPECT_EQ(map.Find(kept), nullptr);
  map[7] = "seven";
  EXPECT_EQ(*map.Find(7), "seven");
}

TEST(IdMap, AnErasedValueIsReleasedAtOnce) {
  IdMap<int, std::shared_ptr<int>> map;
  auto value = std::make_shared<int>(1);
  map[5] = value;
  map[6] = std::make_shared<int>(2);  // keeps the page alive
  EXPECT_EQ(value.use_count(), 2);
  map.Erase(5);
  EXPECT_EQ(value.use_count(), 1);
  EXPECT_EQ(map.Find(5), nullptr);
  map[5];  // made again: value-initialised, not the old value
  ASSERT_NE(map.Find(5), nullptr);
  EXPECT_EQ(*map.Find(5), nullptr);
}
