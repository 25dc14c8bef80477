#pragma once
// Behaviour-tree condition: has some other part of the tree handed over a start object?

#include "engine/BehaviorTree.h"

class IsStart : public engine::Conditional {
 public:
  engine::SharedGameObject StartObject;  ///< success once it holds an object

  engine::TaskStatus OnUpdate() override;
};
