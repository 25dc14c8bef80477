// A frame loop over the preference store alone, for the store's kill test:
// every frame sets "frame" to its number and twenty keys to the same number,
// hands the frame to the writer, then writes the number on a line of its own.
// It runs until killed. Usage: prefs_frame_driver STORE_FILE
#include <unistd.h>

#include <cstdio>
#include <string>

#include "engine/Prefs.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: prefs_frame_driver STORE_FILE\n");
    return 2;
  }
  if (!engine::Prefs::Open(argv[1]) || !engine::Prefs::IsWritable()) return 1;
  // Frames go on from the last one stored, so a value never moves backwards across kills.
  int frame = engine::Prefs::GetInt("frame", 0);
  for (;;) {
    ++frame;
    engine::Prefs::SetInt("frame", frame);
    for (int i = 0; i < 20; ++i) engine::Prefs::SetInt("key." + std::to_string(i), frame);
    engine::Prefs::CommitFrame();
    char line[24];
    const int length = std::snprintf(line, sizeof line, "%d\n", frame);
    // Unbuffered: the line is out before the next frame starts.
    if (::write(STDOUT_FILENO, line, static_cast<std::size_t>(length)) != length) return 3;
  }
}
