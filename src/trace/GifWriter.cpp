#include "trace/GifWriter.h"

#include <fcntl.h>
#include <gif_lib.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace trace {

namespace {

constexpr std::int64_t kMaxDelay = 65535;  // hundredths of a second one frame can hold

std::uint32_t Rgb(int r, int g, int b) {
    return static_cast<std::uint32_t>(r) << 16 | static_cast<std::uint32_t>(g) << 8 | static_cast<std::uint32_t>(b);
}

std::array<std::uint32_t, 256> MakePalette() {
    std::array<std::uint32_t, 256> p{};
    std::size_t n = 0;
    // 128 greys two apart, the last one white: clBtnFace (240), the bevel
    // grey (160), black and white are exact.
    for (int i = 0; i < 127; ++i) p[n++] = Rgb(2 * i, 2 * i, 2 * i);
    p[n++] = Rgb(255, 255, 255);
    auto ramp = [&](int steps, int r, int g, int b) {
        for (int i = 1; i <= steps; ++i) {
            const int v = (255 * i + steps / 2) / steps;
            p[n++] = Rgb(r * v, g * v, b * v);
        }
    };
    ramp(48, 0, 1, 0);  // clLime and the text on it
    ramp(48, 0, 1, 1);  // clAqua
    ramp(32, 1, 0, 0);  // clRed (only the small "O" pointer)
    return p;
}

long Distance(std::uint32_t a, std::uint32_t b) {
    long d = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const long c = static_cast<long>((a >> shift) & 0xFF) - static_cast<long>((b >> shift) & 0xFF);
        d += c * c;
    }
    return d;
}

// The unfinished file, for a signal that ends the process to remove it.
char gTemp[PATH_MAX + 16];
volatile sig_atomic_t gHaveTemp = 0;
const int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

void RemoveTempAndEnd(int sig) {
    if (gHaveTemp) unlink(gTemp);
    signal(sig, SIG_DFL);
    raise(sig);
}

// Removes the unfinished file when a signal ends the process, unless
// somebody else handles (or ignores) that signal.
void RemoveTempOnSignal() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    for (int sig : kEndingSignals) {
        struct sigaction old {};
        if (sigaction(sig, nullptr, &old) != 0 || old.sa_handler != SIG_DFL || (old.sa_flags & SA_SIGINFO)) continue;
        struct sigaction now {};
        now.sa_handler = RemoveTempAndEnd;
        sigemptyset(&now.sa_mask);
        sigaction(sig, &now, nullptr);
    }
}

// Changes the file a signal would remove, with those signals held off.
void SetSignalTemp(const std::string& temp) {
    sigset_t block, old;
    sigemptyset(&block);
    for (int sig : kEndingSignals) sigaddset(&block, sig);
    sigprocmask(SIG_BLOCK, &block, &old);
    gHaveTemp = 0;
    if (!temp.empty() && temp.size() < sizeof gTemp) {
        temp.copy(gTemp, temp.size());
        gTemp[temp.size()] = '\0';
        gHaveTemp = 1;
    }
    sigprocmask(SIG_SETMASK, &old, nullptr);
}

}  // namespace

const std::array<std::uint32_t, 256>& GifWriter::Palette() {
    static const std::array<std::uint32_t, 256> palette = MakePalette();
    return palette;
}

GifWriter::~GifWriter() { Abandon(); }

bool GifWriter::Failed(const char* what, int code, std::string& error) {
    const int cause = errno;
    error = "--gif " + path_ + ": " + what + " failed: ";
    // A failed write or close has its cause in errno; giflib's own text for
    // it would only guess at it.
    const bool system =
        (code == E_GIF_ERR_WRITE_FAILED || code == E_GIF_ERR_DISK_IS_FULL || code == E_GIF_ERR_CLOSE_FAILED) &&
        cause != 0;
    if (system)
        error += std::strerror(cause);
    else
        error += GifErrorString(code) ? GifErrorString(code) : "unknown error";
    Abandon();
    problem_ = GifProblem::WriteFailed;
    cause_ = system ? cause : 0;
    return false;
}

bool GifWriter::Refuse(GifProblem problem, int cause, const std::string& text, std::string& error) {
    error = "--gif " + path_ + ": " + text;
    Abandon();
    problem_ = problem;
    cause_ = cause;
    return false;
}

bool GifWriter::Open(const std::string& path, std::string& error) {
    Abandon();
    problem_ = GifProblem::None;
    cause_ = 0;
    path_ = target_ = path;
    struct stat st {};
    // A name that ends in a slash names a folder; one that does not exist
    // is said as such (Cause).
    if (!path.empty() && path.back() == '/' && stat(path.c_str(), &st) != 0) {
        const int cause = errno;
        return Refuse(GifProblem::Folder, cause,
                      std::string("names a folder, and that cannot be used (") + std::strerror(cause) + ")", error);
    }
    if (path.empty() || path.back() == '/' || (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)))
        return Refuse(GifProblem::Folder, 0, "is a folder, not a file name", error);
    // Only a regular file is replaced; a device, pipe or socket (also behind
    // a link, such as /dev/stdout) is refused.
    const bool exists = stat(path.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode))
        return Refuse(GifProblem::NotRegular, 0, "exists and is not a regular file", error);
    // A symbolic link stays: the picture goes to the file it points to.
    struct stat link {};
    if (lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        char resolved[PATH_MAX];
        if (!exists) return Refuse(GifProblem::LinkToNothing, 0, "is a symbolic link to nothing", error);
        if (realpath(path.c_str(), resolved) == nullptr) {
            const int cause = errno;
            return Refuse(GifProblem::LinkUnreadable, cause,
                          std::string("cannot follow the symbolic link (") + std::strerror(cause) + ")", error);
        }
        target_ = resolved;
    }
    // A write-protected file stays, as cp leaves it: also for root, who may
    // write anything, a file without any write permission is kept.
    if (exists && ((st.st_mode & 0222) == 0 || access(target_.c_str(), W_OK) != 0))
        return Refuse(GifProblem::WriteProtected, 0, "is write-protected; remove the protection to replace it", error);
    const bool keep = exists;
    // The temporary name is short, whatever the length of the target's.
    const std::size_t slash = target_.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : target_.substr(0, slash + 1);
    // A name longer than the folder takes would fail only at the very end,
    // when the finished file is renamed: it is refused before anything runs.
    if (!exists) {
        errno = 0;
        const long longest = pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
        if (longest > 0 && target_.size() - folder.size() > static_cast<std::size_t>(longest))
            return Refuse(GifProblem::CannotCreate, ENAMETOOLONG,
                          "cannot write (" + std::string(std::strerror(ENAMETOOLONG)) + ": at most " +
                              std::to_string(longest) + " bytes)",
                          error);
    }
    std::vector<char> name(folder.begin(), folder.end());
    const char temporary[] = ".gif-XXXXXX";
    name.insert(name.end(), temporary, temporary + sizeof temporary);
    RemoveTempOnSignal();
    sigset_t block, old;
    sigemptyset(&block);
    for (int sig : kEndingSignals) sigaddset(&block, sig);
    sigprocmask(SIG_BLOCK, &block, &old);
    const int fd = mkstemp(name.data());
    const int cause = errno;
    if (fd >= 0) SetSignalTemp(name.data());
    sigprocmask(SIG_SETMASK, &old, nullptr);
    if (fd < 0)
        return Refuse(GifProblem::CannotCreate, cause, std::string("cannot write (") + std::strerror(cause) + ")",
                      error);
    temp_ = name.data();
    // mkstemp makes the file private: a file that is replaced keeps its
    // mode (and, where we may, its owner); a new one gets the usual mode.
    if (keep) {
        fchmod(fd, st.st_mode & 07777);
        if (geteuid() == 0 && fchown(fd, st.st_uid, st.st_gid) != 0) {
            // the file stays ours
        }
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        fchmod(fd, 0666 & ~mask);
    }
    int code = 0;
    gif_ = EGifOpenFileHandle(fd, &code);
    if (gif_ == nullptr) {
        close(fd);
        return Failed("opening", code, error);
    }
    EGifSetGifVersion(gif_, true);
    canvas_ = vcl::TBitmap{};
    index_.clear();
    frames_ = 0;
    return true;
}

std::uint8_t GifWriter::Index(std::uint32_t rgb) {
    auto it = index_.find(rgb);
    if (it != index_.end()) return it->second;
    const auto& p = Palette();
    std::size_t best = 0;
    for (std::size_t i = 1; i < p.size(); ++i)
        if (Distance(p[i], rgb) < Distance(p[best], rgb)) best = i;
    const auto index = static_cast<std::uint8_t>(best);
    index_.emplace(rgb, index);
    return index;
}

bool GifWriter::AddFrame(const vcl::TBitmap& picture, std::int64_t delay, std::string& error) {
    if (gif_ == nullptr) return Refuse(GifProblem::Other, 0, "not open", error);
    if (frames_ == 0) {
        ColorMapObject* map = GifMakeMapObject(256, nullptr);
        if (map == nullptr) return Failed("making the palette", E_GIF_ERR_NOT_ENOUGH_MEM, error);
        for (int i = 0; i < 256; ++i) {
            const std::uint32_t c = Palette()[static_cast<std::size_t>(i)];
            map->Colors[i] = GifColorType{static_cast<GifByteType>(c >> 16), static_cast<GifByteType>(c >> 8),
                                          static_cast<GifByteType>(c)};
        }
        const int ok = EGifPutScreenDesc(gif_, picture.Width, picture.Height, 8, 0, map);
        GifFreeMapObject(map);
        if (ok != GIF_OK) return Failed("writing the header", gif_->Error, error);
        // Loops forever.
        static GifByteType netscape[] = "NETSCAPE2.0";
        static GifByteType loop[] = {1, 0, 0};
        if (EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) != GIF_OK ||
            EGifPutExtensionBlock(gif_, 11, netscape) != GIF_OK || EGifPutExtensionBlock(gif_, 3, loop) != GIF_OK ||
            EGifPutExtensionTrailer(gif_) != GIF_OK)
            return Failed("writing the loop", gif_->Error, error);
        canvas_ = picture;
        line_.resize(static_cast<std::size_t>(picture.Width));
        return PutFrames(0, 0, picture.Width, picture.Height, delay, error);
    }
    if (picture.Width != canvas_.Width || picture.Height != canvas_.Height)
        return Refuse(GifProblem::Other, 0, "the window changed its size", error);
    // The smallest rectangle holding every changed pixel; an unchanged
    // picture still makes a frame (one pixel) so the timing stays.
    int x0 = picture.Width, y0 = picture.Height, x1 = -1, y1 = -1;
    for (int y = 0; y < picture.Height; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.Width);
        const std::uint32_t* a = picture.Pixels.data() + row;
        const std::uint32_t* b = canvas_.Pixels.data() + row;
        int first = 0;
        while (first < picture.Width && a[first] == b[first]) ++first;
        if (first == picture.Width) continue;
        int last = picture.Width - 1;
        while (a[last] == b[last]) --last;
        x0 = std::min(x0, first);
        x1 = std::max(x1, last);
        y0 = std::min(y0, y);
        y1 = y;
    }
    if (x1 < 0) x0 = x1 = y0 = y1 = 0;
    for (int y = y0; y <= y1; ++y) {
        const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.Width);
        std::copy(picture.Pixels.begin() + static_cast<std::ptrdiff_t>(at + static_cast<std::size_t>(x0)),
                  picture.Pixels.begin() + static_cast<std::ptrdiff_t>(at + static_cast<std::size_t>(x1) + 1),
                  canvas_.Pixels.begin() + static_cast<std::ptrdiff_t>(at + static_cast<std::size_t>(x0)));
    }
    return PutFrames(x0, y0, x1 - x0 + 1, y1 - y0 + 1, delay, error);
}

// A delay longer than one frame can hold goes on in frames of one unchanged
// pixel, none of them shorter than kShortestGifDelay.
bool GifWriter::PutFrames(int x, int y, int w, int h, std::int64_t delay, std::string& error) {
    auto part = [](std::int64_t rest) {
        if (rest <= kMaxDelay) return std::max<std::int64_t>(rest, 0);
        return rest - kMaxDelay < kShortestGifDelay ? kMaxDelay - kShortestGifDelay : std::int64_t{kMaxDelay};
    };
    std::int64_t now = part(delay);
    if (!PutFrame(x, y, w, h, static_cast<int>(now), error)) return false;
    for (delay -= now; delay > 0; delay -= now) {
        now = part(delay);
        if (!PutFrame(0, 0, 1, 1, static_cast<int>(now), error)) return false;
    }
    return true;
}

// One frame from the canvas: the rectangle, shown for delay hundredths,
// left in place for the next frame to draw over.
bool GifWriter::PutFrame(int x, int y, int w, int h, int delay, std::string& error) {
    GraphicsControlBlock gcb{};
    gcb.DisposalMode = DISPOSE_DO_NOT;
    gcb.UserInputFlag = false;
    gcb.DelayTime = delay;
    gcb.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType ext[4];
    const auto len = static_cast<int>(EGifGCBToExtension(&gcb, ext));
    if (EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, len, ext) != GIF_OK ||
        EGifPutImageDesc(gif_, x, y, w, h, false, nullptr) != GIF_OK)
        return Failed("writing a frame", gif_->Error, error);
    for (int row = y; row < y + h; ++row) {
        std::uint32_t previous = ~0u;
        std::uint8_t index = 0;
        for (int col = 0; col < w; ++col) {
            const std::uint32_t c = canvas_.At(x + col, row);
            if (c != previous) {
                index = Index(c);
                previous = c;
            }
            line_[static_cast<std::size_t>(col)] = index;
        }
        if (EGifPutLine(gif_, line_.data(), w) != GIF_OK) return Failed("writing a frame", gif_->Error, error);
    }
    ++frames_;
    return true;
}

bool GifWriter::Finish(std::string& error) {
    if (gif_ == nullptr || frames_ == 0) return Refuse(GifProblem::Other, 0, "no frame to write", error);
    int code = 0;
    GifFileType* gif = gif_;
    gif_ = nullptr;
    if (EGifCloseFile(gif, &code) != GIF_OK) return Failed("completing the file", code, error);
    // Whatever took the target's place meanwhile is not replaced unless it
    // is a regular file.
    struct stat st {};
    if (stat(target_.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return Refuse(GifProblem::Replaced, 0, "exists and is not a regular file", error);
    if (std::rename(temp_.c_str(), target_.c_str()) != 0) {
        const int cause = errno;
        return Refuse(GifProblem::CannotRename, cause, std::string("cannot write (") + std::strerror(cause) + ")",
                      error);
    }
    temp_.clear();
    SetSignalTemp("");
    return true;
}

void GifWriter::Abandon() {
    if (gif_ != nullptr) {
        int code = 0;
        EGifCloseFile(gif_, &code);
        gif_ = nullptr;
    }
    if (!temp_.empty()) {
        std::remove(temp_.c_str());
        temp_.clear();
        SetSignalTemp("");
    }
}

}  // namespace trace
