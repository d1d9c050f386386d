// The trace driver's timelines, byte for byte, on a table of schedules with
// nested runs, closes, the cap on runs, choices during runs and tick starts
// just before the wrap (tests/zeitleisten/plaene.tsv).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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

std::string Fnv1a64(const std::string& s) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : s) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

TEST(Zeitleisten, EveryScheduleGivesItsRecordedTimeline) {
    const std::vector<Plan> plans = ReadPlans();
    ASSERT_GE(plans.size(), 10u);
    for (const Plan& p : plans) {
        SCOPED_TRACE(p.name + ": " + p.args);
        FILE* f = popen((std::string(TRACE_EXE) + " " + p.args).c_str(), "r");
        ASSERT_NE(f, nullptr);
        std::string out;
        char buf[1 << 14];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) out.append(buf, n);
        EXPECT_EQ(pclose(f), 0);
        long lines = 0;
        for (char c : out) lines += c == '\n';
        EXPECT_EQ(lines, p.lines);
        EXPECT_EQ(Fnv1a64(out), p.digest);
    }
}

}  // namespace
