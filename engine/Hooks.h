#pragma once
// Internal: calls a component hook, catching and logging what it throws.

#include <exception>
#include <string>

#include "engine/Component.h"
#include "engine/Log.h"

namespace engine::detail {

template <class F>
void GuardHook(const char* hook, Component& c, F&& call) {
  try {
    call();
  } catch (const std::exception& ex) {
    Log::Exception(c.typeName() + "::" + hook + " threw: " + ex.what());
  } catch (...) {
    Log::Exception(c.typeName() + "::" + hook + " threw an unknown exception");
  }
}

}  // namespace engine::detail
