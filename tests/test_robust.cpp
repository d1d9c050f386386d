// Out-of-range slots stop the program loudly, and the trace driver answers
// every malformed command line with one clear line and status 2.
#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "TestHilfe.h"
#include "TestHilfeProzess.h"
#include "grafische_Darstellung.h"
#include "trace/Argumente.h"

namespace {

// Checks two things: that indexing Karten outside slots 0 to 9 ends the process with a message,
// and how the trace driver treats its command line. Most driver tests start the real program
// through RunDriver and judge the Ergebnis it returns: first that the process exited by itself,
// then its status, stdout and stderr. The test of number limits calls trace::ParseArguments
// directly instead, so it can compare the parsed values. The tests share no state; each builds its
// own argument lists, mostly as tables walked in a loop.
TEST(SlotTableDeathTest, AnIndexOutsideTheRowAborts) {
    // The values sit just outside both ends (-1 and 10), further out (255) and at the two extremes
    // of int.
    for (int k : {-1, 10, 255, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(k);
        // EXPECT_DEATH runs the access in a child process, so the loop goes on after each abort.
        // The text is a regular expression matched against the child's stderr, hence the escaped
        // parentheses; for -1 it must find "slot -1 is outside the row (0 to 9)".
        EXPECT_DEATH(Karten[k], "slot " + std::to_string(k) + " is outside the row \\(0 to 9\\)");
    }
}

using testhilfe::Aufruf;
using Ergebnis = testhilfe::Beendet;

// Runs the trace driver with exactly these arguments (no shell in between),
// its stdout read by the test unless the call sends it elsewhere.
Ergebnis RunDriver(const std::vector<std::string>& args, const Aufruf& to = {}) {
    // Since the arguments go over as a list, an empty string, a leading blank or a line break
    // needs no quoting here.
    return testhilfe::RunProgram(ROBUST_TRACE_EXE, args, to);
}

struct Schlecht {
    // The program's name is not part of the list, so the driver's "argument 1" is the first entry
    // here.
    std::vector<std::string> args;
    std::string names;  // what the one line must mention
};

TEST(TraceDriver, RefusesEveryMalformedCommandLineWithOneLineAndStatus2) {
    // Several numbers lie one past a limit: 4503599627370497 is 2^52 + 1, and 4294967296 is 2^32,
    // one more than 32 unsigned bits hold. 18446744073709551616 is 2^64 and the 300 nines go far
    // beyond, so a parser that wrapped round instead of refusing would be caught.
    const std::vector<Schlecht> table = {
        {{"--bogus"}, "--bogus"},
        {{"-"}, "-: unknown argument"},
        {{"--at=5:start"}, "--at=5:start"},
        {{""}, "argument 1 is empty"},
        {{"--tick-start", ""}, "argument 2 is empty"},
        {{"--at", "5:st\nart"}, "argument 2 contains a control character"},
        {{"--at", "5:start\r"}, "argument 2 contains a control character"},
        {{"--at", "\t5:start"}, "argument 2 contains a control character"},
        {{"--at", "5:start", "--at", "6:start", "--bogus"}, "--bogus"},
        {{"--at", "5:close", "--tick-start"}, "--tick-start: missing value"},
        {{"--at"}, "--at: missing value"},
        {{"--at", "5"}, "--at 5:"},
        {{"--at", "5:"}, "--at 5:"},
        {{"--at", ":start"}, "--at :start"},
        {{"--at", "5::start"}, "--at 5::start"},
        {{"--at", "5:start:close"}, "--at 5:start:close"},
        {{"--at", "5:START"}, "--at 5:START"},
        {{"--at", "+5:start"}, "--at +5:start"},
        {{"--at", "4503599627370497:start"}, "from 0 to 4503599627370496"},
        {{"--at", "9007199254740991:start"}, "--at 9007199254740991:start: T must be a whole number of milliseconds "
                                             "from 0 to 4503599627370496"},
        {{"--at", "18446744073709551616:start"}, "18446744073709551616"},
        {{"--at", std::string(300, '9') + ":start"}, "T must be"},
        {{"--at", "5:select=5"}, "5:select=5"},
        {{"--at", "5:select=-2"}, "5:select=-2"},
        {{"--at", "5:select=-0"}, "5:select=-0"},
        {{"--at", "5:select=+1"}, "5:select=+1"},
        {{"--at", "5:select=1x"}, "5:select=1x"},
        {{"--tick-start", "0x10"}, "0x10"},
        {{"--tick-start", "4294967296"}, "4294967296"},
        {{"--tick-start", "-1"}, "--tick-start -1"},
        {{"\xff\xfe"}, "unknown argument"},
        {{"--gif", "a.gif", "--gif", "b.gif"}, "--gif: given twice"},
        {{"--gif", "a.gif", "--speed", "2", "--speed", "4"}, "--speed: given twice"},
        {{"--gif", "a.gif", "--scale", "2", "--scale", "2"}, "--scale: given twice"},
        {{"--tick-start", "5", "--tick-start", "6"}, "--tick-start: given twice"},
        {{"--gif", "a.gif", "--speed", "1e"}, "(such as 2, 0.5 or 1e1)"},
        {{"--gif", "a.gif", "--speed", "nan"}, "--speed nan"},
        {{"--gif", "a.gif", "--speed", "inf"}, "--speed inf"},
        {{"--gif", "a.gif", "--speed", " 2"}, "--speed  2"},
        {{"--gif", "a.gif", "--speed", "+2"}, "--speed +2"},
        {{"--gif", "a.gif", "--speed", "0x2"}, "--speed 0x2"},
        {{"--row", "10,11,12,13,14,15,16,17,18"}, "--row 10,11,12,13,14,15,16,17,18: expected ten whole numbers"},
        {{"--row", "10,11,12,13,14,15,16,17,18,19,20"}, "expected ten whole numbers from 10 to 99"},
        {{"--row", "10,11,12,13,14,15,16,17,18,9"}, "--row 10,11,12,13,14,15,16,17,18,9"},
        {{"--row", "10,11,12,13,14,15,16,17,18,100"}, "--row 10,11,12,13,14,15,16,17,18,100"},
        {{"--row", "10,11,12,13,14,15,16,17,18,09"}, "--row 10,11,12,13,14,15,16,17,18,09"},
        {{"--row", "10,11,12,13,14,15,16,17,18,-1"}, "--row 10,11,12,13,14,15,16,17,18,-1"},
        {{"--row", "10,11,12,13,14,15,16,17,18, 19"}, "--row 10,11,12,13,14,15,16,17,18, 19"},
        {{"--row", "10,11,12,13,14,15,16,17,18,1a"}, "--row 10,11,12,13,14,15,16,17,18,1a"},
        {{"--row", "10,11,12,13,14,15,16,17,18,19,"}, "--row 10,11,12,13,14,15,16,17,18,19,"},
        {{"--row", "10,11,12,13,14,15,16,17,,19"}, "--row 10,11,12,13,14,15,16,17,,19"},
        {{"--row", "10;11;12;13;14;15;16;17;18;19"}, "--row 10;11;12;13;14;15;16;17;18;19"},
        {{"--row", "10,11,12,13,14,15,16,17,18,19", "--row", "10,11,12,13,14,15,16,17,18,19"}, "--row: given twice"},
    };
    for (const auto& row : table) {
        std::string shown;
        // The brackets make empty arguments and stray blanks visible in a failure message:
        // {"--tick-start", ""} is shown as "[--tick-start] [] ".
        for (const auto& a : row.args) shown += "[" + a + "] ";
        SCOPED_TRACE(shown);
        const Ergebnis r = RunDriver(row.args);
        // The status means something only after a normal exit. ASSERT leaves the whole test, so
        // the remaining rows are not tried after a crash.
        ASSERT_TRUE(r.exited) << "the driver did not exit normally";
        EXPECT_EQ(r.status, 2);
        // Arguments that are good up to the last one, as in the row ending in --bogus, must not
        // have started any output either.
        EXPECT_EQ(r.out, "") << "a partial timeline";
        // Must come before the next check: on an empty string find gives npos and size() - 1 wraps
        // round to the same value, so no message at all would pass as one line.
        ASSERT_FALSE(r.err.empty());
        // The first line break has to be the last byte. This also fails if a message repeats a
        // line break from the argument, as "5:st\nart" could cause.
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "not exactly one line: " << r.err;
        // rfind with position 0 can match only at the very start, so this is a test for a prefix.
        EXPECT_EQ(r.err.rfind("grafische_darstellung_trace: ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(row.names), std::string::npos) << r.err;
    }
}

// The same harness sees a good command line through: status 0, a timeline
// ending in the final state, nothing on stderr.
TEST(TraceDriver, RunsAGoodCommandLine) {
    // Also shows that select takes -1, the lowest value the usage names, while the table above has
    // -2 refused.
    const Ergebnis r = RunDriver({"--at", "0:select=-1", "--at", "0:start", "--at", "1:close"});
    ASSERT_TRUE(r.exited);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    // Both lines are searched for as one string, so the final state must follow the exit line
    // directly, and both must carry t 1, the time of the close.
    EXPECT_NE(r.out.find("{\"t\":1,\"exit\":true}\n{\"t\":1,\"final\":"), std::string::npos) << r.out;
}

// Numbers up to their stated limits are taken, in every form the message
// and the usage name.
TEST(TraceDriver, TakesNumbersUpToTheirLimits) {
    struct Row {
        std::vector<std::string> args;
        std::uint64_t at;
        std::uint32_t tickStart;
        double speed, scale;
    };
    // Each row has exactly one --at. Where --speed or --scale is not given, the expected 1 is the
    // default. "0009" must be read as decimal 9, and "1e1" as 10.
    const Row rows[] = {
        {{"--at", "4503599627370496:start"}, 4503599627370496u, 0, 1, 1},
        {{"--at", "0009:close", "--tick-start", "4294967295"}, 9, 4294967295u, 1, 1},
        {{"--at", "0:start", "--gif", "a.gif", "--speed", "1e1"}, 0, 0, 10, 1},
        {{"--at", "0:start", "--gif", "a.gif", "--speed", "2.00000000000"}, 0, 0, 2, 1},
        {{"--at", "0:start", "--gif", "a.gif", "--speed", "0.25", "--scale", "1.5e0"}, 0, 0, 0.25, 1.5},
        {{"--at", "0:start", "--gif", "a.gif", "--speed", "16.0", "--scale", "4"}, 0, 0, 16, 4},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.args.back());
        // Fresh for each row, so that a value from the row before cannot stand in for a default.
        trace::Options o;
        std::string error;
        ASSERT_TRUE(trace::ParseArguments(r.args, o, error)) << error;
        // Guards the access to inputs[0] below.
        ASSERT_EQ(o.inputs.size(), 1u);
        EXPECT_EQ(o.inputs[0].t, r.at);
        EXPECT_EQ(o.tickStart, r.tickStart);
        EXPECT_DOUBLE_EQ(o.speed, r.speed);
        EXPECT_DOUBLE_EQ(o.scale, r.scale);
    }
}

// --row gives the cards' captions by slot; the timeline's final state and
// the sums of waits show the program ran on them.
TEST(TraceDriver, RunsFromTheGivenRow) {
    const Ergebnis r = RunDriver({"--row", "99,98,97,96,95,94,93,92,91,90", "--at", "0:select=1", "--at", "0:start"});
    ASSERT_TRUE(r.exited);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("\"caption\":[\"90\",\"91\",\"92\",\"93\",\"94\",\"95\",\"96\",\"97\",\"98\",\"99\"]"),
              std::string::npos)
        << r.out;
    long waited = 0;
    // The key with its quotes and colon is 7 characters long, so at + 7 is where the number
    // begins, and stol stops at the first character that is no digit. Searching on from at + 1
    // finds the next wait.
    for (std::size_t at = r.out.find("\"wait\":"); at != std::string::npos; at = r.out.find("\"wait\":", at + 1))
        waited += std::stol(r.out.substr(at + 7));
    // Ten descending cards make 9 + 8 + ... + 1 = 45 pairs in the wrong order, and exchanging two
    // neighbours puts one pair right. The total is 45 times 3200.
    EXPECT_EQ(waited, 144000);  // Bubble Sort on a descending row: 45 exchanges
}

// --reports adds the procedures' own reports and nothing else: without
// their lines the timeline is the plain one, byte for byte. Every
// comparison report is followed, where the run exchanges, by an exchange
// setting off and then the exchange of the slots.
TEST(TraceDriver, ReportsAddOnlyTheirOwnLines) {
    // The order fixes the index into counts below: 0 pass, 1 compare, 2 range, 3 exchange, 4
    // carry.
    const char* kinds[] = {"\"pass\":", "\"compare\":", "\"range\":", "\"exchange\":", "\"carry\":"};
    for (const char* item : {"0", "1", "2", "3", "4"}) {
        SCOPED_TRACE(item);
        // The same list serves both runs; mit differs from it only by --reports, so any other
        // difference in the output comes from that option.
        const std::vector<std::string> args = {"--row", "25,10,18,30,24,12,35,33,18,20", "--at",
                                               std::string("0:select=") + item, "--at", "0:start"};
        std::vector<std::string> mit = args;
        mit.push_back("--reports");
        const Ergebnis plain = RunDriver(args), reports = RunDriver(mit);
        ASSERT_TRUE(plain.exited && reports.exited);
        ASSERT_EQ(reports.status, 0);
        std::string without;
        int counts[5] = {};
        for (std::size_t at = 0, end; at < reports.out.size(); at = end + 1) {
            end = reports.out.find('\n', at);
            // The line keeps its line break, so that the lines put together again can be compared
            // with the plain output byte for byte.
            const std::string line = reports.out.substr(at, end - at + 1);
            bool report = false;
            // A line that has one of these keys but also "set" is no report: it stays in the
            // timeline and is not counted.
            for (int k = 0; k < 5; ++k)
                if (line.find(kinds[k]) != std::string::npos && line.find("\"set\"") == std::string::npos) {
                    ++counts[k];
                    report = true;
                }
            if (!report) without += line;
        }
        EXPECT_EQ(without, plain.out);
        EXPECT_GT(counts[0], 0);
        EXPECT_GT(counts[1], 0);
        // Comparing two truth values checks both directions: range reports must appear for item 4
        // and must be absent for the other items. The next check does the same for carry with
        // items 2 and 3.
        EXPECT_EQ(counts[2] > 0, std::string(item) == "4");
        EXPECT_EQ(counts[4] > 0, std::string(item) == "2" || std::string(item) == "3");
    }
}

// --help and -h, wherever an option may stand, print the usage with the
// limits of every value on stdout and end with status 0; nothing runs.
TEST(TraceDriver, PrintsTheUsageForHelp) {
    // The row with --bogus after --help shows that help wins over an argument that would otherwise
    // end with status 2.
    const std::vector<std::vector<std::string>> rows = {
        {"--help"}, {"-h"}, {"--at", "0:start", "-h"}, {"--help", "--bogus"}, {"--tick-start", "3", "--help"}};
    for (const auto& args : rows) {
        SCOPED_TRACE(args.front());
        const Ergebnis r = RunDriver(args);
        ASSERT_TRUE(r.exited);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out.rfind("usage: grafische_darstellung_trace ", 0), 0u) << r.out;
        // The limits are those the other tests hold the parser to, so a changed limit has to be
        // changed in the usage text as well.
        for (const char* limit : {"0 to 4503599627370496", "0 to 4294967295", "-1 to 4", "0.25 to 16", "1 to 4"})
            EXPECT_NE(r.out.find(limit), std::string::npos) << limit;
        EXPECT_EQ(r.out.find("\"final\""), std::string::npos) << "a run";
    }
}

// A timeline that cannot be written is a failure: one line, status 1.
TEST(TraceDriver, ATimelineThatCannotBeWrittenFailsWithStatus1) {
    struct Row {
        const char* name;
        // Where the driver's stdout goes; stderr is still read by the test.
        Aufruf to;
        std::string line;
    };
    // On Linux every write to /dev/full fails as on a full disk, which gives the system's text "No
    // space left on device". The second row starts the driver with no open stdout at all.
    const Row rows[] = {
        {"a full disk", {Aufruf::File, "/dev/full", ""},
         "grafische_darstellung_trace: writing the timeline failed: No space left on device\n"},
        {"a closed stdout", {Aufruf::Closed, "", ""}, "grafische_darstellung_trace: cannot write to stdout: it is closed\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Ergebnis r = RunDriver({"--at", "0:start", "--at", "1:close"}, row.to);
        ASSERT_TRUE(r.exited);
        // Status 1 keeps a failed write apart from a refused command line, which ends with 2.
        EXPECT_EQ(r.status, 1);
        // The whole of stderr is compared, line break included, so a second message would fail the
        // test.
        EXPECT_EQ(r.err, row.line);
    }
}

}  // namespace
