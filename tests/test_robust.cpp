// Out-of-range slots stop the program loudly, and the trace driver answers
// every malformed command line with one clear line and status 2.
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "TestHilfe.h"
#include "grafische_Darstellung.h"

namespace {

TEST(SlotTableDeathTest, AnIndexOutsideTheRowAborts) {
    for (int k : {-1, 10, 255, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(k);
        EXPECT_DEATH(Karten[k], "slot " + std::to_string(k) + " is outside the row \\(0 to 9\\)");
    }
}

struct Ergebnis {
    bool exited = false;
    int status = -1;
    std::string out, err;
};

std::string ReadAll(int fd) {
    std::string s;
    char buf[4096];
    ssize_t n;
    while ((n = read(fd, buf, sizeof buf)) > 0) s.append(buf, static_cast<std::size_t>(n));
    return s;
}

// Runs the trace driver with exactly these arguments (no shell in between).
Ergebnis RunDriver(const std::vector<std::string>& args) {
    int out[2], err[2];
    Ergebnis r;
    if (pipe(out) != 0 || pipe(err) != 0) return r;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        dup2(err[1], 2);
        close(out[0]);
        close(err[0]);
        std::vector<char*> argv;
        std::string exe = ROBUST_TRACE_EXE;
        argv.push_back(exe.data());
        std::vector<std::string> copy = args;
        for (auto& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(exe.c_str(), argv.data());
        _exit(127);
    }
    close(out[1]);
    close(err[1]);
    // The timeline of a good run is long; the error text is short. Read the
    // error pipe after stdout so that neither pipe fills up.
    r.out = ReadAll(out[0]);
    r.err = ReadAll(err[0]);
    close(out[0]);
    close(err[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    r.exited = WIFEXITED(status);
    r.status = r.exited ? WEXITSTATUS(status) : -1;
    return r;
}

struct Schlecht {
    std::vector<std::string> args;
    std::string names;  // what the one line must mention
};

TEST(TraceDriver, RefusesEveryMalformedCommandLineWithOneLineAndStatus2) {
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
        {{"--at", "4503599627370497:start"}, "4503599627370497"},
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
    };
    for (const auto& row : table) {
        std::string shown;
        for (const auto& a : row.args) shown += "[" + a + "] ";
        SCOPED_TRACE(shown);
        const Ergebnis r = RunDriver(row.args);
        ASSERT_TRUE(r.exited) << "the driver did not exit normally";
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "") << "a partial timeline";
        ASSERT_FALSE(r.err.empty());
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "not exactly one line: " << r.err;
        EXPECT_EQ(r.err.rfind("grafische_darstellung_trace: ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(row.names), std::string::npos) << r.err;
    }
}

// The same harness sees a good command line through: status 0, a timeline
// ending in the final state, nothing on stderr.
TEST(TraceDriver, RunsAGoodCommandLine) {
    const Ergebnis r = RunDriver({"--at", "0:select=-1", "--at", "0:start", "--at", "1:close"});
    ASSERT_TRUE(r.exited);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("{\"t\":1,\"exit\":true}\n{\"t\":1,\"final\":"), std::string::npos) << r.out;
}

}  // namespace
