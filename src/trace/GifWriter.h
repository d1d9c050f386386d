// Writes an animated GIF frame by frame, as the frames come: only the
// rectangle that changed since the previous frame is stored, and nothing is
// held but the picture the animation shows so far.
//
// The file grows beside its destination under a short temporary name (a
// hidden ".gif-" and six characters, so any name the file system takes for
// the destination works) and takes its place only when it is complete, so a
// failed export leaves no half-written file behind; a signal that ends the
// process removes it too. Only a regular file that is not write-protected is
// replaced (keeping its mode), as cp replaces one; a symbolic link stays and
// the file it points to is replaced.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "trace/GifTakt.h"
#include "vcl/Graphics.h"

struct GifFileType;

namespace trace {

// Why the file could not be written, for a front end that says it in its
// own words (the messages of the writer itself name the driver's --gif).
enum class GifProblem {
    None,
    Folder,          // the name is a folder's
    NotRegular,      // a device, pipe or socket, also behind a link
    LinkToNothing,   // a symbolic link whose file does not exist
    LinkUnreadable,  // a symbolic link that cannot be followed (Cause)
    WriteProtected,  // an existing file without write permission
    CannotCreate,    // the temporary file cannot be made (Cause)
    WriteFailed,     // writing or completing the file failed (Cause, if known)
    Replaced,        // the target turned into no regular file while writing
    CannotRename,    // the finished file cannot take its place (Cause)
    NoFonts,         // the window system finds no font to draw the digits with
    Other,
};

class GifWriter {
public:
    GifWriter() = default;
    ~GifWriter();  // an unfinished file is removed
    GifWriter(const GifWriter&) = delete;
    GifWriter& operator=(const GifWriter&) = delete;

    // Creates the temporary file beside path. On failure returns false with
    // a one-line message naming path.
    bool Open(const std::string& path, std::string& error);
    // Appends a frame shown for delay hundredths of a second (at least
    // kShortestGifDelay). All frames have the size of the first.
    bool AddFrame(const vcl::TBitmap& picture, std::int64_t delay, std::string& error);
    // Completes the file and moves it to its place.
    bool Finish(std::string& error);
    // Removes the unfinished file.
    void Abandon();

    int Frames() const { return frames_; }
    // After a failure: what failed, and the system's error number for it
    // (0 where there is none).
    GifProblem Problem() const { return problem_; }
    int Cause() const { return cause_; }

    // The fixed palette: greys, and the program's lime, aqua and red each
    // shaded down to black (what text and bevels blend into them).
    static const std::array<std::uint32_t, 256>& Palette();

private:
    bool PutFrames(int x, int y, int w, int h, std::int64_t delay, std::string& error);
    bool PutFrame(int x, int y, int w, int h, int delay, std::string& error);
    std::uint8_t Index(std::uint32_t rgb);
    bool Failed(const char* what, int code, std::string& error);
    bool Refuse(GifProblem problem, int cause, const std::string& text, std::string& error);

    GifFileType* gif_ = nullptr;
    std::string path_, temp_;
    std::string target_;   // path_, or the file a symbolic link there points to
    vcl::TBitmap canvas_;  // what the animation shows after the last frame
    std::vector<std::uint8_t> line_;
    std::unordered_map<std::uint32_t, std::uint8_t> index_;
    int frames_ = 0;
    GifProblem problem_ = GifProblem::None;
    int cause_ = 0;
};

}  // namespace trace
