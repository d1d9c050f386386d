// The trace driver's timelines, byte for byte, on a table of schedules with
// nested runs, closes, the cap on runs, choices during runs and tick starts
// just before the wrap (tests/zeitleisten/plaene.tsv). The recorded timelines
// themselves (tests/zeitleisten/erwartet/NAME.jsonl.gz, held to the table's
// digests) show where a timeline that differs goes its own way.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "TestHilfeProzess.h"

namespace {

struct Plan {
    std::string name, args, digest;
    long lines = 0;
};

std::vector<Plan> ReadPlans() {
    std::vector<Plan> plans;
    std::ifstream in(ZEITLEISTEN_PLAENE);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        Plan p;
        std::string lines;
        std::getline(fields, p.name, '\t');
        std::getline(fields, lines, '\t');
        std::getline(fields, p.digest, '\t');
        std::getline(fields, p.args);
        p.lines = std::stol(lines);
        plans.push_back(p);
    }
    return plans;
}

using testhilfe::Fnv1a64;
using testhilfe::Output;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// "line N: expected ..., got ..." for the first line where the two differ.
std::string FirstDifference(const std::string& expected, const std::string& got) {
    const std::vector<std::string> e = Lines(expected), g = Lines(got);
    for (std::size_t i = 0; i < std::max(e.size(), g.size()); ++i) {
        const std::string a = i < e.size() ? e[i] : "(the end)", b = i < g.size() ? g[i] : "(the end)";
        if (a != b) return "line " + std::to_string(i + 1) + ":\n  expected " + a + "\n  got      " + b;
    }
    return "no line differs";
}

TEST(Zeitleisten, EveryScheduleGivesItsRecordedTimeline) {
    const std::vector<Plan> plans = ReadPlans();
    ASSERT_GE(plans.size(), 10u);
    for (const Plan& p : plans) {
        SCOPED_TRACE(p.name + ": " + p.args);
        int status = -1;
        const std::string out = Output(std::string(TRACE_EXE) + " " + p.args, &status);
        EXPECT_EQ(status, 0);
        long lines = 0;
        for (char c : out) lines += c == '\n';
        EXPECT_EQ(lines, p.lines);
        const std::string recorded = Output("gzip -dc " + std::string(ZEITLEISTEN_ERWARTET) + "/" + p.name + ".jsonl.gz");
        EXPECT_EQ(Fnv1a64(recorded), p.digest) << "the recorded timeline is not the one of the table";
        EXPECT_EQ(Fnv1a64(out), p.digest) << FirstDifference(recorded, out);
    }
}

}  // namespace
