#pragma once
// The visible UI as text: what tests assert a player sees, and what a terminal
// front-end draws.
//
// Canvases and objects come in drawing order (UiDraw.h: later lines draw on
// top). Each batch starts with its canvas's line at column 0; the objects below
// it follow, two spaces of indent per level below the canvas:
//
//   canvas <scene path> order=<sortingOrder>[  item...]
//   <name>[  item...]
//
// An object is listed when it shows an item or has a listed object below it;
// what the drawing order skips (inactive, scaled to nothing, under a disabled
// canvas) is never listed, nor a disabled component's item. Items follow in
// component order, two spaces before each:
//
//   image <sprite or ->[ fill=<f>][ alpha=<a>]    fill for Filled images only,
//                                                 alpha when the colour's is below 1
//   text "<visible text>"[ alpha=<a>]             tags removed, sprites as [sprite=N];
//                                                 \ " and line breaks escaped as \\ \" \n
//   button[ disabled]                             disabled: not interactable
//   toggle on|off[ disabled]
//   slider <value> [<min>..<max>][ disabled]
//   scroll[ h=<x>][ v=<y>]                        normalized positions of the axes that scroll
//   group[ alpha=<a>][ noninteractable][ passthrough]   a CanvasGroup, when any differs
//                                                 from its default
//
// Numbers are in their shortest round-trip form (NumberText::Float). Every
// line ends with "\n".

#include <string>

namespace engine {

class UiDump {
 public:
  static std::string Text();
};

}  // namespace engine
