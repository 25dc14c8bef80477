#pragma once
// A marker on template objects: no fields and no behaviour.

#include "engine/Component.h"

class Ice : public engine::Component {};
