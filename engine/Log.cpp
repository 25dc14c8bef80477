/*
 * Prints a message to stderr while echo is on and, on the main thread, passes it to the registered
 * receivers. The one-line entry points all end in Write, which shares one process-wide state with
 * the calls that add, drop or configure. Nothing here takes a lock, so the receiver list relies on
 * being changed from the main thread only.
 */
#include "engine/Log.h"

#include <cstdio>
#include <thread>
#include <vector>

namespace engine {
namespace {

struct Receiver {
  int token;
  LogReceiver fn;
  // Needed beside `owner`: only when this is true does a failed lookup of the id mean the receiver
  // is dead.
  bool owned;
  InstanceId owner;
};

struct LogState {
  std::vector<Receiver> receivers;
  int nextToken = 1;
  bool echo = true;
  std::thread::id mainThread = std::this_thread::get_id();
  int depth = 0;  // a receiver that logs must not recurse without end
};

LogState& state() {
  static LogState s;
  return s;
}

}  // namespace

const char* LogTypeName(LogType type) {
  switch (type) {
    case LogType::Log:
      return "Log";
    case LogType::Warning:
      return "Warning";
    case LogType::Error:
      return "Error";
    case LogType::Assert:
      return "Assert";
    case LogType::Exception:
      return "Exception";
  }
  return "Log";
}

void Log::Info(std::string_view text) { Write(LogType::Log, text); }
void Log::Warning(std::string_view text) { Write(LogType::Warning, text); }
void Log::Error(std::string_view text) { Write(LogType::Error, text); }
void Log::Assertion(std::string_view text) { Write(LogType::Assert, text); }
void Log::Exception(std::string_view text, std::string_view stackTrace) { Write(LogType::Exception, text, stackTrace); }

void Log::Write(LogType type, std::string_view text, std::string_view stackTrace) {
  auto& s = state();
  if (s.echo) {
    std::fprintf(stderr, "[%s] %.*s\n", LogTypeName(type), static_cast<int>(text.size()), text.data());
  }
  // Deliveries nest at most five deep: depths 0 to 4 pass, and a sixth nested message goes no
  // further than the echo.
  if (std::this_thread::get_id() != s.mainThread || s.depth > 4) return;
  const std::string message(text);
  const std::string stack(stackTrace);
  ++s.depth;
  // Over a copy: a receiver may add or remove receivers.
  const auto receivers = s.receivers;
  for (const auto& r : receivers) {
    // Looked up just before each call, since an earlier receiver may have destroyed this owner.
    if (r.owned && Object::FindById(r.owner) == nullptr) continue;
    r.fn(message, stack, type);
  }
  --s.depth;
  std::erase_if(s.receivers, [](const Receiver& r) { return r.owned && Object::FindById(r.owner) == nullptr; });
}

int Log::AddReceiver(LogReceiver receiver, Ref<Object> owner) {
  auto& s = state();
  // Reset leaves this counter running, so a stale token cannot remove a later receiver.
  const int token = s.nextToken++;
  s.receivers.push_back({token, std::move(receiver), owner.id() != 0, owner.id()});
  return token;
}

void Log::RemoveReceiver(int token) {
  std::erase_if(state().receivers, [token](const Receiver& r) { return r.token == token; });
}

void Log::SetEcho(bool echo) { state().echo = echo; }
void Log::BindMainThread() { state().mainThread = std::this_thread::get_id(); }
void Log::Reset() { state().receivers.clear(); }

}  // namespace engine
