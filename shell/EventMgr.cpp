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

std::size_t EventMgr::Identity::hash() const noexcept {
  // Multiplied and folded, so the low bits the index reads depend on every field.
  constexpr std::uint64_t kMul = 0x9E3779B97F4A7C15ULL;
  std::uint64_t h = reinterpret_cast<std::uintptr_t>(kind) * kMul;
  const auto mix = [&h](std::uint64_t v) {
    h = (h ^ v) * kMul;
    h ^= h >> 29;
  };
  mix(static_cast<std::uint64_t>(owner) * 2 + (byId ? 1 : 0));
  std::uint64_t words[sizeof(method) / sizeof(std::uint64_t)];
  std::memcpy(words, method.data(), sizeof(words));
  for (std::uint64_t w : words) mix(w);
  h ^= h >> 32;
  return static_cast<std::size_t>(h);
}

std::size_t* EventMgr::LatestIndex::Find(const Identity& id) {
  if (count_ == 0) return nullptr;
  for (std::size_t i = home(id);; i = (i + 1) & mask_) {
    Entry& e = entries_[i];
    if (e.id.kind == nullptr) return nullptr;
    if (e.id == id) return &e.slot;
  }
}

std::pair<std::size_t*, bool> EventMgr::LatestIndex::TryEmplace(const Identity& id, std::size_t slot) {
  if (std::size_t* found = Find(id)) return {found, false};
  if ((count_ + 1) * 2 > entries_.size()) grow();
  std::size_t i = home(id);
  while (entries_[i].id.kind != nullptr) i = (i + 1) & mask_;
  entries_[i] = Entry{id, slot};
  ++count_;
  return {&entries_[i].slot, true};
}

void EventMgr::LatestIndex::Erase(const Identity& id) {
  if (count_ == 0) return;
  std::size_t i = home(id);
  while (!(entries_[i].id == id)) {
    if (entries_[i].id.kind == nullptr) return;
    i = (i + 1) & mask_;
  }
  // Backward shift: pull later entries of the run into the hole, so no probe stops early.
  for (std::size_t j = (i + 1) & mask_; entries_[j].id.kind != nullptr; j = (j + 1) & mask_) {
    const std::size_t h = home(entries_[j].id);
    // Movable when its home is not in (i, j] going round the table.
    const bool between = i <= j ? (h > i && h <= j) : (h > i || h <= j);
    if (between) continue;
    entries_[i] = entries_[j];
    i = j;
  }
  entries_[i] = Entry{};
  --count_;
}

void EventMgr::LatestIndex::Reset(std::size_t expected) {
  std::size_t capacity = 16;
  while (capacity < 2 * expected) capacity *= 2;
  entries_.assign(capacity, Entry{});
  mask_ = capacity - 1;
  count_ = 0;
}

void EventMgr::LatestIndex::grow() {
  std::vector<Entry> old = std::move(entries_);
  const std::size_t capacity = old.empty() ? 16 : old.size() * 2;
  entries_.assign(capacity, Entry{});
  mask_ = capacity - 1;
  for (const Entry& e : old) {
    if (e.id.kind == nullptr) continue;
    std::size_t i = home(e.id);
    while (entries_[i].id.kind != nullptr) i = (i + 1) & mask_;
    entries_[i] = e;
  }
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
  auto [last, first] = list.lastEqual.TryEmplace(listener->identity(), slot);
  list.earlierEqual.push_back(first ? List::kNone : *last);
  *last = slot;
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
      if (l->identity().kind == &kLambdaKind) tokenKeys_.Erase(static_cast<ListenerToken>(l->identity().owner));
      continue;
    }
    kept.push_back(std::move(l));
  }
  list.slots = std::move(kept);
  list.live = list.slots.size();
  list.sweepAt = std::max<std::size_t>(16, 2 * list.slots.size());
  list.lastEqual.Reset(list.slots.size());
  list.earlierEqual.assign(list.slots.size(), List::kNone);
  for (std::size_t i = 0; i < list.slots.size(); ++i) {
    auto [last, first] = list.lastEqual.TryEmplace(list.slots[i]->identity(), i);
    if (!first) list.earlierEqual[i] = std::exchange(*last, i);
  }
}

void EventMgr::Vacate(std::map<std::string, List, std::less<>>::iterator key, std::size_t slot) {
  List& list = key->second;
  list.slots[slot].reset();
  if (--list.live > 0 && list.slots.size() > 2 * list.live + kSweepSlack) Sweep(list);
  // An emptied key keeps its room: handlers of a key come and go in waves
  // (a floor's, a panel's), and the next wave then grows nothing.
  if (list.live == 0) {
    list.slots.clear();
    list.earlierEqual.clear();
  }
}

void EventMgr::RemoveLastEqual(std::string_view key, const Identity& identity) {
  auto it = dic.find(key);
  if (it == dic.end()) return;
  List& list = it->second;
  std::size_t* last = list.lastEqual.Find(identity);
  if (last == nullptr) return;
  const std::size_t slot = *last;
  if (list.earlierEqual[slot] == List::kNone) {
    list.lastEqual.Erase(identity);
  } else {
    *last = list.earlierEqual[slot];
  }
  Vacate(it, slot);
}

void EventMgr::Drop(std::string_view key, const Listener* listener) {
  auto it = dic.find(key);
  if (it == dic.end()) return;
  List& list = it->second;
  const Identity identity = listener->identity();
  std::size_t* last = list.lastEqual.Find(identity);
  if (last == nullptr) return;
  // Along the chain of equal registrations (one, nearly always) to this very handler.
  std::size_t* link = last;
  while (*link != List::kNone && list.slots[*link].get() != listener) link = &list.earlierEqual[*link];
  if (*link == List::kNone) return;
  const std::size_t slot = *link;
  *link = list.earlierEqual[slot];
  if (*last == List::kNone) list.lastEqual.Erase(identity);
  if (identity.kind == &kLambdaKind) tokenKeys_.Erase(static_cast<ListenerToken>(identity.owner));
  Vacate(it, slot);
}

ListenerToken EventMgr::AddListener(std::string_view key, EventHandler handler, engine::Ref<engine::Object> owner) {
  if (!handler) {
    engine::Log::Error("EventMgr::AddListener: an empty handler for \"" + std::string(key) + "\"");
    return 0;
  }
  const ListenerToken token = nextToken_++;
  tokenKeys_[token] = std::string(key);
  Add(key, std::make_shared<LambdaListener>(token, std::move(handler), owner));
  return token;
}

void EventMgr::RemoveListener(ListenerToken token) {
  if (token == 0) return;
  std::string* found = tokenKeys_.Find(token);
  if (found == nullptr) return;
  const std::string key = std::move(*found);
  tokenKeys_.Erase(token);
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
