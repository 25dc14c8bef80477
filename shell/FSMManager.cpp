#include "shell/FSMManager.h"

namespace Zel {

void FSMManager::DestroyFSM(int id) {
  const auto it = m_FSMDic.find(id);
  if (it == m_FSMDic.end()) return;
  // Our copy keeps the machine alive through its hooks even if its owner lets go meanwhile.
  const std::shared_ptr<FSMBase> machine = std::move(it->second);
  m_FSMDic.erase(it);
  machine->ShutDown();
}

void FSMManager::Dispose() {
  // Taken out first: the hooks may create or remove machines while we walk.
  const auto machines = std::exchange(m_FSMDic, {});
  for (const auto& entry : machines) entry.second->ShutDown();
  m_FSMDic.clear();
}

}  // namespace Zel
