#include "shell/EventMgr.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace {

const char kLambdaKind = 0;

// An emptied slot is swept once the empty ones outnumber the filled by this much.
constexpr std::size_t kSweepSlack = 8;

}  // namespace

class EventMgr::LambdaListener final : public EventMgr::Listener {
 public:
  LambdaListener(ListenerToken token, EventHandler handler, engine::Ref<engine::Object> owner)
      : token_(token), handler_(std::move(handler)), owner_(owner) {}

  bool Alive() const override { return owner_.id() == 0 || owner_.Get() != nullptr; }
  void Call(const std::string& key, const std::any& udata) const override { handler_(key, udata); }
  Identity identity() const override { return LambdaIdentity(token_); }

 private:
  ListenerToken token_;
  EventHandler handler_;
  engine::Ref<engine::Object> owner_;  ///< empty id: no owner
};

std::size_t EventMgr::IdentityHash::operator()(const Identity& id) const noexcept {
  std::size_t h = std::hash<const void*>{}(id.kind);
  auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
  mix(std::hash<std::uintptr_t>{}(id.owner));
  mix(id.byId ? 1u : 0u);
  std::uint64_t words[sizeof(id.method) / sizeof(std::uint64_t)];
  std::memcpy(words, id.method.data(), sizeof(words));
  for (std::uint64_t w : words) mix(std::hash<std::uint64_t>{}(w));
  return h;
}

EventMgr::Identity EventMgr::LambdaIdentity(ListenerToken token) {
  Identity id;
  id.kind = &kLambdaKind;
  id.owner = static_cast<std::uintptr_t>(token);
  return id;
}

void EventMgr::Add(std::string_view key, std::shared_ptr<const Listener> listener) {
  auto it = dic.find(key);
  if (it == dic.end()) it = dic.emplace(std::string(key), List{}).first;
  List& list = it->second;
  // Handlers of destroyed owners go in the sweeps too, so a key that is never raised does not pile them up.
  if (list.slots.size() >= list.sweepAt) Sweep(list);
  const std::size_t slot = list.slots.size();
  auto [last, first] = list.lastEqual.try_emplace(listener->identity(), slot);
  list.earlierEqual.push_back(first ? List::kNone : last->second);
  last->second = slot;
  list.slots.push_back(std::move(listener));
  ++list.live;
}

void EventMgr::Sweep(List& list) {
  // Nothing to drop (the common case while a key fills up): keep the index as it is.
  const bool anyGone = list.live != list.slots.size() ||
                       std::any_of(list.slots.begin(), list.slots.end(), [](const auto& l) { return !l->Alive(); });
  if (!anyGone) {
    list.sweepAt = std::max<std::size_t>(16, 2 * list.slots.size());
    return;
  }
  std::vector<std::shared_ptr<const Listener>> kept;
  kept.reserve(list.live);
  for (auto& l : list.slots) {
    if (l == nullptr) continue;
    if (!l->Alive()) {
      if (l->identity().kind == &kLambdaKind) tokenKeys_.erase(static_cast<ListenerToken>(l->identity().owner));
      continue;
    }
    kept.push_back(std::move(l));
  }
  list.slots = std::move(kept);
  list.live = list.slots.size();
  list.sweepAt = std::max<std::size_t>(16, 2 * list.slots.size());
  list.lastEqual.clear();
  list.earlierEqual.assign(list.slots.size(), List::kNone);
  for (std::size_t i = 0; i < list.slots.size(); ++i) {
    auto [last, first] = list.lastEqual.try_emplace(list.slots[i]->identity(), i);
    if (!first) list.earlierEqual[i] = std::exchange(last->second, i);
  }
}

void EventMgr::Vacate(std::map<std::string, List, std::less<>>::iterator key, std::size_t slot) {
  List& list = key->second;
  list.slots[slot].reset();
  if (--list.live == 0) {
    dic.erase(key);
    return;
  }
  if (list.slots.size() > 2 * list.live + kSweepSlack) Sweep(list);
  if (list.live == 0) dic.erase(key);  // the sweep may have dropped the last ones
}

void EventMgr::RemoveLastEqual(std::string_view key, const Identity& identity) {
  auto it = dic.find(key);
  if (it == dic.end()) return;
  List& list = it->second;
  auto last = list.lastEqual.find(identity);
  if (last == list.lastEqual.end()) return;
  const std::size_t slot = last->second;
  if (list.earlierEqual[slot] == List::kNone) {
    list.lastEqual.erase(last);
  } else {
    last->second = list.earlierEqual[slot];
  }
  Vacate(it, slot);
}

void EventMgr::Drop(std::string_view key, const Listener* listener) {
  auto it = dic.find(key);
  if (it == dic.end()) return;
  List& list = it->second;
  const Identity identity = listener->identity();
  auto last = list.lastEqual.find(identity);
  if (last == list.lastEqual.end()) return;
  // Along the chain of equal registrations (one, nearly always) to this very handler.
  std::size_t* link = &last->second;
  while (*link != List::kNone && list.slots[*link].get() != listener) link = &list.earlierEqual[*link];
  if (*link == List::kNone) return;
  const std::size_t slot = *link;
  *link = list.earlierEqual[slot];
  if (last->second == List::kNone) list.lastEqual.erase(last);
  if (identity.kind == &kLambdaKind) tokenKeys_.erase(static_cast<ListenerToken>(identity.owner));
  Vacate(it, slot);
}

ListenerToken EventMgr::AddListener(std::string_view key, EventHandler handler, engine::Ref<engine::Object> owner) {
  if (!handler) {
    engine::Log::Error("EventMgr::AddListener: an empty handler for \"" + std::string(key) + "\"");
    return 0;
  }
  const ListenerToken token = nextToken_++;
  tokenKeys_.emplace(token, std::string(key));
  Add(key, std::make_shared<LambdaListener>(token, std::move(handler), owner));
  return token;
}

void EventMgr::RemoveListener(ListenerToken token) {
  if (token == 0) return;
  auto it = tokenKeys_.find(token);
  if (it == tokenKeys_.end()) return;
  const std::string key = std::move(it->second);
  tokenKeys_.erase(it);
  RemoveLastEqual(key, LambdaIdentity(token));
}

void EventMgr::Emit(std::string_view key, std::any payload) {
  auto it = dic.find(key);
  if (it == dic.end()) return;
  // Over a copy: handlers may add or remove handlers of this key, or erase the key.
  std::vector<std::shared_ptr<const Listener>> listeners;
  listeners.reserve(it->second.live);
  for (const auto& l : it->second.slots)
    if (l != nullptr) listeners.push_back(l);
  const std::string keyText(key);
  if (const auto* literal = std::any_cast<const char*>(&payload))
    payload = std::string(*literal != nullptr ? *literal : "");
  for (const auto& listener : listeners) {
    if (!listener->Alive()) {
      Drop(keyText, listener.get());
      continue;
    }
    listener->Call(keyText, payload);
  }
}

std::size_t EventMgr::ListenerCount(std::string_view key) const {
  auto it = dic.find(key);
  return it == dic.end() ? 0 : it->second.live;
}
