/*
 * Lends out effect instances by name and takes them back after a delay. ShowEff gets an instance
 * from TakeInstance, which reuses a waiting one from effDic or builds one through ShowObj. It then
 * starts BackEff, the routine that places the instance, waits, hides it and queues it again. An
 * instance leaves its queue while it is shown, so a second show of the same name gets a different
 * one.
 */
#include "shell/EffectMgr.h"

#include <utility>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "shell/ResMgr.h"
#include "shell/UI_manager.h"

namespace {
constexpr const char* kTemplateFolder = "Effect/";
constexpr const char* kTemplateExtension = ".json";
}  // namespace

void EffectMgr::OnCreated() {
  SceneSingleton<EffectMgr>::OnCreated();
  if (gameObject().IsDestroying()) return;  // a second copy
  EffectPool = transform().Find(kPoolName);
}

engine::Ref<engine::GameObject> EffectMgr::ShowObj(const std::string& name) {
  const ResHandle<engine::Template> tmpl =
      ResMgr::Instance().GetAssetCache<engine::Template>(kTemplateFolder + name + kTemplateExtension);
  if (!tmpl) return {};
  return engine::Instantiate(*tmpl, EffectPool.Get());
}

engine::Ref<engine::GameObject> EffectMgr::TakeInstance(const std::string& effName) {
  auto& queue = effDic[effName];
  while (!queue.empty()) {
    engine::Ref<engine::GameObject> oldest = queue.front();
    queue.pop_front();
    if (oldest) return oldest;  // skip instances destroyed while they waited
  }
  return ShowObj(effName);
}

engine::Ref<engine::GameObject> EffectMgr::ShowEff(const std::string& effName, engine::Vector3 pos, float BackTime,
                                                   std::function<void()> action) {
  engine::Ref<engine::GameObject> eff = TakeInstance(effName);
  // Without an instance no routine starts, so action is not called either.
  if (!eff) return {};
  StartRoutine(BackEff(eff, effName, pos, BackTime, std::move(action)));
  return eff;
}

// The parameters are values, not references, because the routine goes on after the wait, when the
// caller's arguments may be gone.
engine::Routine EffectMgr::BackEff(engine::Ref<engine::GameObject> eff, std::string effName, engine::Vector3 pos,
                                   float backTime, std::function<void()> action) {
  if (auto* shown = eff.Get()) {
    shown->transform().SetPosition(pos);
    shown->SetActive(true);
  }
  co_await engine::WaitSeconds(backTime);
  // An instance destroyed meanwhile is neither touched nor pooled again.
  if (auto* shown = eff.Get()) {
    shown->SetActive(false);
    effDic[effName].push_back(eff);
  }
  // Runs after the instance is queued again, so action may show the same effect and reuse it; it
  // also runs when the instance was destroyed during the wait.
  if (action) action();
}

void EffectMgr::ShowEffToUI(const std::string& effName, engine::Vector3 pos, float BackTime) {
  engine::Ref<engine::GameObject> eff = ShowEff(effName, pos, BackTime);
  auto* shown = eff.Get();
  if (shown == nullptr) return;
  engine::Transform* layer = UI_manager::Instance().ThreeCanvas.Get();
  if (layer == nullptr) {
    engine::Log::Warning("EffectMgr::ShowEffToUI: no interface layer; \"" + effName + "\" stays in the world");
    return;
  }
  // Comes after ShowEff has set the world position, so pos counts just when there is no layer to
  // move under.
  shown->transform().SetParent(layer, false);
  shown->transform().SetLocalPosition(engine::Vector3::zero());
}
