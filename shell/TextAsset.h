#pragma once
// A text resource of the store (tables, system configuration) as the resource
// cache hands it out: the file's bytes, read once.

#include <string>

struct TextAsset {
  std::string text;  ///< the file's bytes as they are (UTF-8 in practice)
};
