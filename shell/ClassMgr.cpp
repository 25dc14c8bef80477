#include "shell/ClassMgr.h"

#include <algorithm>

std::shared_ptr<void> ClassMgr::TakeOldest(const std::type_info& type) {
  std::lock_guard lock(mutex_);
  Queue& queue = m_ClassObjectPool[std::type_index(type)];
  if (queue.empty()) return nullptr;
  std::shared_ptr<void> oldest = std::move(queue.front());
  queue.pop_front();
  return oldest;
}

void ClassMgr::GiveBack(const std::type_info& type, std::shared_ptr<void> record) {
  std::lock_guard lock(mutex_);
  auto it = m_ClassObjectPool.find(std::type_index(type));
  if (it == m_ClassObjectPool.end()) return;  // never taken: dropped (freed with its last holder)
  Queue& queue = it->second;
  const bool queued = std::any_of(queue.begin(), queue.end(), [&](const auto& q) { return q.get() == record.get(); });
  if (queued) return;  // a second give-back would hand one record to two takers
  queue.push_back(std::move(record));
}
