#include "vcl/Forms.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QFont>
#include <QPalette>
#include <QShowEvent>
#include <QStyleFactory>
#include <QWidget>
#include <QWindow>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <cstdlib>
#include <memory>

#include "vcl/Clock.h"

namespace vcl {

TApplication Application;

namespace {

const QEvent::Type kQuitRequest = static_cast<QEvent::Type>(QEvent::User + 17);

int gArgc = 1;
char gArg0[] = "grafische_darstellung";
char* gArgv[] = {gArg0, nullptr};

std::unique_ptr<QApplication> gQt;

QColor ToQColor(TColor c) { return QColor(int((c >> 16) & 0xFF), int((c >> 8) & 0xFF), int(c & 0xFF)); }

}  // namespace

// Takes the quit requests that Terminate posts.
class QuitReceiver : public QObject {
public:
    bool event(QEvent* e) override {
        if (e->type() != kQuitRequest) return QObject::event(e);
        Application.terminated_ = true;
        Application.quitPosted_ = false;
        QCoreApplication::exit(0);  // ends the message loop of Run once the outermost handler returns
        return true;
    }
};

namespace {
std::unique_ptr<QuitReceiver> gQuit;
}

// The window of a form. A close request never closes it: it goes to TForm::Close.
class FormWidget : public QWidget {
public:
    explicit FormWidget(TForm* form) : form_(form) {}

protected:
    void closeEvent(QCloseEvent* e) override {
        e->ignore();
        form_->Close();
    }
    // The stored size is the outer size; once the frame is known, the client
    // area takes what is left of it.
    void showEvent(QShowEvent* e) override {
        QWidget::showEvent(e);
        if (adjusted_ || windowHandle() == nullptr) return;
        const QMargins m = windowHandle()->frameMargins();
        if (m.isNull()) return;
        adjusted_ = true;
        resize(form_->outerWidth_ - m.left() - m.right(), form_->outerHeight_ - m.top() - m.bottom());
    }

private:
    TForm* form_;
    bool adjusted_ = false;
};

TForm::TForm(TComponent* AOwner) : TControl(AOwner, "", nullptr) {}

void TForm::BeginLoad(const char* Caption, int Left, int Top, int Width, int Height, TColor Color,
                      const char* FontName, int FontHeight) {
    auto* w = new FormWidget(this);
    AttachWidget(w);
    outerWidth_ = Width;
    outerHeight_ = Height;
    w->setWindowTitle(QString::fromUtf8(Caption));
    QFont f;
    f.setFamilies({QString::fromUtf8(FontName), QStringLiteral("DejaVu Sans")});
    f.setPixelSize(FontHeight < 0 ? -FontHeight : FontHeight);
    w->setFont(f);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, ToQColor(Color));
    w->setPalette(pal);
    w->setAutoFillBackground(true);
    w->move(Left, Top);
    w->resize(Width, Height);
    SetBounds(Left, Top, Width, Height);
    SetCaption(Caption);
}

TControl* TForm::CreateControl(TControlKind Kind, const char* Name) {
    switch (Kind) {
        case TControlKind::Panel: return new TPanel(this, Name, this);
        case TControlKind::Button: return new TButton(this, Name, this);
        case TControlKind::RadioGroup: return new TRadioGroup(this, Name, this);
    }
    return nullptr;
}

void TForm::FieldMissing(const char* Name) {
    std::fprintf(stderr, "form resource: no control %s of the expected kind\n", Name);
    std::abort();
}

void TForm::DoCreate() {
    if (OnCreate) OnCreate(this);
}

void TForm::Close() { Application.Terminate(); }

void UserClose(TForm& Form) { Form.Widget()->close(); }

bool TForm::Visible() const { return Widget()->isVisible(); }

// The first tab stop in tab order takes the focus when the window opens.
void TForm::Show() {
    QWidget* first = nullptr;
    int best = 0;
    for (int i = 0; i < ComponentCount(); ++i) {
        auto* c = dynamic_cast<TControl*>(Components(i));
        if (c == nullptr || c->TabOrder() < 0) continue;
        QWidget* stop = nullptr;
        if (auto* g = dynamic_cast<TRadioGroup*>(c))
            stop = g->ItemWidget(g->ItemIndex() >= 0 ? g->ItemIndex() : 0);
        else if (dynamic_cast<TButton*>(c) != nullptr)
            stop = c->Widget();
        if (stop != nullptr && (first == nullptr || c->TabOrder() < best)) {
            first = stop;
            best = c->TabOrder();
        }
    }
    if (first != nullptr) first->setFocus(Qt::ActiveWindowFocusReason);
    Widget()->show();
    Widget()->activateWindow();
}

TControl* TForm::ActiveControl() const {
    QWidget* f = Widget()->focusWidget();  // the window's focus, also while another window is active
    for (int i = 0; f != nullptr && i < ComponentCount(); ++i) {
        auto* c = dynamic_cast<TControl*>(Components(i));
        if (c != nullptr && (c->Widget() == f || c->Widget()->isAncestorOf(f))) return c;
    }
    return nullptr;
}

TApplication::TApplication() : TComponent(nullptr, "Application") {}

TApplication::~TApplication() { Finalize(); }

void TApplication::Finalize() {
    Reset();
    gQuit.reset();
    gQt.reset();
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

void TApplication::Initialize() {
    if (gQt) return;
    EnsureRuntimeDir();
    gQt = std::make_unique<QApplication>(gArgc, gArgv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QPalette pal;
    pal.setColor(QPalette::Window, ToQColor(clBtnFace));
    pal.setColor(QPalette::Button, ToQColor(clBtnFace));
    pal.setColor(QPalette::WindowText, ToQColor(clWindowText));
    pal.setColor(QPalette::ButtonText, ToQColor(clWindowText));
    pal.setColor(QPalette::Text, ToQColor(clWindowText));
    pal.setColor(QPalette::Base, Qt::white);
    QApplication::setPalette(pal);
    gQuit = std::make_unique<QuitReceiver>();
}

void TApplication::Adopt(TForm* f) {
    if (mainForm_ == nullptr) mainForm_ = f;
}

void TApplication::Run() {
    if (mainForm_ == nullptr) return;
    mainForm_->Show();
    ClockDriver().RunLoop();
}

void TApplication::ProcessMessages() { ClockDriver().ProcessMessages(); }

void TApplication::Terminate() {
    if (!gQuit) {
        terminated_ = true;
        return;
    }
    quitPosted_ = true;
    QCoreApplication::postEvent(gQuit.get(), new QEvent(kQuitRequest));
}

void TApplication::TakeQuitRequest() {
    if (gQuit && quitPosted_) QCoreApplication::sendPostedEvents(gQuit.get(), kQuitRequest);
}

void TApplication::Reset() {
    DestroyComponents();
    mainForm_ = nullptr;
    if (gQuit) QCoreApplication::removePostedEvents(gQuit.get(), kQuitRequest);
    terminated_ = false;
    quitPosted_ = false;
}

}  // namespace vcl
