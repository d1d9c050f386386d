/*
 * Turns the driver's argument list into Options, or into one message that says which argument is
 * wrong. ParseArguments first checks the characters of every argument, then walks the list from
 * left to right and hands each option's value to a small parser, and last checks the options
 * against each other. The value parsers write their result only on success, so a refused value
 * leaves its target as it was. AsksForHelp and AsksForVersion walk the list separately and share
 * TakesValue with the main walk, so that all three agree on which arguments are values.
 */
#include "trace/Argumente.h"

#include <fast_float.h>

#include <charconv>
#include <system_error>

namespace trace {

namespace {

// The whole string is one number of type T (no sign, space or prefix
// unless T's own form allows it), read as from_chars reads it.
template <class T>
bool ParseWhole(const std::string& s, T& value) {
    if (s.empty() || s[0] == '+') return false;
    const char* end = s.data() + s.size();
    T v{};
    const auto [ptr, ec] = std::from_chars(s.data(), end, v);
    // "12x" stops at the x, so ptr is not end; a number too large for T sets ec. Both are refused.
    if (ec != std::errc() || ptr != end) return false;
    value = v;
    return true;
}

// A non-negative whole number no greater than max.
bool ParseCount(const std::string& s, std::uint64_t max, std::uint64_t& value) {
    // The first character must be a digit, which rules out "-1" and " 5"; leading zeros pass, so
    // "007" is 7.
    if (s.empty() || s[0] < '0' || s[0] > '9') return false;
    std::uint64_t v = 0;
    if (!ParseWhole(s, v) || v > max) return false;
    value = v;
    return true;
}

// A number written as a decimal ("2", "0.25") or with an exponent ("1e1",
// "1.5e0"): digits with at most one point, at least one digit, then maybe
// e or E, a sign and digits. Read by fast_float, not by the C library, so
// that the locale's decimal comma cannot change it and every standard
// library (the browser build's has no from_chars for floating point) reads
// it alike. The number fills the whole string; a sign, "inf" or "nan" is
// read, and the range of the option refuses it.
bool ParseDecimal(const std::string& s, double& value) {
    const char* end = s.data() + s.size();
    double v = 0;
    const auto [ptr, ec] = fast_float::from_chars(s.data(), end, v, fast_float::chars_format::general);
    // A number too large or too small for a double is let through here and left to the caller's
    // range: "1e999" becomes infinity and fails the upper limit.
    if (ptr != end || (ec != std::errc() && ec != std::errc::result_out_of_range)) return false;
    value = v;
    return true;
}

// An option named here also needs its own slot number and branch in ParseArguments, where the last
// else of each chain takes whatever is left over.
bool TakesValue(const std::string& a) {
    return a == "--tick-start" || a == "--at" || a == "--gif" || a == "--speed" || a == "--scale" || a == "--row";
}

// Splits at the first colon: "1500:select=2" gives t 1500 and item 2. The input is appended only
// when both halves are good, and inputs stay in command-line order, not sorted by time.
bool ParseAt(const std::string& v, Options& options, std::string& error) {
    const std::size_t colon = v.find(':');
    if (colon == std::string::npos) {
        error = "--at " + v + ": expected T:ACTION (no colon)";
        return false;
    }
    Input in;
    if (!ParseCount(v.substr(0, colon), kLatestInput, in.t)) {
        error = "--at " + v + ": T must be a whole number of milliseconds from 0 to " + std::to_string(kLatestInput);
        return false;
    }
    const std::string action = v.substr(colon + 1);
    if (action == "start") {
        in.action = Action::Start;
    } else if (action == "close") {
        // rfind with position 0 matches only at the start, so this is a prefix test.
        in.action = Action::Close;
    } else if (action.rfind("select=", 0) == 0) {
        const std::string n = action.substr(7);
        in.action = Action::Select;
        std::uint64_t item = 0;
        // ParseCount takes no sign, so -1, the radio group's state with no item chosen, is matched
        // as text. Items 0 to 4 are the five procedures.
        if (n == "-1") {
            in.item = -1;
        } else if (ParseCount(n, 4, item)) {
            in.item = static_cast<int>(item);
        } else {
            error = "--at " + v + ": select takes an item from -1 to 4";
            return false;
        }
    } else {
        error = "--at " + v + ": unknown action (start, select=N or close)";
        return false;
    }
    options.inputs.push_back(in);
    return true;
}

}  // namespace

bool ParseFactor(const std::string& s, double low, double high, double& value) {
    double v = 0;
    // The condition is written as a negated "inside" so that nan, for which every comparison is
    // false, is refused too; "v < low || v > high" would let it pass.
    if (!ParseDecimal(s, v) || !(v >= low && v <= high)) return false;
    value = v;
    return true;
}

bool ParseRow(const std::string& v, std::vector<std::string>& row) {
    std::vector<std::string> cards;
    std::size_t from = 0;
    // Empty pieces are kept, so "10,,12" yields an empty card and a trailing comma one card more;
    // the checks below then refuse the row.
    for (;;) {
        const std::size_t comma = v.find(',', from);
        cards.push_back(v.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
        if (comma == std::string::npos) break;
        from = comma + 1;
    }
    if (cards.size() != 10) return false;
    // Exactly two digits, the first not 0, gives 10 to 99. The equal length matters: the
    // procedures compare captions as text, and "9" would sort after "10". Duplicates are allowed.
    for (const std::string& c : cards)
        if (c.size() != 2 || c[0] < '1' || c[0] > '9' || c[1] < '0' || c[1] > '9') return false;
    row = cards;
    return true;
}

bool AsksForHelp(const std::vector<std::string>& args) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--help" || args[i] == "-h") return true;
        // Steps over the value, so in "--gif --help" the second word is a file name and no request
        // for help.
        if (TakesValue(args[i])) ++i;
    }
    return false;
}

bool AsksForVersion(const std::vector<std::string>& args) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--version") return true;
        if (TakesValue(args[i])) ++i;
    }
    return false;
}

const char* Version() { return GD_VERSION; }

// Only the limit of T comes from its constant. The other ranges are written out here and again in
// ParseArguments, so a change to one needs the other.
std::string Usage() {
    return "usage: grafische_darstellung_trace [--tick-start N] [--row A,B,...,J] [--at T:ACTION]...\n"
           "                                   [--reports | --tabelle] [--gif FILE [--speed F] [--scale S]]\n"
           "Runs the program offscreen on a simulated clock and prints its timeline\n"
           "to stdout as JSON Lines.\n"
           "  --tick-start N  the tick counter at the start, 0 to 4294967295 (default 0)\n"
           "  --at T:ACTION   at virtual time T (ms, 0 to " +
           std::to_string(kLatestInput) +
           "): start, select=N (N from -1 to 4)\n"
           "                  or close; may be given many times\n"
           "  --row A,...,J   the ten cards' numbers, 10 to 99, in place of the layout's;\n"
           "                  \"Start\" resets the row to them\n"
           "  --gif FILE      also writes the run as an animated GIF (a new or regular file)\n"
           "  --speed F       plays the GIF F times as fast, 0.25 to 16 (such as 2, 0.5 or 1e1)\n"
           "  --scale S       paints the GIF as on a screen of scale S, 1 to 4\n"
           "  --reports       also prints what the procedures report: passes, comparisons\n"
           "                  with their outcome, ranges with their pivot, exchanges\n"
           "                  setting off and carried cards\n"
           "  --tabelle       prints the trace table in place of the timeline: CSV (UTF-8,\n"
           "                  semicolons), the row as \"Start\" set it and the row after each\n"
           "                  pass with its comparisons and exchanges\n"
           "  --help, -h      shows this text\n"
           "  --version       shows the version\n"
           "Exit status: 0 done, 1 a write failed, 2 a bad argument or file name.\n";
}

// Options are filled as the walk goes and are not reset first, so after a false return they may
// hold the values read before the bad argument.
bool ParseArguments(const std::vector<std::string>& args, Options& options, std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        // The message names the argument, so it must fit on one line.
        if (args[i].empty()) {
            error = "argument " + std::to_string(i + 1) + " is empty";
            return false;
        }
        // The unsigned type matters: as a signed char, a UTF-8 byte such as 0xC3 would be negative
        // and count as below 0x20.
        for (unsigned char c : args[i])
            if (c < 0x20 || c == 0x7F) {
                error = "argument " + std::to_string(i + 1) + " contains a control character";
                return false;
            }
    }
    bool seen[5] = {};  // --tick-start, --gif, --speed, --scale, --row
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h" || a == "--version") {
            error = a + (a == "--version" ? ": asks for the version, not a run" : ": asks for the usage, not a run");
            return false;
        }
        if (a == "--reports") {
            options.reports = true;
            continue;
        }
        if (a == "--tabelle") {
            options.tabelle = true;
            continue;
        }
        if (!TakesValue(a)) {
            error = a + ": unknown argument";
            return false;
        }
        if (i + 1 >= args.size()) {
            error = a + ": missing value";
            return false;
        }
        // The next argument is taken as the value whatever it looks like, even if it starts with
        // dashes.
        const std::string& v = args[++i];
        if (a == "--at") {
            if (!ParseAt(v, options, error)) return false;
            continue;
        }
        // The numbers index seen. --at has already left the loop body, as it may repeat, so 4 can
        // only be --row.
        const int slot = a == "--tick-start" ? 0 : a == "--gif" ? 1 : a == "--speed" ? 2 : a == "--scale" ? 3 : 4;
        if (seen[slot]) {
            error = a + ": given twice";
            return false;
        }
        seen[slot] = true;
        if (a == "--tick-start") {
            std::uint64_t n = 0;
            if (!ParseCount(v, 4294967295u, n)) {
                error = "--tick-start " + v + ": expected a whole number from 0 to 4294967295";
                return false;
            }
            // Loses nothing, as ParseCount has capped n at the largest 32-bit value.
            options.tickStart = static_cast<std::uint32_t>(n);
        } else if (a == "--gif") {
            options.gif = v;
        } else if (a == "--row") {
            if (!ParseRow(v, options.row)) {
                error = "--row " + v + ": expected ten whole numbers from 10 to 99, separated by commas";
                return false;
            }
        } else if (a == "--speed") {
            if (!ParseFactor(v, 0.25, 16, options.speed)) {
                error = "--speed " + v + ": expected a number from 0.25 to 16 (such as 2, 0.5 or 1e1)";
                return false;
            }
        } else if (!ParseFactor(v, 1, 4, options.scale)) {
            error = "--scale " + v + ": expected a number from 1 to 4 (such as 2 or 1.5)";
            return false;
        }
    }
    // Must stand before the table switches reports on itself, or --tabelle alone would be refused.
    // Being after the loop, it works in either order of the two options.
    if (options.tabelle && options.reports) {
        error = "--reports: the table (--tabelle) is printed in place of the timeline";
        return false;
    }
    // The table is read from the procedures' reports.
    if (options.tabelle) options.reports = true;
    // Asks seen and not the values, so that a speed or scale equal to its default is refused as
    // well. An empty gif means the option was not given, since empty arguments were turned away at
    // the start.
    if (options.gif.empty() && (seen[2] || seen[3])) {
        error = std::string(seen[2] ? "--speed" : "--scale") + ": only together with --gif FILE";
        return false;
    }
    return true;
}

}  // namespace trace
