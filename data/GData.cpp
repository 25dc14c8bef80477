#include "data/GData.h"

#include "shell/StandInArgs.h"
#include "shell/StandInCalls.h"

void GData::ChangeMoney(double value, const std::string& reason) {
  StandInCalls::Record("GData::ChangeMoney", StandInArgs(value, reason));
}
