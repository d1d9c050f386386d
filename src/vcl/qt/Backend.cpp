// The desktop back end: Qt 6 Widgets. See vcl/Backend.h for what it provides.
#include "vcl/Backend.h"

#include <QAbstractEventDispatcher>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFont>
#include <QGroupBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSocketNotifier>
#include <QStyleFactory>
#include <QVariant>
#include <QWidget>
#include <QWindow>
#include <sys/stat.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "vcl/Clock.h"
#include "vcl/Controls.h"
#include "vcl/Forms.h"
#include "vcl/Graphics.h"
#include "vcl/qt/Announce.h"
#include "vcl/qt/Display.h"
#include "vcl/qt/Qt.h"

namespace vcl {
namespace backend {

struct Handle {
    QWidget* widget;
};

}  // namespace backend

namespace {

using backend::Handle;

QColor ToQColor(TColor c) { return QColor(int((c >> 16) & 0xFF), int((c >> 8) & 0xFF), int(c & 0xFF)); }
QString Q(const std::string& s) { return QString::fromStdString(s); }
QWidget* W(const Handle* h) { return h != nullptr ? h->widget : nullptr; }
// Each widget knows its handle, so the focus can be named by one.
const char* const kHandleProperty = "vcl_handle";
Handle* Wrap(QWidget* w) {
    auto* h = new Handle{w};
    w->setProperty(kHandleProperty, QVariant::fromValue(static_cast<void*>(h)));
    return h;
}

const QEvent::Type kQuitRequest = static_cast<QEvent::Type>(QEvent::User + 17);

// Takes the quit requests that PostQuit posts.
class QuitReceiver : public QObject {
public:
    bool event(QEvent* e) override {
        if (e->type() != kQuitRequest) return QObject::event(e);
        backend::InputQuit();
        QCoreApplication::exit(0);  // ends the message loop of Run once the outermost handler returns
        return true;
    }
};

// A card or pointer: face colour, a one-pixel raised bevel, the caption centred.
class PanelWidget : public QWidget {
public:
    explicit PanelWidget(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }
    QString text;
    QColor face = ToQColor(clBtnFace);

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const int w = width(), h = height();
        p.fillRect(rect(), face);
        p.setPen(Qt::white);
        p.drawLine(0, 0, w - 1, 0);
        p.drawLine(0, 0, 0, h - 1);
        p.setPen(QColor(0xA0, 0xA0, 0xA0));
        p.drawLine(0, h - 1, w - 1, h - 1);
        p.drawLine(w - 1, 0, w - 1, h - 1);
        p.setPen(ToQColor(clWindowText));
        p.drawText(rect(), Qt::AlignCenter, text);
    }
};

// Panels are read as text (a label on the desktop's accessibility bus),
// which every screen reader speaks.
QAccessibleInterface* PanelAccessibleFactory(const QString&, QObject* object) {
    auto* w = dynamic_cast<PanelWidget*>(object);
    return w != nullptr ? new QAccessibleWidget(w, QAccessible::StaticText) : nullptr;
}

// Outside dialogs a Qt push button ignores Return and Enter; ours clicks,
// also on the keypad's Enter (Qt reports it with the keypad modifier).
class ButtonWidget : public QPushButton {
public:
    explicit ButtonWidget(QWidget* parent) : QPushButton(parent) { setAutoDefault(false); }

protected:
    void keyPressEvent(QKeyEvent* e) override {
        if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
            (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            e->accept();
            click();
            return;
        }
        QPushButton::keyPressEvent(e);
    }
};

// One radio item. A click always selects it (never clears it); the arrow
// keys move the selection to the neighbouring item, wrapping at the ends.
// The items are exclusive, so screen readers announce them as radio buttons
// with their place in the group.
class RadioItem : public QRadioButton {
public:
    RadioItem(TRadioGroup* group, QWidget* parent) : QRadioButton(parent), group_(group) { setAutoExclusive(true); }

protected:
    void nextCheckState() override { setChecked(true); }
    void keyPressEvent(QKeyEvent* e) override {
        int step = 0;
        switch (e->key()) {
            case Qt::Key_Left:
            case Qt::Key_Up: step = -1; break;
            case Qt::Key_Right:
            case Qt::Key_Down: step = 1; break;
            default: QRadioButton::keyPressEvent(e); return;
        }
        backend::InputStep(*group_, step);
        e->accept();
    }

private:
    TRadioGroup* group_;
};

qt::Display* TheDisplay();

// The window of a form. A close request never closes it: it goes to TForm::Close.
class FormWidget : public QWidget {
public:
    FormWidget(TForm* form, int outerWidth, int outerHeight)
        : form_(form), outerWidth_(outerWidth), outerHeight_(outerHeight) {}

    // --- display hooks (vcl/qt/Display.cpp) ---
    // The first show fits the window on the screen; a window destroyed from
    // outside ends the program as a close request does.
    void Show() {
        if (!placed_) qt::FitOnScreen(*this);
        placed_ = true;
        show();
        if (qt::Display* d = TheDisplay())
            d->OnDestroyedFromOutside(*this, [form = form_] { backend::InputClose(*form); });
    }

protected:
    void closeEvent(QCloseEvent* e) override {
        e->ignore();
        backend::InputClose(*form_);
    }
    // The stored size is the outer size; once the frame is known, the client
    // area takes what is left of it.
    bool event(QEvent* e) override {
        const bool taken = QWidget::event(e);
        if (!framed_) {
            qt::Display* d = TheDisplay();
            framed_ = d == nullptr || d->ApplyOuterSize(*this, outerWidth_, outerHeight_, e->type());
        }
        return taken;
    }
    // --- end of display hooks ---

private:
    TForm* form_;
    int outerWidth_, outerHeight_;
    bool placed_ = false, framed_ = false;
};

// The window is read as a frame with its title, as a screen reader expects
// of a program's main window.
QAccessibleInterface* FormAccessibleFactory(const QString&, QObject* object) {
    auto* w = dynamic_cast<FormWidget*>(object);
    return w != nullptr ? new QAccessibleWidget(w, QAccessible::Window) : nullptr;
}

// Qt wants a private runtime folder; a session without one gets its own.
void EnsureRuntimeDir() {
    if (std::getenv("XDG_RUNTIME_DIR") != nullptr) return;
    const std::string dir = "/tmp/grafische_darstellung-" + std::to_string(getuid());
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return;
    struct stat st {};
    if (stat(dir.c_str(), &st) == 0 && st.st_uid == getuid() && (st.st_mode & 0077) == 0)
        setenv("XDG_RUNTIME_DIR", dir.c_str(), 0);
}

// Wakes a sleeping dispatcher at a given moment: a timer on the kernel's
// monotonic clock, set to the nanosecond, whose descriptor the dispatcher
// watches beside the window system's. So a pass that sleeps until a wait's
// end returns within microseconds of it, with one wake-up for the whole wait.
class Waker {
public:
    Waker() : fd_(timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC)) {
        if (fd_ < 0) return;
        notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, [fd = fd_] {
            std::uint64_t expirations;
            if (read(fd, &expirations, sizeof expirations) < 0) return;  // nothing to take: already taken
        });
    }
    ~Waker() {
        notifier_.reset();
        if (fd_ >= 0) close(fd_);
    }
    Waker(const Waker&) = delete;
    Waker& operator=(const Waker&) = delete;

    // Sets the timer to WaitNs from now.
    bool Arm(std::int64_t WaitNs) {
        if (fd_ < 0) return false;
        const std::int64_t at = backend::MonotonicNs() + WaitNs;
        itimerspec when{};
        when.it_value.tv_sec = time_t(at / 1000000000);
        when.it_value.tv_nsec = long(at % 1000000000);
        return timerfd_settime(fd_, TFD_TIMER_ABSTIME, &when, nullptr) == 0;
    }
    // No wake-up that nothing asked for.
    void Disarm() {
        if (fd_ < 0) return;
        itimerspec never{};
        timerfd_settime(fd_, 0, &never, nullptr);
    }

private:
    int fd_;
    std::unique_ptr<QSocketNotifier> notifier_;
};
// The back end's state, made in Initialize and freed in Finalize: the
// dealings with the display, Qt's application object with the command line
// it keeps a reference to, the receiver of quit requests and the timer that
// wakes a sleeping pass (destroyed in the reverse order, the application
// last but the display and the command line).
struct State {
    int argc = 1;
    char arg0[sizeof "grafische_darstellung"] = "grafische_darstellung";
    char* argv[2] = {arg0, nullptr};
    qt::Display display;
    std::unique_ptr<QApplication> qt;
    std::unique_ptr<QuitReceiver> quit;
    std::unique_ptr<Waker> waker;
};
std::unique_ptr<State> gState;

qt::Display* TheDisplay() { return gState ? &gState->display : nullptr; }

}  // namespace

namespace qt {
QWidget* Widget(const backend::Handle* H) { return W(H); }
QWidget* Widget(const TControl& Control) { return W(Control.Handle()); }
}  // namespace qt

namespace backend {

void PrepareHeadless() { setenv("QT_QPA_PLATFORM", "offscreen", 0); }

std::int64_t MonotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

void Initialize() {
    if (gState) return;
    EnsureRuntimeDir();
    gState = std::make_unique<State>();
    gState->display.Require();  // display hook
    qt::ChooseProjectorScale();
    gState->qt = std::make_unique<QApplication>(gState->argc, gState->argv);
    gState->display.Watch();  // display hook
    // Without any font the cards show empty boxes; the window still opens.
    if (QGuiApplication::platformName() != QLatin1String("offscreen") && !backend::CanPaintText())
        std::fputs(
            "grafische_darstellung: keine Schrift gefunden, die Zahlen der Karten erscheinen als leere "
            "Kästchen (Abhilfe: eine Schrift installieren, etwa mit sudo apt-get install fonts-dejavu-core)\n",
            stderr);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QPalette pal;
    pal.setColor(QPalette::Window, ToQColor(clBtnFace));
    pal.setColor(QPalette::Button, ToQColor(clBtnFace));
    pal.setColor(QPalette::WindowText, ToQColor(clWindowText));
    pal.setColor(QPalette::ButtonText, ToQColor(clWindowText));
    pal.setColor(QPalette::Text, ToQColor(clWindowText));
    pal.setColor(QPalette::Base, Qt::white);
    QApplication::setPalette(pal);
    QAccessible::installFactory(&PanelAccessibleFactory);
    QAccessible::installFactory(&FormAccessibleFactory);
    gState->quit = std::make_unique<QuitReceiver>();
    gState->waker = std::make_unique<Waker>();
}

void Finalize() {
    if (gState) {
        gState->waker.reset();
        gState->quit.reset();
    }
    QAccessible::removeFactory(&FormAccessibleFactory);
    QAccessible::removeFactory(&PanelAccessibleFactory);
    qt::EndAnnouncements();
    if (gState) gState->display.Unwatch();  // display hook
    gState.reset();
}

void PostQuit() {
    if (gState && gState->quit) QCoreApplication::postEvent(gState->quit.get(), new QEvent(kQuitRequest));
}

void DropQuit() {
    if (gState && gState->quit) QCoreApplication::removePostedEvents(gState->quit.get(), kQuitRequest);
}

Handle* CreateForm(TForm& Form, const FormLook& Look) {
    auto* w = new FormWidget(&Form, Look.Width, Look.Height);
    w->setWindowTitle(Q(Look.Caption));
    QFont f;
    f.setFamilies({Q(Look.FontName), QStringLiteral("DejaVu Sans")});
    f.setPixelSize(Look.FontPixels);
    w->setFont(f);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, ToQColor(Look.Color));
    w->setPalette(pal);
    w->setAutoFillBackground(true);
    // Painting the screen is most of what a simulated run would cost.
    if (!ClockDriver().KeepsScreen()) w->setUpdatesEnabled(false);
    w->move(Look.Left, Look.Top);
    w->resize(Look.Width, Look.Height);
    return Wrap(w);
}

Handle* CreatePanel(TControl&, Handle* Parent) {
    auto* w = new PanelWidget(W(Parent));
    w->setFocusPolicy(Qt::NoFocus);
    w->show();
    return Wrap(w);
}

Handle* CreateButton(TControl& Control, Handle* Parent) {
    auto* w = new ButtonWidget(W(Parent));
    w->setFocusPolicy(Qt::StrongFocus);
    QObject::connect(w, &QPushButton::clicked, [c = &Control] { InputClick(*c); });
    w->show();
    return Wrap(w);
}

Handle* CreateRadioGroup(TControl&, Handle* Parent) {
    auto* w = new QGroupBox(W(Parent));
    w->setFocusPolicy(Qt::NoFocus);
    w->show();
    return Wrap(w);
}

Handle* CreateRadioItem(TRadioGroup& Group, int Index, const std::string& Text, Handle* GroupHandle) {
    auto* b = new RadioItem(&Group, W(GroupHandle));
    b->setText(Q(Text));
    QObject::connect(b, &QRadioButton::clicked, [g = &Group, Index] { InputSelect(*g, Index); });
    b->show();
    return Wrap(b);
}

void Destroy(Handle* H) {
    if (H == nullptr) return;
    if (H->widget->isWindow() && gState) gState->display.Forget(*H->widget);  // display hook
    delete H->widget;
    delete H;
}

void SetBounds(Handle* H, int Left, int Top, int Width, int Height) {
    QWidget* w = W(H);
    if (w->isWindow())
        w->move(Left, Top);  // the window keeps the size its frame left it
    else
        w->setGeometry(Left, Top, Width, Height);
}

void SetText(Handle* H, const std::string& Text) {
    QWidget* w = W(H);
    if (auto* p = dynamic_cast<PanelWidget*>(w)) {
        p->text = Q(Text);
        p->update();
    } else if (auto* b = dynamic_cast<QAbstractButton*>(w)) {
        b->setText(Q(Text));
    } else if (auto* g = dynamic_cast<QGroupBox*>(w)) {
        g->setTitle(Q(Text));
    } else if (w->isWindow()) {
        w->setWindowTitle(Q(Text));
    }
}

void SetFace(Handle* H, TColor Color) {
    QWidget* w = W(H);
    if (auto* p = dynamic_cast<PanelWidget*>(w)) {
        p->face = ToQColor(Color);
        p->update();
        return;
    }
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, ToQColor(Color));
    pal.setColor(QPalette::Button, ToQColor(Color));
    w->setPalette(pal);
}

void SetChecked(Handle* H, bool Checked) {
    auto* b = static_cast<QRadioButton*>(W(H));
    // An exclusive item cannot be cleared by itself; the group may select none.
    const bool exclusive = b->autoExclusive();
    if (!Checked) b->setAutoExclusive(false);
    b->setChecked(Checked);
    b->setAutoExclusive(exclusive);
}

void SetTabStop(Handle* H, bool TabStop) { W(H)->setFocusPolicy(TabStop ? Qt::StrongFocus : Qt::ClickFocus); }

void SetAccessibleText(Handle* H, const std::string& Name, const std::string& Description) {
    QWidget* w = W(H);
    if (w->accessibleName() != Q(Name)) w->setAccessibleName(Q(Name));
    if (w->accessibleDescription() != Q(Description)) w->setAccessibleDescription(Q(Description));
}

void SetFocus(Handle* H) { W(H)->setFocus(Qt::TabFocusReason); }

Handle* FocusedHandle(Handle* Form) {
    // The window's focus, also while another window is active.
    for (QWidget* f = W(Form)->focusWidget(); f != nullptr; f = f->parentWidget())
        if (void* h = f->property(kHandleProperty).value<void*>()) return static_cast<Handle*>(h);
    return nullptr;
}

bool IsAncestor(Handle* Outer, Handle* Inner) {
    QWidget* o = W(Outer);
    QWidget* i = W(Inner);
    return o != nullptr && i != nullptr && (o == i || o->isAncestorOf(i));
}

void ShowForm(Handle* Form) {
    static_cast<FormWidget*>(W(Form))->Show();
    W(Form)->activateWindow();
}

bool IsVisible(Handle* H) { return W(H)->isVisible(); }

void DeliverClick(Handle* H) {
    QWidget* w = W(H);
    if (w == nullptr) return;
    const QPointF local(w->width() / 2.0, w->height() / 2.0);
    const QPointF global = w->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &release);
}

void DeliverClose(Handle* Form) { W(Form)->close(); }

void HandlePending(std::int64_t WaitNs) {
    QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance();
    if (d == nullptr) return;
    Waker* waker = gState ? gState->waker.get() : nullptr;
    if (WaitNs <= 0 || waker == nullptr || !waker->Arm(WaitNs)) {
        d->processEvents(QEventLoop::AllEvents);
        return;
    }
    d->processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    waker->Disarm();
}

void RunLoop() {
    QEventLoop loop;
    loop.exec();
}

}  // namespace backend
}  // namespace vcl
