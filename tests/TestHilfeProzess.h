// Shared helpers of the tests that run a program as a user's shell would
// (header only: test_gif_befehl links no program code). POSIX.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace testhilfe {

// How a program ended, and what it wrote where the test read it.
struct Beendet {
    bool exited = false;  // it returned or called exit
    int status = -1;      // its exit status, or -1 if it did not exit
    bool signaled = false;
    int signal = 0;
    std::string out, err;
};

// Where a program's stdout goes: a pipe the test reads, /dev/null, a closed
// descriptor, or a file opened for writing (it must exist, as /dev/full).
struct Aufruf {
    enum { Pipe, Null, Closed, File } out = Pipe;
    std::string file;
    std::string cwd;  // the folder it runs in, if not the test's
};

// The whole of a file ("" if it cannot be read).
inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The names in a folder, "." and ".." included.
inline std::set<std::string> Entries(const std::string& dir) {
    std::set<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) names.insert(e->d_name);
        closedir(d);
    }
    return names;
}

// The 64-bit FNV-1a digest of the bytes, as 16 hex digits.
inline std::string Fnv1a64(const std::string& s) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : s) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

namespace detail {

// In the child: stdin from /dev/null, then exe with exactly these arguments
// (no shell in between). Never returns.
[[noreturn]] inline void Exec(const std::string& exe, const std::vector<std::string>& args, const std::string& cwd) {
    const int in = open("/dev/null", O_RDONLY);
    if (in >= 0) dup2(in, 0), close(in);
    if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(125);
    std::vector<std::string> copy = args;
    std::vector<char*> argv{const_cast<char*>(exe.c_str())};
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(exe.c_str(), argv.data());
    _exit(127);
}

inline void Ended(int status, Beendet& r) {
    r.exited = WIFEXITED(status);
    r.status = r.exited ? WEXITSTATUS(status) : -1;
    r.signaled = WIFSIGNALED(status);
    r.signal = r.signaled ? WTERMSIG(status) : 0;
}

}  // namespace detail

// Runs exe with exactly these arguments and waits for its end; stderr is
// read, stdout as the call says. Both pipes are read as they fill, so
// neither holds the program up.
inline Beendet RunProgram(const std::string& exe, const std::vector<std::string>& args, const Aufruf& wie = {}) {
    Beendet r;
    int out[2] = {-1, -1}, err[2];
    if (pipe(err) != 0 || (wie.out == Aufruf::Pipe && pipe(out) != 0)) return r;
    const pid_t pid = fork();
    if (pid == 0) {
        if (wie.out == Aufruf::Pipe) {
            dup2(out[1], 1);
        } else if (wie.out == Aufruf::Closed) {
            close(1);
        } else {
            const int fd = open(wie.out == Aufruf::Null ? "/dev/null" : wie.file.c_str(), O_WRONLY);
            if (fd < 0) _exit(126);
            dup2(fd, 1);
            close(fd);
        }
        dup2(err[1], 2);
        for (int fd : {out[0], out[1], err[0], err[1]})
            if (fd > 2) close(fd);
        detail::Exec(exe, args, wie.cwd);
    }
    if (out[1] >= 0) close(out[1]);
    close(err[1]);
    pollfd fds[2] = {{err[0], POLLIN, 0}, {out[0], POLLIN, 0}};
    std::string* into[2] = {&r.err, &r.out};
    int open_ = out[0] >= 0 ? 2 : 1;
    char buf[1 << 14];
    while (open_ > 0 && poll(fds, out[0] >= 0 ? 2 : 1, -1) > 0) {
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            const ssize_t n = read(fds[i].fd, buf, sizeof buf);
            if (n > 0) {
                into[i]->append(buf, static_cast<std::size_t>(n));
            } else {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open_;
            }
        }
    }
    int status = 0;
    waitpid(pid, &status, 0);
    detail::Ended(status, r);
    return r;
}

// Runs a command line through /bin/sh; what it printed (its status in
// *status if asked for).
inline std::string Output(const std::string& command, int* status = nullptr) {
    const Beendet r = RunProgram("/bin/sh", {"-c", command});
    if (status) *status = r.status;
    return r.out;
}

// A program still running, for a test that watches it: its stdout is a pipe
// the test may leave unread (which holds the program up once it is full).
struct Laeuft {
    pid_t pid = -1;
    int out = -1;  // the pipe's reading end
};

// Starts exe with exactly these arguments; stderr goes to errFile if one is
// named, else where the test's goes.
inline Laeuft StartProgram(const std::string& exe, const std::vector<std::string>& args,
                           const std::string& errFile = "") {
    Laeuft l;
    int out[2];
    if (pipe(out) != 0) return l;
    l.pid = fork();
    if (l.pid == 0) {
        close(out[0]);
        dup2(out[1], 1);
        close(out[1]);
        if (!errFile.empty()) {
            const int e = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (e < 0) _exit(126);
            dup2(e, 2);
            close(e);
        }
        detail::Exec(exe, args, "");
    }
    close(out[1]);
    l.out = out[0];
    return l;
}

// Waits for its end (a program held up by a full pipe must be read to the
// end or sent a signal first), then closes the pipe.
inline Beendet WaitFor(Laeuft& l) {
    Beendet r;
    int status = 0;
    if (l.pid > 0 && waitpid(l.pid, &status, 0) == l.pid) detail::Ended(status, r);
    if (l.out >= 0) close(l.out);
    l = {};
    return r;
}

}  // namespace testhilfe
