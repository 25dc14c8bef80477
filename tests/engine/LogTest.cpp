/*
 * Checks that log receivers are called with a message's text and type before the logging call
 * returns, and that removing one by its token, or destroying the object that owns it, ends its
 * calls.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "support/TestWorld.h"

using namespace engine;

using LogTest = TestWorld;

TEST_F(LogTest, ReceiversGetTypeAndTextOnTheMainThreadOnly) {
  struct Seen {
    std::string text;
    LogType type;
  };
  std::vector<Seen> seen;
  auto& owner = CreateObject("console");
  Log::AddReceiver(
      [&](const std::string& text, const std::string&, LogType type) {
        seen.push_back({text, type});
      },
      Ref<Object>(&owner));
  Log::Info("plain");
  Log::Warning("careful");
  // Joined before the count is read, so a call from the worker could not arrive late and go
  // unnoticed.
  std::thread([] { Log::Warning("from a worker"); }).join();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].type, LogType::Log);
  EXPECT_EQ(seen[1].text, "careful");

  Destroy(owner);
  Step(1);
  Log::Info("after");
  EXPECT_EQ(seen.size(), 2u) << "a receiver owned by a destroyed object is dropped";
}

TEST_F(LogTest, RemovedReceiverGetsNothing) {
  int n = 0;
  const int token = Log::AddReceiver([&](const std::string&, const std::string&, LogType) { ++n; });
  Log::Info("one");
  Log::RemoveReceiver(token);
  Log::Info("two");
  EXPECT_EQ(n, 1);
}
