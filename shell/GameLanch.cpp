#include "shell/GameLanch.h"

// The stand-in keeps everything in its header; this file gives the class its
// place in the game library until the launcher itself arrives.
