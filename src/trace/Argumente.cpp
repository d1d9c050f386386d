#include "trace/Argumente.h"

#include <cstdint>

namespace trace {

namespace {

// A plain decimal number ("2", "0.25"), no sign, no exponent.
bool ParseDecimal(const std::string& s, double& value) {
    double v = 0, unit = 1;
    bool point = false, digits = false;
    for (char c : s) {
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (c < '0' || c > '9' || s.size() > 12) return false;
        digits = true;
        if (point) {
            unit /= 10;
            v += (c - '0') * unit;
        } else {
            v = v * 10 + (c - '0');
        }
    }
    value = v;
    return digits;
}

bool ParseGifArgument(const std::string& name, const std::string& value, Options& options, std::string& error) {
    if (name == "--gif") {
        if (value.empty()) {
            error = "--gif: expected a file name";
            return false;
        }
        options.gif = value;
        return true;
    }
    const bool speed = name == "--speed";
    const double low = speed ? 0.25 : 1, high = speed ? 16 : 4;
    double v = 0;
    if (!ParseDecimal(value, v) || v < low || v > high) {
        error =
            name + " " + value + (speed ? ": expected a number from 0.25 to 16" : ": expected a number from 1 to 4");
        return false;
    }
    (speed ? options.speed : options.scale) = v;
    return true;
}

// A non-negative decimal integer no greater than max.
bool ParseNumber(const std::string& s, std::uint64_t max, std::uint64_t& value) {
    if (s.empty() || s.size() > 20) return false;
    std::uint64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        const std::uint64_t d = static_cast<std::uint64_t>(c - '0');
        if (d > max || v > (max - d) / 10) return false;  // d > max: max - d would wrap
        v = v * 10 + d;
    }
    value = v;
    return true;
}

}  // namespace

bool ParseArguments(const std::vector<std::string>& args, Options& options, std::string& error) {
    // Virtual times stay far below the range where a sum could overflow.
    constexpr std::uint64_t kMaxTime = std::uint64_t{1} << 52;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // The message names the argument, so it must fit on one line.
        if (args[i].empty()) {
            error = "argument " + std::to_string(i + 1) + " is empty";
            return false;
        }
        for (unsigned char c : args[i])
            if (c < 0x20 || c == 0x7F) {
                error = "argument " + std::to_string(i + 1) + " contains a control character";
                return false;
            }
    }
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--tick-start" || a == "--at") {
            if (i + 1 >= args.size()) {
                error = a + ": missing value";
                return false;
            }
            const std::string& v = args[++i];
            if (a == "--tick-start") {
                std::uint64_t n = 0;
                if (!ParseNumber(v, 4294967295u, n)) {
                    error = "--tick-start " + v + ": expected a whole number from 0 to 4294967295";
                    return false;
                }
                options.tickStart = static_cast<std::uint32_t>(n);
                continue;
            }
            const std::size_t colon = v.find(':');
            if (colon == std::string::npos) {
                error = "--at " + v + ": expected T:ACTION (no colon)";
                return false;
            }
            Input in;
            if (!ParseNumber(v.substr(0, colon), kMaxTime, in.t)) {
                error = "--at " + v + ": T must be a non-negative whole number of milliseconds";
                return false;
            }
            const std::string action = v.substr(colon + 1);
            if (action == "start") {
                in.action = Action::Start;
            } else if (action == "close") {
                in.action = Action::Close;
            } else if (action.rfind("select=", 0) == 0) {
                const std::string n = action.substr(7);
                in.action = Action::Select;
                if (n == "-1") {
                    in.item = -1;
                } else {
                    std::uint64_t item = 0;
                    if (!ParseNumber(n, 4, item)) {
                        error = "--at " + v + ": select takes an item from -1 to 4";
                        return false;
                    }
                    in.item = static_cast<int>(item);
                }
            } else {
                error = "--at " + v + ": unknown action (start, select=N or close)";
                return false;
            }
            options.inputs.push_back(in);
            continue;
        }
        if (a == "--gif" || a == "--speed" || a == "--scale") {
            if (i + 1 >= args.size()) {
                error = a + ": missing value";
                return false;
            }
            if (!ParseGifArgument(a, args[++i], options, error)) return false;
            continue;
        }
        error = a + ": unknown argument";
        return false;
    }
    if (options.gif.empty() && (options.speed != 1 || options.scale != 1)) {
        error = std::string(options.speed != 1 ? "--speed" : "--scale") + ": only together with --gif FILE";
        return false;
    }
    return true;
}

}  // namespace trace
