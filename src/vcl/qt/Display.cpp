#include "vcl/qt/Display.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace vcl {
namespace qt {

namespace {

const char kProgram[] = "grafische_darstellung";
// What a teacher at a terminal reads, in German as everything the program says.
const char kLost[] = "die Verbindung zum Bildschirm ist abgerissen (der X-Server wurde beendet oder hat sie getrennt)";

// True if Qt will use the X11 platform: asked for, or the default where no
// other display is announced.
bool UsesX11() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform != nullptr && *platform != '\0') return std::strncmp(platform, "xcb", 3) == 0;
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return wayland == nullptr || *wayland == '\0';
}

[[noreturn]] void EndWith(const std::string& line) {
    const std::string text = std::string(kProgram) + ": " + line + "\n";
    if (write(STDERR_FILENO, text.data(), text.size()) < 0) {
        // nothing more to say it with
    }
    _exit(1);
}

// The display of the back end that lives, for Qt's message handler and the
// exit handler, which are plain functions.
Display* gDisplay = nullptr;

}  // namespace

// Qt says that the connection broke and then calls exit(), whose handlers
// would destroy the application object over a dead connection. The one line
// is said here and the process ends before that.
void Display::Messages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    const Display* d = gDisplay;
    if (d != nullptr && d->watching_ && message.startsWith(QLatin1String("The X11 connection broke"))) EndWith(kLost);
    if (d != nullptr && d->previous_ != nullptr)
        d->previous_(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

// Whatever else calls exit() over a broken connection while the application
// lives (Xlib's handler of a fatal I/O error, a newer Qt's wording) ends
// here, before the exit handlers that would tear the widgets down. Any other
// exit goes on as usual.
void Display::ExitWhileWatching() {
    const Display* d = gDisplay;
    if (d != nullptr && d->watching_ && d->connection_ != nullptr && xcb_connection_has_error(d->connection_) != 0)
        EndWith(kLost);
}

// While the application object is being made, Qt's messages wait here: a
// platform that cannot be used (no plugin for it, a misspelt name) ends in
// Qt's fatal message and abort; it ends here with one line and status 1.
// Otherwise the messages go on as usual once the application exists.
struct Display::StartMessage {
    QtMsgType type;
    QString text, formatted;
};

void Display::StartMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg) {
        const char* platform = std::getenv("QT_QPA_PLATFORM");
        const QString marker = QStringLiteral("Available platform plugins are: ");
        const qsizetype at = message.indexOf(marker);
        const std::string available = at < 0 ? std::string() : message.mid(at + marker.size()).trimmed().toStdString();
        std::string line =
            platform != nullptr && *platform != '\0'
                ? std::string("startet nicht: Qt kann die Anzeige QT_QPA_PLATFORM=") + platform + " nicht nutzen"
                : std::string("startet nicht: Qt kann keine Anzeige öffnen");
        if (!available.empty()) {
            std::string list = available;
            if (list.back() == '.') list.pop_back();
            line += " (vorhanden: " + list + ")";
        }
        line += "; QT_QPA_PLATFORM entfernen oder auf xcb setzen, für Wayland das Paket qt6-wayland installieren";
        EndWith(line);
    }
    if (gDisplay != nullptr && gDisplay->startMessages_)
        gDisplay->startMessages_->push_back({type, message, qFormatLogMessage(type, context, message)});
}

namespace {

// How long the session bus may take to answer before the program starts
// without it. A bus on the same machine answers within milliseconds.
constexpr int kBusAnswerMs = 2000;

enum class Bus { Answers, Silent, Unknown };

// The value of key in a D-Bus address entry ("unix:path=/run/user/1000/bus,
// guid=..."), its %XX escapes undone; false if it is not there.
bool AddressValue(const std::string& entry, const std::string& key, std::string& value) {
    std::size_t at = entry.find(':');
    while (at != std::string::npos) {
        const std::size_t begin = at + 1, end = entry.find(',', begin);
        const std::string pair = entry.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
        if (pair.compare(0, key.size() + 1, key + "=") == 0) {
            value.clear();
            for (std::size_t i = key.size() + 1; i < pair.size(); ++i) {
                if (pair[i] == '%' && i + 2 < pair.size()) {
                    value += static_cast<char>(std::strtol(pair.substr(i + 1, 2).c_str(), nullptr, 16));
                    i += 2;
                } else {
                    value += pair[i];
                }
            }
            return true;
        }
        at = end;
    }
    return false;
}

// Asks the session bus for the first step of its handshake (the
// authentication every client begins with) and waits for its answer at
// most kBusAnswerMs. Only a bus that takes the connection and then says
// nothing is Silent; one that cannot be reached is Unknown, since Qt finds
// that out at once by itself.
Bus AskSessionBus(const std::string& address) {
    const std::string entry = address.substr(0, address.find(';'));
    if (entry.compare(0, 5, "unix:") != 0) return Bus::Unknown;
    sockaddr_un where{};
    where.sun_family = AF_UNIX;
    std::string name;
    socklen_t length = 0;
    if (AddressValue(entry, "path", name) && !name.empty() && name.size() < sizeof where.sun_path) {
        std::memcpy(where.sun_path, name.data(), name.size());
        length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + name.size() + 1);
    } else if (AddressValue(entry, "abstract", name) && name.size() + 1 < sizeof where.sun_path) {
        std::memcpy(where.sun_path + 1, name.data(), name.size());
        length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    } else {
        return Bus::Unknown;
    }
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return Bus::Unknown;
    Bus result = Bus::Unknown;
    const int connected = connect(fd, reinterpret_cast<const sockaddr*>(&where), length);
    if (connected == 0 || errno == EAGAIN || errno == EINPROGRESS) {
        std::string hello(1, '\0');
        hello += "AUTH EXTERNAL ";
        for (char c : std::to_string(geteuid())) {
            char hex[3];
            std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(c));
            hello += hex;
        }
        hello += "\r\n";
        result = Bus::Silent;
        std::size_t sent = 0;
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusAnswerMs);
        for (;;) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count();
            if (left <= 0) break;
            pollfd p{fd, static_cast<short>(sent < hello.size() ? POLLOUT : POLLIN), 0};
            const int ready = poll(&p, 1, static_cast<int>(left));
            if (ready < 0 && errno == EINTR) continue;
            if (ready <= 0) break;
            if (sent < hello.size()) {
                const ssize_t n = send(fd, hello.data() + sent, hello.size() - sent, MSG_NOSIGNAL);
                if (n < 0 && errno != EAGAIN && errno != EINTR) {
                    result = Bus::Unknown;
                    break;
                }
                if (n > 0) sent += static_cast<std::size_t>(n);
                continue;
            }
            char answer[256];
            const ssize_t n = recv(fd, answer, sizeof answer, 0);
            if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
            result = n > 0 ? Bus::Answers : Bus::Unknown;  // an answer, or the bus hung up
            break;
        }
    }
    close(fd);
    return result;
}

// Qt's accessibility bridge, and other parts of Qt, register with the
// session bus and wait for its answer without a time limit: a bus that
// takes connections and never answers would keep the window from ever
// opening. Such a bus is set aside for this process, with one line.
void SetAsideSilentSessionBus() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address == nullptr || *address == '\0' || AskSessionBus(address) != Bus::Silent) return;
    const std::string line = std::string(kProgram) + ": der Sitzungsbus (DBUS_SESSION_BUS_ADDRESS=" + address +
                             ") antwortet nicht; das Programm startet ohne ihn, ein Bildschirmleser kann das "
                             "Fenster darum nicht vorlesen\n";
    if (write(STDERR_FILENO, line.data(), line.size()) < 0) {
        // the program starts all the same
    }
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}

}  // namespace

// Native windows destroyed by somebody else.
class Display::DestroyWatch : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t" || watched_.empty()) return false;
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        if ((e->response_type & 0x7F) != XCB_DESTROY_NOTIFY) return false;
        const auto* d = static_cast<const xcb_destroy_notify_event_t*>(message);
        auto it = watched_.find(d->window);
        if (it == watched_.end()) return false;
        const std::function<void()> call = it->second;
        watched_.erase(it);
        call();
        return false;
    }
    std::map<xcb_window_t, std::function<void()>> watched_;
};

// The frame's extents in device pixels as the window manager announces them
// (left, right, top, bottom); false where it does not.
bool Display::FrameExtents(const QWidget& Window, int extents[4]) const {
    if (connection_ == nullptr) return false;
    static const char kName[] = "_NET_FRAME_EXTENTS";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(connection_, xcb_intern_atom(connection_, 1, sizeof kName - 1, kName), nullptr);
    if (atom == nullptr) return false;
    const xcb_atom_t name = atom->atom;
    std::free(atom);
    if (name == XCB_ATOM_NONE) return false;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection_,
        xcb_get_property(connection_, 0, static_cast<xcb_window_t>(Window.winId()), name, XCB_ATOM_CARDINAL, 0, 4),
        nullptr);
    if (reply == nullptr) return false;
    const bool ok = reply->format == 32 && xcb_get_property_value_length(reply) == 16;
    if (ok) {
        const auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
        for (int i = 0; i < 4; ++i) extents[i] = static_cast<int>(v[i]);
    }
    std::free(reply);
    return ok;
}

namespace {

// The work area of the X display's first screen (the screen without the
// panels a window manager keeps free, _NET_WORKAREA of the current
// desktop; the whole screen where none is announced); false where there is
// no display to ask.
bool WorkArea(int& width, int& height) {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c) != 0) {
        xcb_disconnect(c);
        return false;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (screen == nullptr) {
        xcb_disconnect(c);
        return false;
    }
    width = screen->width_in_pixels;
    height = screen->height_in_pixels;
    auto atom = [c](const char* name) {
        xcb_intern_atom_reply_t* a = xcb_intern_atom_reply(
            c, xcb_intern_atom(c, 1, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
        const xcb_atom_t value = a != nullptr ? a->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
        std::free(a);
        return value;
    };
    auto cardinals = [c, screen](xcb_atom_t name, std::vector<std::uint32_t>& values) {
        values.clear();
        if (name == XCB_ATOM_NONE) return;
        xcb_get_property_reply_t* r = xcb_get_property_reply(
            c, xcb_get_property(c, 0, screen->root, name, XCB_ATOM_CARDINAL, 0, 4 * 64), nullptr);
        if (r == nullptr) return;
        if (r->format == 32) {
            const auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(r));
            values.assign(v, v + xcb_get_property_value_length(r) / 4);
        }
        std::free(r);
    };
    std::vector<std::uint32_t> area, current;
    cardinals(atom("_NET_WORKAREA"), area);
    cardinals(atom("_NET_CURRENT_DESKTOP"), current);
    const std::size_t desktop = current.size() == 1 ? current[0] : 0;
    if (area.size() >= 4 * (desktop + 1) && area[4 * desktop + 2] > 0 && area[4 * desktop + 3] > 0) {
        width = static_cast<int>(std::min<std::uint32_t>(area[4 * desktop + 2], 1u << 20));
        height = static_cast<int>(std::min<std::uint32_t>(area[4 * desktop + 3], 1u << 20));
    }
    xcb_disconnect(c);
    return true;
}

}  // namespace

const char* ProjectorScale(int WorkWidth, int WorkHeight) {
    // The window's outer size at scale 1 (its frame included).
    constexpr int kWidth = 632, kHeight = 426;
    if (2 * kWidth <= WorkWidth && 2 * kHeight <= WorkHeight) return "2";
    if (3 * kWidth <= 2 * WorkWidth && 3 * kHeight <= 2 * WorkHeight) return "1.5";
    return "1";
}

void ChooseProjectorScale() {
    const char* asked = std::getenv("GRAFISCHE_DARSTELLUNG_BEAMER");
    if (asked == nullptr || *asked == '\0') return;
    int width = 0, height = 0;
    // Without an X display to ask (Wayland alone), 1.5 still fits a
    // 1024 x 768 projector.
    const char* scale = WorkArea(width, height) ? ProjectorScale(width, height) : "1.5";
    setenv("QT_SCALE_FACTOR", scale, 1);
}

Display::Display() { gDisplay = this; }

Display::~Display() {
    Unwatch();
    if (startMessages_) qInstallMessageHandler(beforeStart_);
    if (gDisplay == this) gDisplay = nullptr;
}

void Display::Require() {
    if (!startMessages_) {
        startMessages_ = std::make_unique<std::vector<StartMessage>>();
        beforeStart_ = qInstallMessageHandler(StartMessages);
    }
    SetAsideSilentSessionBus();
    if (!UsesX11()) return;
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0')
        EndWith(
            "kein Bildschirm gefunden: DISPLAY ist nicht gesetzt; das Programm auf dem Desktop starten oder "
            "DISPLAY setzen (etwa DISPLAY=:0)");
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    const bool failed = xcb_connection_has_error(c) != 0;
    xcb_disconnect(c);
    if (failed)
        EndWith(std::string("kein Bildschirm gefunden: keine Verbindung zu DISPLAY=") + display +
                "; das Programm auf dem Desktop starten oder DISPLAY auf einen laufenden Bildschirm setzen");
}

void Display::Watch() {
    if (startMessages_) {
        qInstallMessageHandler(beforeStart_);
        for (const StartMessage& m : *startMessages_) {
            if (beforeStart_ != nullptr)
                beforeStart_(m.type, QMessageLogContext(), m.text);
            else
                std::fprintf(stderr, "%s\n", qPrintable(m.formatted));
        }
        startMessages_.reset();
        beforeStart_ = nullptr;
    }
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
    static bool registered = false;
    if (!registered) {
        registered = true;
        std::atexit(ExitWhileWatching);
    }
    if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) connection_ = x11->connection();
    previous_ = qInstallMessageHandler(Messages);
    if (!destroyWatch_) {
        destroyWatch_ = std::make_unique<DestroyWatch>();
        QCoreApplication::instance()->installNativeEventFilter(destroyWatch_.get());
    }
    watching_ = true;
}

void Display::Unwatch() {
    if (!watching_ && !destroyWatch_) return;
    watching_ = false;
    connection_ = nullptr;
    qInstallMessageHandler(previous_);
    previous_ = nullptr;
    if (destroyWatch_) {
        if (QCoreApplication::instance() != nullptr)
            QCoreApplication::instance()->removeNativeEventFilter(destroyWatch_.get());
        destroyWatch_.reset();
    }
}

void FitOnScreen(QWidget& Window) {
    const QRect outer(Window.pos(), Window.size());
    QScreen* screen = QGuiApplication::screenAt(outer.topLeft());
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    const QRect area = screen->availableGeometry();
    auto fit = [](int at, int size, int low, int room) {
        if (size >= room) return low;  // larger than the area: its top or left edge shows
        return std::clamp(at, low, low + room - size);
    };
    const QPoint place(fit(outer.left(), outer.width(), area.left(), area.width()),
                       fit(outer.top(), outer.height(), area.top(), area.height()));
    if (place != outer.topLeft()) Window.move(place);
}

void Display::OnDestroyedFromOutside(QWidget& Window, std::function<void()> Destroyed) {
    if (!destroyWatch_) return;
    destroyWatch_->watched_[static_cast<xcb_window_t>(Window.winId())] = std::move(Destroyed);
}

void Display::Forget(QWidget& Window) {
    if (!destroyWatch_ || !Window.testAttribute(Qt::WA_WState_Created)) return;
    destroyWatch_->watched_.erase(static_cast<xcb_window_t>(Window.winId()));
}

bool Display::ApplyOuterSize(QWidget& Window, int OuterWidth, int OuterHeight, QEvent::Type Event) {
    // Offscreen there is no frame, whatever the platform pretends: the
    // client area is the whole outer size, as on a display without a window
    // manager.
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) return true;
    switch (Event) {
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Expose:
        case QEvent::WindowActivate:
        case QEvent::UpdateRequest:
            break;
        default:
            return false;
    }
    if (!Window.isVisible() || Window.windowHandle() == nullptr) return false;
    const QMargins m = Window.windowHandle()->frameMargins();
    if (m.isNull()) return false;  // not framed yet, or never: the outer size is the client area
    // Scaled, the frame's width in device pixels need not be a whole number
    // of the window's pixels: the announced extents keep the outer size
    // within a device pixel, never above it.
    const qreal scale = Window.devicePixelRatioF();
    int e[4];
    if (scale != 1 && FrameExtents(Window, e)) {
        Window.resize(static_cast<int>(std::floor((OuterWidth * scale - e[0] - e[1]) / scale)),
                      static_cast<int>(std::floor((OuterHeight * scale - e[2] - e[3]) / scale)));
        return true;
    }
    Window.resize(OuterWidth - m.left() - m.right(), OuterHeight - m.top() - m.bottom());
    return true;
}

}  // namespace qt
}  // namespace vcl
