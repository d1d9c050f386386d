// The command line of the trace driver.
#pragma once

#include <string>
#include <vector>

#include "trace/Simulation.h"

namespace trace {

// Parses the command line of the trace driver into options. On a bad
// argument returns false with a one-line message naming it.
bool ParseArguments(const std::vector<std::string>& args, Options& options, std::string& error);

}  // namespace trace
