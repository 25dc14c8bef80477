#pragma once
// The event bus. Handlers register under a text key (the constants of
// GameEventConst, UIEventConst and GameDataConst, which also document each
// key's payload); Emit calls every handler of the key at once, in the order of
// registration, with the key and one payload (an empty std::any for none).
// Read payloads through the checked helpers of EventPayload.h.
//
// Handlers are methods of an owner, AddListener(key, this, &T::Method), with
// the identity (owner, method's class, method): RemoveListener with the same
// three removes the last equal registration. An owner that is a scene object
// or component is held as a handle: once it is destroyed its handlers are
// dropped, never called. Plain owners (Singleton<T> instances) never die.
// A lambda handler is added only with a returned token, optionally bound to an
// owner whose destruction drops it.
//
// Emit runs over a copy of the key's list: a handler added during it runs from
// the next emit on, one removed during it still runs. A nested emit runs
// completely first. A throwing handler stops that dispatch and the exception
// reaches the emitter. A text literal payload is passed on as std::string.
// Main thread only; the bus takes no lock. Adding and removing a handler
// costs the same however many a key holds: each key indexes its handlers by
// identity in one open-addressed array, and a removed one leaves an empty
// slot, swept once they pile up. A key whose last handler goes keeps its room
// for the next wave of handlers.

#include <any>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/IdMap.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "shell/SceneSingleton.h"

/// A bus handler: the key it was raised with and the payload.
using EventHandler = std::function<void(const std::string& event_name, const std::any& udata)>;
/// Names a lambda handler for RemoveListener; 0 names none.
using ListenerToken = std::uint64_t;

class EventMgr : public SceneSingleton<EventMgr> {
 public:
  using event_handler = EventHandler;
  template <class C>
  using Method = void (C::*)(const std::string& event_name, const std::any& udata);

  // method handlers
  template <class Owner, class C>
  requires std::is_base_of_v<C, Owner>
  void AddListener(std::string_view key, Owner* owner, Method<C> method);
  /// Removes the last registration equal to (owner, method) under `key`; none equal: nothing.
  template <class Owner, class C>
  requires std::is_base_of_v<C, Owner>
  void RemoveListener(std::string_view key, Owner* owner, Method<C> method);

  // lambda handlers
  /// `owner` (optional) ends the handler with it. Returns 0 (and logs) for an empty handler.
  ListenerToken AddListener(std::string_view key, EventHandler handler, engine::Ref<engine::Object> owner = {});
  void RemoveListener(ListenerToken token);

  // raising
  void Emit(std::string_view key, std::any payload = {});

  /// Nothing to do; the launcher calls it once.
  void init() {}

  /// Handlers registered under `key` (those of destroyed owners count until dropped).
  std::size_t ListenerCount(std::string_view key) const;

 private:
  /// A handler's identity: equal for (owner, method's class, method), or for one token.
  struct Identity {
    const void* kind = nullptr;  ///< one tag per method's class; the lambda tag for tokens
    std::uintptr_t owner = 0;    ///< the owner's instance id, its address for a plain owner, or the token
    bool byId = false;
    std::array<unsigned char, 2 * sizeof(void*)> method{};
    friend bool operator==(const Identity& a, const Identity& b) {
      if (a.kind != b.kind || a.owner != b.owner || a.byId != b.byId) return false;
      std::uint64_t x[2];
      std::uint64_t y[2];
      static_assert(sizeof x == sizeof a.method);
      std::memcpy(x, a.method.data(), sizeof x);
      std::memcpy(y, b.method.data(), sizeof y);
      return x[0] == y[0] && x[1] == y[1];
    }
    std::size_t hash() const noexcept;
  };
  /// The latest filled slot of each identity: open addressing over one array,
  /// at most half full, so adding a handler allocates nothing of its own.
  class LatestIndex {
   public:
    /// The slot kept for `id`, or nullptr; valid until the next change of the index.
    std::size_t* Find(const Identity& id);
    /// The entry of `id`, made holding `slot` when there was none (then second is true).
    std::pair<std::size_t*, bool> TryEmplace(const Identity& id, std::size_t slot);
    /// Drops the entry of `id`, if any.
    void Erase(const Identity& id);
    /// Empties the index and sizes it for `expected` entries.
    void Reset(std::size_t expected);

   private:
    struct Entry {
      Identity id;  ///< kind nullptr: a free entry
      std::size_t slot = 0;
    };
    std::size_t home(const Identity& id) const { return id.hash() & mask_; }
    void grow();

    std::vector<Entry> entries_;
    std::size_t mask_ = 0;
    std::size_t count_ = 0;
  };
  class Listener {
   public:
    virtual ~Listener() = default;
    virtual bool Alive() const = 0;
    virtual void Call(const std::string& key, const std::any& udata) const = 0;
    virtual Identity identity() const = 0;
  };
  template <class C>
  class MemberListener;
  class LambdaListener;
  /// One key's handlers in registration order; a removed one leaves an empty slot.
  struct List {
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::vector<std::shared_ptr<const Listener>> slots;
    std::vector<std::size_t> earlierEqual;  ///< per slot: the previous filled slot of the same identity, or kNone
    LatestIndex lastEqual;                  ///< the latest filled slot of each identity
    std::size_t live = 0;                   ///< filled slots
    std::size_t sweepAt = 16;  ///< an addition sweeps at this many slots: twice the count after the last sweep
  };

  template <class Owner, class C>
  static std::shared_ptr<const Listener> MakeListener(Owner* owner, Method<C> method);
  template <class C>
  static Identity MemberIdentity(const C* target, engine::InstanceId ownerId, Method<C> method);
  template <class Owner, class C>
  static engine::InstanceId OwnerId(Owner* owner);
  static Identity LambdaIdentity(ListenerToken token);
  void Add(std::string_view key, std::shared_ptr<const Listener> listener);
  void RemoveLastEqual(std::string_view key, const Identity& identity);
  void Drop(std::string_view key, const Listener* listener);
  /// Empties the slot; the key goes once it holds no handler.
  void Vacate(std::map<std::string, List, std::less<>>::iterator key, std::size_t slot);
  /// Drops empty slots and handlers of destroyed owners, and renumbers the index.
  void Sweep(List& list);

  std::map<std::string, List, std::less<>> dic;                  ///< every key that has had a handler
  engine::detail::IdMap<ListenerToken, std::string> tokenKeys_;  ///< the key of each token's handler
  ListenerToken nextToken_ = 1;
};

template <class C>
class EventMgr::MemberListener final : public EventMgr::Listener {
 public:
  /// `handle` is empty for a plain owner, which never dies.
  MemberListener(C* target, engine::Ref<engine::Object> handle, Method<C> method)
      : target_(target), handle_(handle), method_(method) {}

  bool Alive() const override { return handle_.id() == 0 || handle_.Get() != nullptr; }
  void Call(const std::string& key, const std::any& udata) const override { (target_->*method_)(key, udata); }
  Identity identity() const override { return MemberIdentity(target_, handle_.id(), method_); }

 private:
  C* target_;
  engine::Ref<engine::Object> handle_;
  Method<C> method_;
};

template <class C>
EventMgr::Identity EventMgr::MemberIdentity(const C* target, engine::InstanceId ownerId, Method<C> method) {
  static_assert(sizeof(Method<C>) <= sizeof(Identity::method));
  static const char kKind = 0;  // one address per method's class
  Identity id;
  id.kind = &kKind;
  id.byId = ownerId != 0;
  id.owner = id.byId ? static_cast<std::uintptr_t>(ownerId) : reinterpret_cast<std::uintptr_t>(target);
  std::memcpy(id.method.data(), &method, sizeof(method));
  return id;
}

template <class Owner, class C>
engine::InstanceId EventMgr::OwnerId(Owner* owner) {
  if constexpr (std::is_base_of_v<engine::Object, Owner>) {
    return static_cast<const engine::Object*>(owner)->GetInstanceID();
  } else {
    return 0;
  }
}

template <class Owner, class C>
std::shared_ptr<const EventMgr::Listener> EventMgr::MakeListener(Owner* owner, Method<C> method) {
  engine::Ref<engine::Object> handle;
  if constexpr (std::is_base_of_v<engine::Object, Owner>) handle = engine::Ref<engine::Object>(owner);
  return std::make_shared<MemberListener<C>>(static_cast<C*>(owner), handle, method);
}

template <class Owner, class C>
requires std::is_base_of_v<C, Owner>
void EventMgr::AddListener(std::string_view key, Owner* owner, Method<C> method) {
  if (owner == nullptr || method == nullptr) {
    engine::Log::Error("EventMgr::AddListener: no owner or method for \"" + std::string(key) + "\"");
    return;
  }
  Add(key, MakeListener(owner, method));
}

template <class Owner, class C>
requires std::is_base_of_v<C, Owner>
void EventMgr::RemoveListener(std::string_view key, Owner* owner, Method<C> method) {
  if (owner == nullptr || method == nullptr) return;
  RemoveLastEqual(key, MemberIdentity<C>(static_cast<C*>(owner), OwnerId<Owner, C>(owner), method));
}
