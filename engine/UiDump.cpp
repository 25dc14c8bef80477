/*
 * Turns the drawing order into text, one line for each canvas batch and one for each object worth
 * showing. For a batch it first makes the item strings, then scans backwards to decide which
 * objects get a line, then writes forwards with the indent taken from depth. An empty item string
 * means nothing to show, and that is what the listing decision rests on. No canvas sync or layout
 * pass runs here, so values appear as they stand at the call.
 */
#include "engine/UiDump.h"

#include <vector>

#include "engine/NumberText.h"
#include "engine/Scene.h"
#include "engine/UiDraw.h"
#include "engine/UiWidgets.h"

namespace engine {
namespace {

std::string Number(float value) { return NumberText::Float(value); }

// Escaping line breaks keeps an object on a single line of the dump. Works byte by byte, and other
// bytes, tabs included, pass through unchanged.
std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (const char ch : text) {
    if (ch == '\\' || ch == '"') {
      out += '\\';
      out += ch;
    } else if (ch == '\n') {
      out += "\\n";
    } else {
      out += ch;
    }
  }
  return out + "\"";
}

// Brings its own leading space, as Disabled does, so callers append it without caring whether it
// is empty.
std::string Alpha(const Color& color) { return color.a < 1 ? " alpha=" + Number(color.a) : std::string(); }

std::string Disabled(const Selectable& s) { return s.IsInteractable() ? std::string() : " disabled"; }

std::string Item(const Component& c) {
  if (const auto* image = dynamic_cast<const Image*>(&c)) {
    std::string item = "image " + (image->sprite.empty() ? std::string("-") : image->sprite);
    if (image->type == ImageType::Filled) item += " fill=" + Number(image->fillAmount());
    return item + Alpha(image->color);
  }
  if (const auto* text = dynamic_cast<const Text*>(&c))
    return "text " + Quoted(text->visibleText()) + Alpha(text->color);
  if (const auto* button = dynamic_cast<const Button*>(&c)) return "button" + Disabled(*button);
  if (const auto* toggle = dynamic_cast<const Toggle*>(&c))
    return std::string("toggle ") + (toggle->isOn() ? "on" : "off") + Disabled(*toggle);
  if (const auto* slider = dynamic_cast<const Slider*>(&c))
    return "slider " + Number(slider->value()) + " [" + Number(slider->minValue()) + ".." + Number(slider->maxValue()) +
           "]" + Disabled(*slider);
  if (const auto* scroll = dynamic_cast<const ScrollRect*>(&c)) {
    std::string item = "scroll";
    if (scroll->horizontal) item += " h=" + Number(scroll->horizontalNormalizedPosition());
    if (scroll->vertical) item += " v=" + Number(scroll->verticalNormalizedPosition());
    return item;
  }
  if (const auto* group = dynamic_cast<const CanvasGroup*>(&c)) {
    std::string item;
    if (group->alpha != 1) item += " alpha=" + Number(group->alpha);
    if (!group->interactable) item += " noninteractable";
    if (!group->blocksRaycasts) item += " passthrough";
    // Each part starts with a space, so alpha 0.5 with blocksRaycasts off gives "group alpha=0.5
    // passthrough". A group at its defaults stays empty and does not get its object listed.
    return item.empty() ? item : "group" + item;
  }
  return {};
}

std::string Items(const GameObject& o) {
  std::string out;
  for (const auto& c : o.components()) {
    // Checking the component alone is enough, since the drawing order already left out inactive
    // objects.
    if (!c->enabled()) continue;
    if (const std::string item = Item(*c); !item.empty()) out += "  " + item;
  }
  return out;
}

std::string ScenePath(const GameObject& o) {
  return o.parentObject() == nullptr ? o.name() : ScenePath(*o.parentObject()) + "/" + o.name();
}

}  // namespace

std::string UiDump::Text() {
  std::string out;
  for (const detail::DrawBatch& batch : detail::DrawOrder()) {
    const std::size_t n = batch.objects.size();
    std::vector<std::string> items(n);
    std::vector<bool> listed(n, false);
    for (std::size_t i = 0; i < n; ++i) items[i] = Items(*batch.objects[i].object);
    // From the end: an object is listed for its items or for a listed object below it.
    std::vector<int> listedDepths;  // depths of listed objects after the current one, awaiting their parent
    // With depths 0, 1, 2, 1 and an item only on the third object, the last is dropped, the third
    // is listed, and the second then finds depth 2 waiting and is listed for it.
    for (std::size_t k = n; k-- > 0;) {
      const int depth = batch.objects[k].depth;
      bool below = false;
      // Strictly greater: entries of equal depth are siblings and stay for the parent they share.
      while (!listedDepths.empty() && listedDepths.back() > depth) {
        below = true;
        listedDepths.pop_back();
      }
      listed[k] = !items[k].empty() || below;
      if (listed[k]) listedDepths.push_back(depth);
    }
    const GameObject& canvasObject = batch.canvas->gameObject();
    // The canvas line is written whether or not the object is listed, which is why the loop below
    // starts at 1. A root canvas scaled to nothing has an empty batch, so items[0] may not exist.
    out += "canvas " + ScenePath(canvasObject) + " order=" + NumberText::Int(batch.canvas->sortingOrder) +
           (n > 0 ? items[0] : std::string()) + "\n";
    for (std::size_t i = 1; i < n; ++i) {
      if (!listed[i]) continue;
      out += std::string(static_cast<std::size_t>(batch.objects[i].depth) * 2, ' ') + batch.objects[i].object->name() +
             items[i] + "\n";
    }
  }
  return out;
}

}  // namespace engine
