// The window on a screen of double density: the real program under Xvfb at
// QT_SCALE_FACTOR=2 on a 192-dpi screen against QT_SCALE_FACTOR=1 on a 96-dpi
// screen. Both are grabbed as they open and again when the first card of a
// run has dropped; at scale 2 every shape (cards, pointers, button, radio
// group and its items) must stand where the scale-1 shape stands, doubled.
// Positions are compared, not pixels. The menu entry's projector action
// must open the window the same way on an ordinary screen.
//
// The same binary is the grab script's detector: `test_dpi STATE FILE SCALE`
// exits 0 when the grab in FILE shows STATE (see main at the end).
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A grab of one window, 0xRRGGBB a pixel.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

std::uint32_t BigEndian(const std::vector<unsigned char>& d, std::size_t at) {
    return std::uint32_t(d[at]) << 24 | std::uint32_t(d[at + 1]) << 16 | std::uint32_t(d[at + 2]) << 8 | d[at + 3];
}

// Reads what xwd writes for a 24-bit TrueColor window; false on anything else.
bool ReadXwd(const std::string& path, Picture& p) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (d.size() < 100) return false;
    auto field = [&](int i) { return BigEndian(d, static_cast<std::size_t>(i) * 4); };
    const std::uint32_t headerSize = field(0), format = field(2), byteOrder = field(7), bitsPerPixel = field(11),
                        bytesPerLine = field(12), redMask = field(14), ncolors = field(19);
    p.width = static_cast<int>(field(4));
    p.height = static_cast<int>(field(5));
    if (format != 2 || bitsPerPixel != 32 || redMask != 0xFF0000) return false;
    const std::size_t start = headerSize + std::size_t(ncolors) * 12;
    if (d.size() < start + std::size_t(bytesPerLine) * p.height) return false;
    p.pixels.resize(static_cast<std::size_t>(p.width) * p.height);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const std::size_t at = start + std::size_t(y) * bytesPerLine + std::size_t(x) * 4;
            const std::uint32_t v = byteOrder == 0 ? std::uint32_t(d[at]) | std::uint32_t(d[at + 1]) << 8 |
                                                         std::uint32_t(d[at + 2]) << 16
                                                   : BigEndian(d, at) & 0xFFFFFF;
            p.pixels[static_cast<std::size_t>(y) * p.width + x] = v & 0xFFFFFF;
        }
    return true;
}

// A shape: a connected set of pixels that differ from the window's face
// colour, given by its bounding box (x1, y1 inclusive).
struct Shape {
    int x0, y0, x1, y1;
};

bool Differs(std::uint32_t c) {
    const int face = 0xF0;
    for (int shift : {16, 8, 0})
        if (std::abs(int((c >> shift) & 0xFF) - face) > 8) return true;
    return false;
}

// The shapes at least `least` pixels wide and high (smaller ones are letters,
// whose outline depends on the font's hinting at each size).
std::vector<Shape> Shapes(const Picture& p, int least) {
    std::vector<int> seen(p.pixels.size(), 0);
    std::vector<Shape> out;
    std::vector<int> stack;
    for (int start = 0; start < static_cast<int>(p.pixels.size()); ++start) {
        if (seen[start] || !Differs(p.pixels[start])) continue;
        Shape s{p.width, p.height, -1, -1};
        stack.push_back(start);
        seen[start] = 1;
        while (!stack.empty()) {
            const int i = stack.back();
            stack.pop_back();
            const int x = i % p.width, y = i / p.width;
            s.x0 = std::min(s.x0, x), s.y0 = std::min(s.y0, y), s.x1 = std::max(s.x1, x), s.y1 = std::max(s.y1, y);
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= p.width || ny >= p.height) continue;
                    const int j = ny * p.width + nx;
                    if (!seen[j] && Differs(p.pixels[j])) {
                        seen[j] = 1;
                        stack.push_back(j);
                    }
                }
        }
        if (s.x1 - s.x0 + 1 >= least && s.y1 - s.y0 + 1 >= least) out.push_back(s);
    }
    return out;
}

// A shape of the scale-1 grab, doubled, matches one of the scale-2 grab
// when every edge lies within two device pixels.
bool Near(const Shape& one, const Shape& two) {
    return std::abs(2 * one.x0 - two.x0) <= 2 && std::abs(2 * one.y0 - two.y0) <= 2 &&
           std::abs(2 * one.x1 + 1 - two.x1) <= 2 && std::abs(2 * one.y1 + 1 - two.y1) <= 2;
}

std::string Describe(const Shape& s) {
    std::ostringstream o;
    o << "(" << s.x0 << "," << s.y0 << ")-(" << s.x1 << "," << s.y1 << ")";
    return o.str();
}

// A control's rectangle from the form's layout, in scale-1 pixels.
struct Rect {
    const char* name;
    int left, top, width, height;
};

bool HasShapeAt(const std::vector<Shape>& shapes, const Rect& r, int scale) {
    return std::any_of(shapes.begin(), shapes.end(), [&](const Shape& s) {
        return std::abs(s.x0 - r.left * scale) <= scale && std::abs(s.y0 - r.top * scale) <= scale &&
               std::abs(s.x1 + 1 - (r.left + r.width) * scale) <= scale &&
               std::abs(s.y1 + 1 - (r.top + r.height) * scale) <= scale;
    });
}

const std::vector<Rect> kCards = {
    {"Panel01", 28, 153, 47, 49},  {"Panel02", 86, 153, 47, 49},  {"Panel03", 145, 153, 47, 49},
    {"Panel04", 203, 153, 47, 49}, {"Panel05", 262, 153, 47, 49}, {"Panel06", 320, 153, 47, 49},
    {"Panel07", 379, 153, 47, 49}, {"Panel08", 437, 153, 47, 49}, {"Panel09", 496, 153, 47, 49},
    {"Panel10", 554, 153, 47, 49},
};

// The detector's states.
bool Shows(const std::string& state, const Picture& p, int scale) {
    if (state == "offen") {
        const auto shapes = Shapes(p, 12 * scale);
        return std::all_of(kCards.begin(), kCards.end(), [&](const Rect& r) { return HasShapeAt(shapes, r, scale); });
    }
    if (state == "gesenkt") {  // something stands in the band where a dropped card goes
        for (int y = 215 * scale; y < 280 * scale && y < p.height; ++y)
            for (int x = 0; x < p.width; ++x)
                if (Differs(p.At(x, y))) return true;
    }
    return false;
}

std::string gSelf;  // this binary, the grab script's detector

struct Grabs {
    Picture offen, gesenkt;
};

// Grabs the window that `program` opens, at the given scale, in an X server
// of its own whose screen has the given density. `program` is a command
// line for the shell.
Grabs Grab(int scale, int dpi, const std::string& program) {
    char dir[] = "/tmp/test_dpi_XXXXXX";
    if (mkdtemp(dir) == nullptr) return {};
    const std::string screen = "-noreset -screen 0 2000x1500x24 -dpi " + std::to_string(dpi);
    const std::string command = "xvfb-run -a -s '" + screen + "' bash '" DPI_SCRIPT "' " + std::to_string(scale) +
                                " " + dir + " '" + gSelf + "' " + program;
    Grabs g;
    if (std::system(command.c_str()) == 0) {
        ReadXwd(std::string(dir) + "/offen.xwd", g.offen);
        ReadXwd(std::string(dir) + "/gesenkt.xwd", g.gesenkt);
    }
    if (std::system(("rm -rf '" + std::string(dir) + "'").c_str()) != 0) {
        // a folder left in the temporary directory harms no result
    }
    return g;
}

// The shapes of `two` are the shapes of `one` doubled, one for one. Shapes
// in the band below the row are left out: a grab of the dropped card lands
// in one of two moments 500 ms apart (dropped, or passed below its
// neighbour), and the two grabs need not land in the same one; where the
// dropped card stands is checked on its own (DroppedCardMovesSeventyPixels...).
void ExpectDoubled(const Picture& one_picture, const Picture& two_picture) {
    auto aboveTheBand = [](std::vector<Shape> shapes, int scale) {
        shapes.erase(std::remove_if(shapes.begin(), shapes.end(), [scale](const Shape& s) { return s.y0 >= 215 * scale; }),
                     shapes.end());
        return shapes;
    };
    const auto one = aboveTheBand(Shapes(one_picture, 12), 1), two = aboveTheBand(Shapes(two_picture, 24), 2);
    ASSERT_GE(one.size(), 12u);  // the ten cards, the pointers, the button at least
    EXPECT_EQ(one.size(), two.size());
    std::vector<bool> used(two.size(), false);
    for (const Shape& s : one) {
        auto it = std::find_if(two.begin(), two.end(), [&](const Shape& t) {
            return !used[static_cast<std::size_t>(&t - two.data())] && Near(s, t);
        });
        if (it == two.end()) {
            ADD_FAILURE() << "shape " << Describe(s) << " has no doubled counterpart";
            continue;
        }
        used[static_cast<std::size_t>(it - two.begin())] = true;
    }
}

class Dpi : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        one_ = new Grabs(Grab(1, 96, "env QT_SCALE_FACTOR=1 '" DPI_PROGRAM "'"));
        two_ = new Grabs(Grab(2, 192, "env QT_SCALE_FACTOR=2 '" DPI_PROGRAM "'"));
    }
    static void TearDownTestSuite() {
        delete one_;
        delete two_;
    }
    static Grabs* one_;
    static Grabs* two_;
};
Grabs* Dpi::one_ = nullptr;
Grabs* Dpi::two_ = nullptr;

TEST_F(Dpi, WindowIsTwiceTheSize) {
    ASSERT_EQ(one_->offen.width, 632);
    ASSERT_EQ(one_->offen.height, 426);
    EXPECT_EQ(two_->offen.width, 2 * 632);
    EXPECT_EQ(two_->offen.height, 2 * 426);
}

TEST_F(Dpi, EveryControlStandsAtItsLayoutPlaceTimesTheScale) {
    std::vector<Rect> controls = kCards;
    controls.push_back({"Button2", 365, 286, 75, 24});
    controls.push_back({"Panel12 and Panel13 overlapping", 44, 100, 15, 45});
    for (int scale : {1, 2}) {
        const auto shapes = Shapes(scale == 1 ? one_->offen : two_->offen, 12 * scale);
        for (const Rect& r : controls) EXPECT_TRUE(HasShapeAt(shapes, r, scale)) << r.name << " at scale " << scale;
    }
}

// Each state's shapes at scale 2 are the scale-1 shapes doubled, one for one.
TEST_F(Dpi, ShapesAtScaleTwoAreTheScaleOneShapesDoubled) {
    struct State {
        const char* name;
        const Picture& one;
        const Picture& two;
    };
    for (const State& st : {State{"offen", one_->offen, two_->offen}, State{"gesenkt", one_->gesenkt, two_->gesenkt}}) {
        SCOPED_TRACE(st.name);
        ExpectDoubled(st.one, st.two);
    }
}

// The dropped card is one of the shapes of that grab, 70 pixels (scaled)
// below the row.
TEST_F(Dpi, DroppedCardMovesSeventyPixelsTimesTheScale) {
    for (int scale : {1, 2}) {
        const auto shapes = Shapes(scale == 1 ? one_->gesenkt : two_->gesenkt, 12 * scale);
        const Rect dropped{"Panel02 dropped", 86, 153 + 70, 47, 49};
        const Rect passed{"Panel02 dropped and passed below Panel01", 28, 153 + 70, 47, 49};
        EXPECT_TRUE(HasShapeAt(shapes, dropped, scale) || HasShapeAt(shapes, passed, scale)) << "scale " << scale;
    }
}

// Sharp, not enlarged: a picture drawn at scale 1 and blown up would consist
// of uniform 2x2 blocks. The captions of the row at scale 2 must have detail
// finer than that.
TEST_F(Dpi, CaptionsAreDrawnAtDoubleDensity) {
    const Picture& p = two_->offen;
    ASSERT_EQ(p.width, 2 * 632);
    for (const Rect& card : kCards) {
        int fine = 0;  // inside the bevel: the caption alone
        for (int y = 2 * (card.top + 4); y < 2 * (card.top + card.height - 4); y += 2)
            for (int x = 2 * (card.left + 4); x < 2 * (card.left + card.width - 4); x += 2) {
                const std::uint32_t c = p.At(x, y);
                if (p.At(x + 1, y) != c || p.At(x, y + 1) != c || p.At(x + 1, y + 1) != c) ++fine;
            }
        EXPECT_GE(fine, 10) << card.name << ": 2x2 blocks with detail in its caption";
    }
}

// The menu entry as a desktop starts it: the Exec line of the launcher's
// main group and of each action, the program found on PATH.
struct Launcher {
    std::map<std::string, std::map<std::string, std::string>> groups;  // group -> key -> value
};

Launcher ReadLauncher() {
    Launcher l;
    std::ifstream in(DPI_DESKTOP);
    std::string group;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        if (line[0] == '[') {
            group = line.substr(1, line.find(']') - 1);
            continue;
        }
        const std::size_t eq = line.find('=');
        if (eq != std::string::npos) l.groups[group][line.substr(0, eq)] = line.substr(eq + 1);
    }
    return l;
}

// An Exec line with the program's folder put first on PATH, for the shell.
std::string FromMenu(const std::string& exec) {
    const std::string program = DPI_PROGRAM;
    return "env PATH='" + program.substr(0, program.rfind('/')) + "':\"$PATH\" " + exec;
}

// The menu shows the program's German name whatever the desktop's language.
TEST(Launcher, MenuNameIsTheGermanNameInEveryLanguage) {
    const Launcher l = ReadLauncher();
    ASSERT_EQ(l.groups.count("Desktop Entry"), 1u);
    const auto& entry = l.groups.at("Desktop Entry");
    EXPECT_EQ(entry.at("Name"), "Grafische Darstellung von Sortierverfahren");
    for (const auto& [key, value] : entry) EXPECT_NE(key.rfind("Name[", 0), 0u) << key << "=" << value;
}

// The projector action opens the window at double size on a screen where
// that fits; the main entry opens it at its own size.
TEST(Launcher, BeamerActionOpensTheWindowAtDoubleSize) {
    const Launcher l = ReadLauncher();
    ASSERT_EQ(l.groups.count("Desktop Action beamer"), 1u);
    const auto& beamer = l.groups.at("Desktop Action beamer");
    EXPECT_EQ(beamer.at("Name"), "Für Beamer (vergrößert)");
    EXPECT_EQ(l.groups.at("Desktop Entry").at("Actions"), "beamer;");
    const Grabs normal = Grab(1, 96, FromMenu(l.groups.at("Desktop Entry").at("Exec")));
    const Grabs large = Grab(2, 96, FromMenu(beamer.at("Exec")));
    ASSERT_EQ(normal.offen.width, 632);
    ASSERT_EQ(normal.offen.height, 426);
    EXPECT_EQ(large.offen.width, 2 * 632);
    EXPECT_EQ(large.offen.height, 2 * 426);
    ExpectDoubled(normal.offen, large.offen);
    ExpectDoubled(normal.gesenkt, large.gesenkt);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) != "" && argv[1][0] != '-') {
        Picture p;
        return ReadXwd(argv[2], p) && Shows(argv[1], p, std::atoi(argv[3])) ? 0 : 1;
    }
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    gSelf = n > 0 ? std::string(self, static_cast<std::size_t>(n)) : std::string(argv[0]);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
