// The command line of the trace driver.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "trace/Simulation.h"

namespace trace {

// The latest virtual time an input can be scheduled at (2^52 ms): times and
// their sums stay exact and far from overflowing.
constexpr std::uint64_t kLatestInput = std::uint64_t{1} << 52;

// Parses the command line of the trace driver into options. On a bad
// argument returns false with a one-line message naming it.
bool ParseArguments(const std::vector<std::string>& args, Options& options, std::string& error);

// A number from low to high, digits with at most one point and maybe an
// exponent ("2", "0.25", "1e1"), whatever the locale.
bool ParseFactor(const std::string& s, double low, double high, double& value);
// Ten two-digit numbers, 10 to 99, separated by commas: the cards' captions
// from left to right.
bool ParseRow(const std::string& v, std::vector<std::string>& row);

// True if the command line asks for the usage (--help or -h where an option
// may stand).
bool AsksForHelp(const std::vector<std::string>& args);
// True if the command line asks for the version (--version where an option
// may stand).
bool AsksForVersion(const std::vector<std::string>& args);
// The usage, several lines, each ending in a newline.
std::string Usage();
// The release this driver belongs to, such as "1.0.0".
const char* Version();

}  // namespace trace
