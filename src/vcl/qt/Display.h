// The desktop back end's dealings with the display itself: starting without
// one, losing it, a window destroyed from outside, the window's place on
// the screen and its frame.
#pragma once

#include <QEvent>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <vector>

class QWidget;
struct xcb_connection_t;

namespace vcl {
namespace qt {

// Before the application object exists: where GRAFISCHE_DARSTELLUNG_BEAMER
// is set (the menu entry's projector action), sets QT_SCALE_FACTOR to the
// largest projector scale, 2 or 1.5, at which the whole window fits the
// work area of the display, else to 1.
void ChooseProjectorScale();
// That scale for a work area of WorkWidth x WorkHeight pixels.
const char* ProjectorScale(int WorkWidth, int WorkHeight);

// Moves a top-level window, not yet shown, whose position and size are its
// designed outer place, just enough that it fits on the available area of
// the screen it is on; a window that fits stays where it is.
void FitOnScreen(QWidget& Window);

// The back end's dealings with the display, kept in one object that lives
// in the back end's state from Initialize to Finalize. Qt's message handler
// and the exit handler reach the one that lives.
class Display {
public:
    Display();
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    // Before the application object exists: on the X11 platform with no
    // display to reach, says so in one line and ends the process with status
    // 1; so does the making of the application object when Qt cannot use the
    // platform it is given (no plugin for it, a misspelt name). A session bus
    // that takes connections and does not answer within two seconds is set
    // aside for the process (one line on stderr): Qt would wait for it forever.
    void Require();
    // Once the application object exists: Qt's messages of its start go on
    // to stderr as usual, and a lost connection to the display (the X server
    // ended, or a client such as xkill cut ours) ends the process at once
    // with one line and status 1, before anything tears down widgets whose
    // window system is gone.
    void Watch();
    // Before the application object goes: from here on the process ends as it likes.
    void Unwatch();

    // Calls Destroyed when the window system destroys the window's native
    // window without asking (no close request); once.
    void OnDestroyedFromOutside(QWidget& Window, std::function<void()> Destroyed);
    // Forgets the window (it is being destroyed by the program itself).
    void Forget(QWidget& Window);
    // Gives a shown top-level window the outer size OuterWidth x OuterHeight
    // once its frame is known, called with every event of the window. Returns
    // true when done: the frame was applied, or there is none to wait for.
    bool ApplyOuterSize(QWidget& Window, int OuterWidth, int OuterHeight, QEvent::Type Event);

private:
    struct StartMessage;
    class DestroyWatch;
    bool FrameExtents(const QWidget& Window, int extents[4]) const;
    static void Messages(QtMsgType type, const QMessageLogContext& context, const QString& message);
    static void StartMessages(QtMsgType type, const QMessageLogContext& context, const QString& message);
    static void ExitWhileWatching();

    bool watching_ = false;
    xcb_connection_t* connection_ = nullptr;  // Qt's own, to ask whether it broke
    QtMessageHandler previous_ = nullptr;
    // While the application object is being made, Qt's messages wait here.
    std::unique_ptr<std::vector<StartMessage>> startMessages_;
    QtMessageHandler beforeStart_ = nullptr;
    std::unique_ptr<DestroyWatch> destroyWatch_;
};

}  // namespace qt
}  // namespace vcl
