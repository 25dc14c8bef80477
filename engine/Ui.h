#pragma once
// The UI toolkit: rect transforms, canvases, widgets, pointer events and the text dump.
//
//   RectTransform.h  anchored rectangles and the screen / world / local conversions
//   UiWidgets.h      canvases, canvas groups, image, text, button, slider, toggle,
//                    toggle group, scroll view, layout groups, content size fitter
//   UiEvents.h       pointer routing, handler interfaces, Ui's test and front-end entry points
//   UiDump.h         the visible UI as text
//
// Frame passes: pointer events are routed in step 3 (after the input latch);
// content sizes, layout groups and scroll-view reports run in step 6, after
// the tweens (Advance order 900).

#include "engine/RectTransform.h"
#include "engine/UiDump.h"
#include "engine/UiEvents.h"
#include "engine/UiWidgets.h"
