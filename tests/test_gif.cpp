// The run as an animated GIF: frames, delays and pictures as a decoder sees
// them, the option values, and what a failed export leaves behind.
#include <dirent.h>
#include <fcntl.h>
#include <gif_lib.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>

#include "TestHilfe.h"
#include "TestHilfeProzess.h"
#include "trace/Argumente.h"
#include "trace/GifExport.h"
#include "vcl/Forms.h"
#include "vcl/Graphics.h"

namespace {

// The palette is exact for the program's named colours and greys; text
// blended into lime, aqua and red lands within this much of its colour.
constexpr int kPaletteError = 4;

struct Gif {
    int width = 0, height = 0, frames = 0;
    std::int64_t delays = 0;  // hundredths of a second
    std::int64_t played = 0;  // the same as browsers play them: a delay under 2 as 10
    int shortest = 1 << 30;   // the shortest delay of a frame
    bool loops = false;
    int repeated = 0;  // frames whose picture is the one before
    vcl::TBitmap first, last;  // the first frame, and the picture after the last
};

Gif Decode(const std::string& path) {
    Gif out;
    int code = 0;
    GifFileType* g = DGifOpenFileName(path.c_str(), &code);
    if (g == nullptr) {
        ADD_FAILURE() << path << ": " << GifErrorString(code);
        return out;
    }
    if (DGifSlurp(g) != GIF_OK) {
        ADD_FAILURE() << path << ": " << GifErrorString(g->Error);
        DGifCloseFile(g, &code);
        return out;
    }
    out.width = g->SWidth;
    out.height = g->SHeight;
    out.frames = g->ImageCount;
    vcl::TBitmap canvas{g->SWidth, g->SHeight, std::vector<std::uint32_t>(std::size_t(g->SWidth * g->SHeight), 0)};
    vcl::TBitmap shown;
    for (int i = 0; i < g->ImageCount; ++i) {
        const SavedImage& s = g->SavedImages[i];
        GraphicsControlBlock gcb{};
        EXPECT_EQ(DGifSavedExtensionToGCB(g, i, &gcb), GIF_OK);
        out.delays += gcb.DelayTime;
        out.played += gcb.DelayTime < 2 ? 10 : gcb.DelayTime;
        out.shortest = std::min(out.shortest, gcb.DelayTime);
        if (i == 0)
            for (int e = 0; e < s.ExtensionBlockCount; ++e)
                out.loops |= s.ExtensionBlocks[e].Function == APPLICATION_EXT_FUNC_CODE &&
                             std::string(reinterpret_cast<char*>(s.ExtensionBlocks[e].Bytes), 11) == "NETSCAPE2.0";
        const ColorMapObject* map = s.ImageDesc.ColorMap ? s.ImageDesc.ColorMap : g->SColorMap;
        const GifImageDesc& d = s.ImageDesc;
        for (int y = 0; y < d.Height; ++y)
            for (int x = 0; x < d.Width; ++x) {
                const GifColorType c = map->Colors[s.RasterBits[y * d.Width + x]];
                canvas.Pixels[std::size_t((d.Top + y) * canvas.Width + d.Left + x)] =
                    std::uint32_t(c.Red) << 16 | std::uint32_t(c.Green) << 8 | c.Blue;
            }
        if (i == 0) out.first = canvas;
        if (i > 0 && canvas.Pixels == shown.Pixels) ++out.repeated;
        shown = canvas;
    }
    out.last = canvas;
    DGifCloseFile(g, &code);
    return out;
}

// The largest difference of one colour channel between two pictures.
int Difference(const vcl::TBitmap& a, const vcl::TBitmap& b) {
    EXPECT_EQ(a.Width, b.Width);
    EXPECT_EQ(a.Height, b.Height);
    if (a.Pixels.size() != b.Pixels.size()) return 256;
    int worst = 0;
    for (std::size_t i = 0; i < a.Pixels.size(); ++i)
        for (int shift = 0; shift <= 16; shift += 8)
            worst = std::max(worst, std::abs(int((a.Pixels[i] >> shift) & 0xFF) - int((b.Pixels[i] >> shift) & 0xFF)));
    return worst;
}

// The window painted at time t of a schedule.
vcl::TBitmap Screenshot(std::vector<trace::Input> inputs, std::uint64_t t, double scale) {
    vcl::TBitmap shot;
    inputs.push_back(CallAt(t, [&shot, scale] { vcl::PaintClientArea(*vcl::Application.MainForm(), scale, shot); }));
    Simulate(inputs);
    return shot;
}

std::string TempName(const std::string& name) {
    return ::testing::TempDir() + "gd_gif_" + std::to_string(getpid()) + "_" + name;
}

using testhilfe::Entries;

struct Export {
    std::vector<Event> events;
    bool ok = false;
    std::string error;
};

Export ExportTo(const std::string& path, std::vector<trace::Input> inputs, double speed = 1, double scale = 1) {
    trace::Options o;
    o.inputs = std::move(inputs);
    o.gif = path;
    o.speed = speed;
    o.scale = scale;
    Export x;
    trace::GifExport gif;
    if (!gif.Open(o, x.error)) return x;
    x.ok = gif.Run(
        o, [&x](const Event& e) { x.events.push_back(e); }, x.error);
    return x;
}

struct Case {
    const char* name;
    std::vector<trace::Input> inputs;
    double speed, scale;
    bool sorts = true;       // the row ends sorted
    std::size_t folded = 0;  // moments that share a hundredth with the next
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class GifRun : public ::testing::TestWithParam<Case> {};

// Frames: one for the opening window and one for each later moment with a
// visible write or a click that changes the picture, moments closer than the
// GIF's hundredth of a second sharing one; no frame repeats the picture
// before it; delays: the whole timeline plus the hold.
TEST_P(GifRun, FramesDelaysAndPictures) {
    const Case& c = GetParam();
    const std::string path = TempName(std::string(c.name) + ".gif");
    const Export x = ExportTo(path, c.inputs, c.speed, c.scale);
    ASSERT_TRUE(x.ok) << x.error;
    const Gif gif = Decode(path);
    std::remove(path.c_str());

    std::set<std::uint64_t> moments = {0};
    for (const Event& e : x.events)
        if (e.type == Event::Set || (e.type == Event::Input && e.input != Action::Close)) moments.insert(e.t);
    // The window as it stands just after each moment, all in one replay.
    std::map<std::uint64_t, vcl::TBitmap> after;
    std::vector<trace::Input> replay = c.inputs;
    for (std::uint64_t t : moments)
        replay.push_back(CallAt(t + 1, [&after, t, &c] {
            vcl::PaintClientArea(*vcl::Application.MainForm(), c.scale, after[t]);
        }));
    Simulate(replay);
    ASSERT_EQ(after.size(), moments.size());
    std::set<long long> hundredths;
    std::size_t changes = 0;
    const vcl::TBitmap* before = nullptr;
    for (const auto& [t, picture] : after) {
        if (before == nullptr || picture.Pixels != before->Pixels) {
            hundredths.insert(std::llround(static_cast<double>(t) / (10 * c.speed)));
            ++changes;
        }
        before = &picture;
    }
    EXPECT_EQ(gif.frames, static_cast<int>(hundredths.size()));
    EXPECT_EQ(changes - hundredths.size(), c.folded);
    EXPECT_EQ(gif.repeated, 0) << "frames that show the picture of the frame before";

    const double duration = static_cast<double>(x.events.back().t + trace::kGifHoldMs) / c.speed;
    EXPECT_LE(std::abs(static_cast<double>(gif.delays) * 10 - duration), 5.0);
    EXPECT_GE(gif.shortest, 2);
    EXPECT_TRUE(gif.loops);

    const std::uint64_t first = c.inputs.front().t;
    const vcl::TBitmap opening = Screenshot({}, 0, c.scale);
    EXPECT_EQ(gif.width, opening.Width);
    EXPECT_EQ(gif.height, opening.Height);
    if (first > 0) {
        EXPECT_LE(Difference(gif.first, opening), kPaletteError);
    }
    const vcl::TBitmap end = Screenshot(c.inputs, x.events.back().t + 1, c.scale);
    EXPECT_LE(Difference(gif.last, end), kPaletteError);
    EXPECT_GT(Difference(end, opening), 100);  // the sorted row is no longer the opening one
    if (c.sorts) {
        EXPECT_EQ(Final(x.events).caption,
                  (std::array<std::string, 10>{"10", "12", "18", "18", "20", "24", "25", "30", "33", "35"}));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Schedules, GifRun,
    ::testing::Values(
        Case{"einfuegen_after_a_pause", {At(1500, Action::Select, 3), At(1500, Action::Start)}, 1, 1},
        Case{"two_runs",
             {At(0, Action::Select, 3), At(0, Action::Start), At(50000, Action::Select, 1), At(50000, Action::Start)},
             1,
             1},
        Case{"nested", {At(0, Action::Select, 3), At(0, Action::Start), At(20000, Action::Start)}, 1, 1, false},
        Case{"quick", {At(0, Action::Select, 4), At(0, Action::Start)}, 1, 1},
        Case{"fast", {At(700, Action::Select, 3), At(700, Action::Start)}, 4, 1},
        Case{"projector", {At(700, Action::Select, 3), At(700, Action::Start)}, 1, 2}),
    [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

// At the highest speed, moments of a run lie a hundredth of a second apart,
// and browsers show a frame that short for a tenth. Such a picture gives way
// to the next: no frame is shorter than two hundredths, the animation plays
// in a browser as long as the run takes at that speed (within 1 %), and it
// ends on the run's last picture.
TEST(GifTiming, NoFrameShorterThanTwoHundredthsAtTheHighestSpeed) {
    for (int item : {0, 4}) {
        SCOPED_TRACE(item);
        const std::vector<trace::Input> run = {At(0, Action::Select, item), At(0, Action::Start)};
        const std::string path = TempName("speed16_" + std::to_string(item) + ".gif");
        const Export x = ExportTo(path, run, 16);
        ASSERT_TRUE(x.ok) << x.error;
        const Gif gif = Decode(path);
        std::remove(path.c_str());
        EXPECT_GE(gif.shortest, 2);
        const double duration = static_cast<double>(x.events.back().t + trace::kGifHoldMs) / 16;
        EXPECT_LE(std::abs(static_cast<double>(gif.played) * 10 - duration), duration / 100)
            << "a browser plays " << gif.played * 10 << " ms for a run of " << duration << " ms";
        const vcl::TBitmap end = Screenshot(run, x.events.back().t + 1, 1);
        EXPECT_LE(Difference(gif.last, end), kPaletteError);
    }
}

// The frames of a part, as the Zeitleiste's GIF takes them (GifPlan, the
// rule of the export above), worked out by hand: hundredths from the part's
// start, a picture shown for less than two gives way to the next, the last
// one stays three seconds divided by the tempo; marks in either order give
// the same part, and the delays add up to the part and the hold.
TEST(GifTiming, APartsFramesByHand) {
    struct Row {
        std::vector<std::uint64_t> moments;
        double a, b, speed;
        std::vector<std::pair<double, std::int64_t>> frames;
    };
    const std::vector<std::uint64_t> m = {0, 5, 10, 30, 100, 1000};
    const Row rows[] = {
        {m, 0, 1000, 1, {{10, 3}, {30, 7}, {100, 90}, {1000, 300}}},
        {m, 0, 1000, 2, {{10, 2}, {30, 3}, {100, 45}, {1000, 150}}},
        {m, 0, 1000, 0.25, {{0, 2}, {5, 2}, {10, 8}, {30, 28}, {100, 360}, {1000, 1200}}},
        {m, 20.5, 999.5, 1, {{30, 8}, {100, 390}}},
        {{0, 400, 800}, 300, 600, 1, {{300, 10}, {400, 320}}},
        {{0, 400, 800}, 500, 500, 1, {{500, 300}}},
    };
    for (const Row& r : rows) {
        for (const auto& [a, b] : {std::pair{r.a, r.b}, std::pair{r.b, r.a}}) {
            SCOPED_TRACE(std::to_string(a) + " to " + std::to_string(b) + " at " + std::to_string(r.speed));
            std::vector<std::pair<double, std::int64_t>> got;
            std::int64_t sum = 0;
            for (const trace::GifBild& f : trace::GifPlan(r.moments, a, b, r.speed)) {
                got.emplace_back(f.t, f.delay);
                sum += f.delay;
            }
            EXPECT_EQ(got, r.frames);
            EXPECT_EQ(sum, std::llround((std::abs(b - a) + trace::kGifHoldMs) / (10 * r.speed)));
        }
    }
}

// The export paints the client area a window gets on a display without a
// window manager: the whole outer size, no pretended frame taken off it.
TEST(GifPicture, TheClientAreaIsTheWholeOuterSize) {
    struct Row {
        double scale;
        int width, height;
    };
    for (const Row& r : {Row{1, 632, 426}, Row{2, 1264, 852}}) {
        const vcl::TBitmap shot = Screenshot({}, 0, r.scale);
        EXPECT_EQ(shot.Width, r.width) << r.scale;
        EXPECT_EQ(shot.Height, r.height) << r.scale;
    }
}

TEST(GifOptions, ValuesInRange) {
    struct Row {
        std::vector<std::string> args;
        double speed, scale;
    };
    const Row rows[] = {
        {{"--gif", "a.gif"}, 1, 1},
        {{"--gif", "a.gif", "--speed", "0.25", "--scale", "2"}, 0.25, 2},
        {{"--speed", "16", "--scale", "1.5", "--gif", "a.gif"}, 16, 1.5},
        {{"--scale", "4", "--gif", "a.gif", "--speed", "2.5"}, 2.5, 4},
    };
    for (const Row& r : rows) {
        trace::Options o;
        std::string error;
        EXPECT_TRUE(trace::ParseArguments(r.args, o, error)) << error;
        EXPECT_DOUBLE_EQ(o.speed, r.speed) << r.args[1];
        EXPECT_DOUBLE_EQ(o.scale, r.scale) << r.args[1];
    }
}

TEST(GifOptions, BadValuesNameTheArgument) {
    const std::vector<std::vector<std::string>> rows = {
        {"--speed", "0.2"}, {"--speed", "17"},  {"--speed", "1e2"}, {"--speed", "-2"}, {"--speed", "2.5.1"},
        {"--speed", "."},   {"--scale", "0.5"}, {"--scale", "5"},   {"--scale", "x"},  {"--gif"},
        // Numbers the reader refuses, with --gif given.
        {"--speed", "+2", "--gif", "a.gif"},  {"--speed", "inf", "--gif", "a.gif"}, {"--speed", "nan", "--gif", "a.gif"},
        {"--speed", "1e", "--gif", "a.gif"},  {"--speed", "0x2", "--gif", "a.gif"}, {"--speed", "1,5", "--gif", "a.gif"},
        {"--speed", " 2", "--gif", "a.gif"},  {"--speed", "2 ", "--gif", "a.gif"},  {"--speed", "1e99999", "--gif", "a.gif"},
        {"--scale", "-0", "--gif", "a.gif"},  {"--scale", "2e-0.5", "--gif", "a.gif"},
        {"--speed"},        {"--scale"},        {"--speed", "2"},   {"--scale", "2"},  // without --gif
    };
    for (const auto& args : rows) {
        trace::Options o;
        std::string error;
        EXPECT_FALSE(trace::ParseArguments(args, o, error)) << args[0];
        EXPECT_EQ(error.rfind(args[0], 0), 0u) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

// A file name that cannot be written fails before anything runs and leaves
// nothing in the folder.
TEST(GifFailure, UnwritablePathLeavesNoFile) {
    // A folder of the test's own: other tests and programs write to the
    // system's temporary folder while this one runs.
    std::string pattern = TempName("eltern_XXXXXX");
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::string parent = pattern + "/";
    const std::string dir = parent + "dir";
    const std::string file = parent + "plain";
    ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
    std::FILE* f = std::fopen(file.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    const std::string paths[] = {dir, dir + "/", dir + "/missing/x.gif", file + "/x.gif"};
    for (const std::string& path : paths) {
        const std::set<std::string> before = Entries(parent), inside = Entries(dir);
        const Export x = ExportTo(path, {At(0, Action::Select, 3), At(0, Action::Start)});
        EXPECT_FALSE(x.ok) << path;
        EXPECT_TRUE(x.events.empty()) << path;  // nothing ran
        EXPECT_NE(x.error.find(path), std::string::npos) << x.error;
        EXPECT_EQ(Entries(parent), before) << path;
        EXPECT_EQ(Entries(dir), inside) << path;
    }
    rmdir(dir.c_str());
    std::remove(file.c_str());
    rmdir(pattern.c_str());
}

// The driver's own contract: one line on stderr, status 2, no timeline.
TEST(GifFailure, DriverExitsWithStatusTwo) {
    const std::string out = TempName("out.txt"), err = TempName("err.txt");
    const std::string command =
        std::string("'") + TRACE_EXE + "' --at 0:start --gif /nonexistent-folder/x.gif >'" + out + "' 2>'" + err + "'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    struct stat st {};
    EXPECT_EQ(stat(out.c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 0);
    std::FILE* f = std::fopen(err.c_str(), "r");
    ASSERT_NE(f, nullptr);
    char line[512] = {};
    ASSERT_NE(std::fgets(line, sizeof line, f), nullptr);
    EXPECT_NE(std::string(line).find("--gif /nonexistent-folder/x.gif"), std::string::npos) << line;
    EXPECT_EQ(std::fgets(line, sizeof line, f), nullptr);  // one line only
    std::fclose(f);
    std::remove(out.c_str());
    std::remove(err.c_str());
}

// A write that fails halfway (here: the file size limit) removes the
// unfinished file; the driver says so in one line and ends with status 1.
TEST(GifFailure, FailedWriteLeavesNoFile) {
    const std::string dir = TempName("full");
    ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
    const std::string err = TempName("full_err.txt");
    const std::string command = std::string("bash -c \"trap '' XFSZ; ulimit -f 4; exec '") + TRACE_EXE +
                                "' --at 0:select=3 --at 0:start --gif '" + dir + "/x.gif'\" >/dev/null 2>'" + err + "'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(Entries(dir), (std::set<std::string>{".", ".."}));
    std::FILE* f = std::fopen(err.c_str(), "r");
    ASSERT_NE(f, nullptr);
    char line[512] = {};
    ASSERT_NE(std::fgets(line, sizeof line, f), nullptr);
    // The cause, said once: no guess at it beside the system's own word.
    EXPECT_EQ(std::string(line),
              "grafische_darstellung_trace: --gif " + dir + "/x.gif: writing a frame failed: File too large\n");
    EXPECT_EQ(std::fgets(line, sizeof line, f), nullptr);
    std::fclose(f);
    std::remove(err.c_str());
    rmdir(dir.c_str());
}

using Lauf = testhilfe::Beendet;

// Whether the export's unfinished file appears beside the target while the
// driver runs (a bound of 30 s, which only stops a hung test).
bool UnfinishedFileAppears(const std::string& dir) {
    for (int i = 0; i < 3000; ++i) {
        for (const std::string& e : Entries(dir))
            if (e.rfind(".gif-", 0) == 0) return true;
        usleep(10000);
    }
    return false;
}

std::string Slurp(const std::string& path) {
    std::string s;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        char buf[4096];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
        std::fclose(f);
    }
    return s;
}

// Runs the driver with these arguments, the timeline thrown away.
Lauf RunDriver(const std::vector<std::string>& args) {
    testhilfe::Aufruf wie;
    wie.out = testhilfe::Aufruf::Null;
    return testhilfe::RunProgram(TRACE_EXE, args, wie);
}

// A scratch folder of its own for each case.
std::string ScratchDir(const std::string& name) {
    const std::string dir = TempName(name);
    EXPECT_EQ(mkdir(dir.c_str(), 0755), 0) << dir;
    return dir;
}

void RemoveDir(const std::string& dir) {
    for (const std::string& e : Entries(dir))
        if (e != "." && e != "..") std::remove((dir + "/" + e).c_str());
    rmdir(dir.c_str());
}

// An existing target that is not a regular file (a device, a named pipe) is
// refused before anything runs and stays what it was.
TEST(GifTarget, ANodeThatIsNoRegularFileIsRefusedAndKept) {
    struct Row {
        const char* name;
        mode_t type;
        bool needsRoot;
    };
    const Row rows[] = {
        {"pipe", S_IFIFO, false},
        {"null_device", S_IFCHR, true},  // the numbers of /dev/null
        {"full_device", S_IFCHR, true},  // the numbers of /dev/full
        {"link_to_stdout", S_IFLNK, false},  // as /dev/stdout is; the driver's stdout is /dev/null
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.needsRoot && geteuid() != 0) {
            std::printf("[ SKIPPED  ] %s: making a device node needs root\n", row.name);
            continue;
        }
        const std::string dir = ScratchDir(std::string("node_") + row.name);
        const std::string node = dir + "/" + row.name;
        const dev_t dev = std::string(row.name) == "full_device" ? makedev(1, 7) : makedev(1, 3);
        if (row.type == S_IFLNK)
            ASSERT_EQ(symlink("/proc/self/fd/1", node.c_str()), 0) << node;
        else
            ASSERT_EQ(mknod(node.c_str(), row.type | 0666, row.type == S_IFCHR ? dev : 0), 0) << node;
        const Lauf r = RunDriver({"--at", "0:start", "--gif", node});
        EXPECT_TRUE(r.exited);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, "grafische_darstellung_trace: --gif " + node + ": exists and is not a regular file\n");
        struct stat st {};
        ASSERT_EQ(lstat(node.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & S_IFMT, row.type) << "the node was replaced";
        if (row.type == S_IFCHR) {
            EXPECT_EQ(st.st_rdev, dev);
        }
        EXPECT_EQ(Entries(dir), (std::set<std::string>{".", "..", row.name}));
        RemoveDir(dir);
    }
    if (geteuid() != 0) GTEST_SKIP() << "the device cases need root (mknod); only the pipe was tried";
}

// A symbolic link stays a link and the picture lands in the file it points
// to; a file that is replaced keeps its mode.
TEST(GifTarget, ALinkStaysALinkAndAFileKeepsItsMode) {
    const std::string dir = ScratchDir("link");
    const std::string file = dir + "/bild.gif", link = dir + "/verweis.gif";
    {
        std::FILE* f = std::fopen(file.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("alt", f);
        std::fclose(f);
    }
    ASSERT_EQ(chmod(file.c_str(), 0640), 0);
    ASSERT_EQ(symlink("bild.gif", link.c_str()), 0);
    const std::vector<trace::Input> run = {At(0, Action::Select, 3), At(0, Action::Start)};

    for (const std::string& target : {link, file}) {
        SCOPED_TRACE(target);
        ASSERT_EQ(chmod(file.c_str(), 0640), 0);
        std::remove(file.c_str());
        {
            std::FILE* f = std::fopen(file.c_str(), "w");
            ASSERT_NE(f, nullptr);
            std::fputs("alt", f);
            std::fclose(f);
        }
        ASSERT_EQ(chmod(file.c_str(), 0640), 0);
        const Export x = ExportTo(target, run);
        ASSERT_TRUE(x.ok) << x.error;
        struct stat st {};
        ASSERT_EQ(lstat(link.c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link was replaced by a file";
        ASSERT_EQ(lstat(file.c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_mode & 07777, 0640u);
        EXPECT_EQ(Slurp(file).rfind("GIF89a", 0), 0u) << "the file behind the link holds no picture";
        EXPECT_EQ(Entries(dir), (std::set<std::string>{".", "..", "bild.gif", "verweis.gif"}));
    }
    // A link to nothing is refused: writing would make a file appear elsewhere.
    const std::string dangling = dir + "/ins_leere.gif";
    ASSERT_EQ(symlink("fehlt/x.gif", dangling.c_str()), 0);
    const Export x = ExportTo(dangling, run);
    EXPECT_FALSE(x.ok);
    EXPECT_NE(x.error.find("--gif " + dangling + ": is a symbolic link to nothing"), std::string::npos) << x.error;
    RemoveDir(dir);
}

// An existing file without write permission stays as it is, as cp leaves
// it (also for root, who could write it); once the protection is removed,
// the picture replaces it.
TEST(GifTarget, AWriteProtectedFileIsKept) {
    const std::string dir = ScratchDir("schutz");
    const std::string file = dir + "/x.gif";
    {
        std::FILE* f = std::fopen(file.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("alt", f);
        std::fclose(f);
    }
    ASSERT_EQ(chmod(file.c_str(), 0444), 0);
    const std::vector<trace::Input> run = {At(0, Action::Select, 3), At(0, Action::Start)};
    const Export refused = ExportTo(file, run, 16);
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.events.empty());  // nothing ran
    EXPECT_EQ(refused.error, "--gif " + file + ": is write-protected; remove the protection to replace it");
    EXPECT_EQ(Slurp(file), "alt");
    EXPECT_EQ(Entries(dir), (std::set<std::string>{".", "..", "x.gif"}));
    ASSERT_EQ(chmod(file.c_str(), 0644), 0);
    const Export replaced = ExportTo(file, run, 16);
    EXPECT_TRUE(replaced.ok) << replaced.error;
    EXPECT_EQ(Slurp(file).rfind("GIF89a", 0), 0u);
    RemoveDir(dir);
}

// Any name the file system takes is written, up to its 255 bytes: the
// unfinished file beside it has a short name of its own.
TEST(GifTarget, ANameOfAnyLengthTheFileSystemTakes) {
    const std::string dir = ScratchDir("lang");
    for (std::size_t length : {245u, 250u, 255u}) {
        SCOPED_TRACE(length);
        const std::string name = std::string(length - 4, 'a') + ".gif";
        const Export x = ExportTo(dir + "/" + name, {At(0, Action::Select, 3), At(0, Action::Start)}, 16);
        EXPECT_TRUE(x.ok) << x.error;
        EXPECT_EQ(Slurp(dir + "/" + name).rfind("GIF89a", 0), 0u);
        EXPECT_EQ(Entries(dir), (std::set<std::string>{".", "..", name}));
        std::remove((dir + "/" + name).c_str());
    }
    RemoveDir(dir);
}

// Whatever takes the target's place while the export runs (a named pipe, a
// link to a device) is not replaced when the picture is done: the driver
// ends with status 1, the node stays, and no unfinished file is left. The
// driver is held inside its run by a stdout nobody reads until the node is
// in place.
TEST(GifTarget, ANodePutInPlaceDuringTheExportIsKept) {
    struct Row {
        const char* name;
        mode_t type;
    };
    for (const Row& row : {Row{"pipe", S_IFIFO}, Row{"link_to_device", S_IFLNK}}) {
        SCOPED_TRACE(row.name);
        const std::string dir = ScratchDir(std::string("swap_") + row.name);
        const std::string target = dir + "/x.gif", err = dir + "/err";
        {
            std::FILE* f = std::fopen(target.c_str(), "w");
            ASSERT_NE(f, nullptr);
            std::fputs("alt", f);
            std::fclose(f);
        }
        std::vector<std::string> args = {"--gif", target, "--speed", "16"};
        for (int run = 0; run < 8; ++run) {
            args.push_back("--at");
            args.push_back(std::to_string(run * 110000) + ":start");
        }
        testhilfe::Laeuft driver = testhilfe::StartProgram(TRACE_EXE, args, err);
        ASSERT_GT(driver.pid, 0);
        EXPECT_TRUE(UnfinishedFileAppears(dir)) << "no unfinished file appeared";
        ASSERT_EQ(unlink(target.c_str()), 0);
        if (row.type == S_IFIFO)
            ASSERT_EQ(mkfifo(target.c_str(), 0644), 0);
        else
            ASSERT_EQ(symlink("/dev/null", target.c_str()), 0);
        char buffer[1 << 16];
        std::size_t timeline = 0;
        for (ssize_t n; (n = read(driver.out, buffer, sizeof buffer)) > 0;) timeline += static_cast<std::size_t>(n);
        EXPECT_GT(timeline, sizeof buffer) << "the driver was not held inside its run";
        const testhilfe::Beendet r = testhilfe::WaitFor(driver);
        EXPECT_TRUE(r.exited && r.status == 1) << "status " << r.status << ", signal " << r.signal;
        EXPECT_EQ(Slurp(err), "grafische_darstellung_trace: --gif " + target + ": exists and is not a regular file\n");
        struct stat st {};
        ASSERT_EQ(lstat(target.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & S_IFMT, row.type) << "the node was replaced";
        std::remove(err.c_str());
        EXPECT_EQ(Entries(dir), (std::set<std::string>{".", "..", "x.gif"}));
        RemoveDir(dir);
    }
}

// SIGINT or SIGTERM during an export ends the driver as the signal does, the
// unfinished file removed and an existing target untouched. The driver is
// held inside its run by a stdout nobody reads.
TEST(GifTarget, ASignalDuringTheExportRemovesTheUnfinishedFile) {
    for (int sig : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(sig);
        const std::string dir = ScratchDir("signal_" + std::to_string(sig));
        const std::string target = dir + "/x.gif";
        {
            std::FILE* f = std::fopen(target.c_str(), "w");
            ASSERT_NE(f, nullptr);
            std::fputs("alt", f);
            std::fclose(f);
        }
        std::vector<std::string> args = {"--gif", target};
        for (int run = 0; run < 12; ++run) args.push_back("--at"), args.push_back(std::to_string(run * 110000) + ":start");
        testhilfe::Laeuft driver = testhilfe::StartProgram(TRACE_EXE, args);
        ASSERT_GT(driver.pid, 0);
        EXPECT_TRUE(UnfinishedFileAppears(dir)) << "no unfinished file appeared";
        kill(driver.pid, sig);
        const testhilfe::Beendet r = testhilfe::WaitFor(driver);
        EXPECT_TRUE(r.signaled && r.signal == sig) << "status " << r.status << ", signal " << r.signal;
        EXPECT_EQ(Entries(dir), (std::set<std::string>{".", "..", "x.gif"}));
        EXPECT_EQ(Slurp(target), "alt");
        RemoveDir(dir);
    }
}

}  // namespace
