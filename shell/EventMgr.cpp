#include "shell/EventMgr.h"

#include <algorithm>

class EventMgr::LambdaListener final : public EventMgr::Listener {
 public:
  LambdaListener(ListenerToken token, EventHandler handler, engine::Ref<engine::Object> owner)
      : token_(token), handler_(std::move(handler)), owner_(owner) {}

  ListenerToken token() const { return token_; }
  bool Alive() const override { return owner_.id() == 0 || owner_.Get() != nullptr; }
  void Call(const std::string& key, const std::any& udata) const override { handler_(key, udata); }
  bool Same(const Listener& other) const override {
    const auto* o = dynamic_cast<const LambdaListener*>(&other);
    return o != nullptr && o->token_ == token_;
  }

 private:
  ListenerToken token_;
  EventHandler handler_;
  engine::Ref<engine::Object> owner_;  ///< empty id: no owner
};

void EventMgr::Add(std::string_view key, std::shared_ptr<const Listener> listener) {
  auto it = dic.find(key);
  if (it == dic.end()) {
    dic.emplace(std::string(key), List{std::move(listener)});
    return;
  }
  // Handlers of destroyed owners go here too, so a key that is never raised does not pile them up.
  std::erase_if(it->second, [](const auto& l) { return !l->Alive(); });
  it->second.push_back(std::move(listener));
}

void EventMgr::RemoveLastEqual(std::string_view key, const Listener& probe) {
  auto it = dic.find(key);
  if (it == dic.end()) return;
  List& list = it->second;
  auto last = std::find_if(list.rbegin(), list.rend(), [&](const auto& l) { return l->Same(probe); });
  if (last == list.rend()) return;
  list.erase(std::next(last).base());
  if (list.empty()) dic.erase(it);
}

void EventMgr::Drop(std::string_view key, const Listener* listener) {
  auto it = dic.find(key);
  if (it == dic.end()) return;
  std::erase_if(it->second, [&](const auto& l) { return l.get() == listener; });
  if (it->second.empty()) dic.erase(it);
}

ListenerToken EventMgr::AddListener(std::string_view key, EventHandler handler, engine::Ref<engine::Object> owner) {
  if (!handler) {
    engine::Log::Error("EventMgr::AddListener: an empty handler for \"" + std::string(key) + "\"");
    return 0;
  }
  const ListenerToken token = nextToken_++;
  Add(key, std::make_shared<LambdaListener>(token, std::move(handler), owner));
  return token;
}

void EventMgr::RemoveListener(ListenerToken token) {
  if (token == 0) return;
  for (auto it = dic.begin(); it != dic.end(); ++it) {
    List& list = it->second;
    auto found = std::find_if(list.begin(), list.end(), [&](const auto& l) {
      const auto* lambda = dynamic_cast<const LambdaListener*>(l.get());
      return lambda != nullptr && lambda->token() == token;
    });
    if (found == list.end()) continue;
    list.erase(found);
    if (list.empty()) dic.erase(it);
    return;
  }
}

void EventMgr::Emit(std::string_view key, std::any payload) {
  auto it = dic.find(key);
  if (it == dic.end()) return;
  // Over a copy: handlers may add or remove handlers of this key, or erase the key.
  const List listeners = it->second;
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
  return it == dic.end() ? 0 : it->second.size();
}
