/*
 * Puts forms and the application object to work on top of the back end. A form opens its window
 * first, then gets its controls, and is shown once a tab stop has the focus. Input comes back from
 * the back end through the Input functions, which pass it to controls and forms. Closing a form
 * only posts a quit request; the ending mark is set when that request returns through InputQuit.
 * Application owns the forms it creates, and they must be destroyed before the back end is
 * finalized.
 */
#include "vcl/Forms.h"

#include <cstdio>
#include <cstdlib>

#include "vcl/Backend.h"
#include "vcl/Clock.h"
#include "vcl/Controls.h"
#include "vcl/Graphics.h"
#include "vcl/Hooks.h"

namespace vcl {

TApplication Application;

namespace {
std::map<std::string, std::string> gResourceCaptions;
}  // namespace

void SetResourceCaptions(std::map<std::string, std::string> Captions) { gResourceCaptions = std::move(Captions); }

// An entry counts by its presence alone, so an empty caption also replaces the resource's own.
std::string TForm::ResourceCaption(const char* Name, const char* Caption) {
    const auto it = gResourceCaptions.find(Name);
    return it != gResourceCaptions.end() ? it->second : Caption;
}

TForm::TForm(TComponent* AOwner) : TControl(AOwner, "", nullptr) {}

void TForm::BeginLoad(const char* Caption, int Left, int Top, int Width, int Height, TColor Color,
                      const char* FontName, int FontHeight) {
    // The back end takes the font size in pixels without a sign: a FontHeight of -13 is passed as
    // 13.
    AttachHandle(backend::CreateForm(
        *this, backend::FormLook{Caption, Left, Top, Width, Height, Color, FontName,
                                 FontHeight < 0 ? -FontHeight : FontHeight}));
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

// Never returns, so Field cannot hand out a null pointer.
void TForm::FieldMissing(const char* Name) {
    std::fprintf(stderr, "form resource: no control %s of the expected kind\n", Name);
    std::abort();
}

// CreateForm calls this after setting Reference and adopting the form, so the handler can already
// use both.
void TForm::DoCreate() {
    if (OnCreate) OnCreate(this);
}

void TForm::Close() { Application.Terminate(); }

void UserClose(TForm& Form) { backend::DeliverClose(Form.Handle()); }

void PaintClientArea(const TForm& Form, double Scale, TBitmap& Bitmap) {
    if (!backend::PaintClientArea(Form.Handle(), Scale, Bitmap)) {
        // Bitmap may still hold the picture of an earlier call, so it is emptied on failure.
        Bitmap.Width = Bitmap.Height = 0;
        Bitmap.Pixels.clear();
    }
}

bool CanPaintText() { return backend::CanPaintText(); }

namespace backend {
void InputClick(TControl& Control) { Control.Click(); }
void InputSelect(TRadioGroup& Group, int Index) { Group.SetItemIndex(Index); }
void InputStep(TRadioGroup& Group, int Delta) { Group.Step(Delta); }
void InputClose(TForm& Form) { Form.Close(); }
void InputQuit() { Application.QuitRequestTaken(); }
}  // namespace backend

bool TForm::Visible() const { return backend::IsVisible(Handle()); }

// The first tab stop in tab order takes the focus when the window opens.
void TForm::Show() {
    backend::Handle* first = nullptr;
    int best = 0;
    for (int i = 0; i < ComponentCount(); ++i) {
        auto* c = dynamic_cast<TControl*>(Components(i));
        if (c == nullptr || c->TabOrder() < 0) continue;
        backend::Handle* stop = nullptr;
        // In a radio group an item takes the focus, not the group: the selected one, or item 0
        // when ItemIndex is -1.
        if (auto* g = dynamic_cast<TRadioGroup*>(c))
            stop = g->ItemHandle(g->ItemIndex() >= 0 ? g->ItemIndex() : 0);
        else if (dynamic_cast<TButton*>(c) != nullptr)
            stop = c->Handle();
        // On equal tab orders the earlier component stays: with 2, 0, 0 the second one wins.
        if (stop != nullptr && (first == nullptr || c->TabOrder() < best)) {
            first = stop;
            best = c->TabOrder();
        }
    }
    if (first != nullptr) backend::SetFocus(first);
    backend::ShowForm(Handle());
}

TControl* TForm::ActiveControl() const {
    backend::Handle* f = backend::FocusedHandle(Handle());
    for (int i = 0; f != nullptr && i < ComponentCount(); ++i) {
        auto* c = dynamic_cast<TControl*>(Components(i));
        // The focus may lie on a radio item, which is no component itself; the ancestor test leads
        // to its group.
        if (c != nullptr && (c->Handle() == f || backend::IsAncestor(c->Handle(), f))) return c;
    }
    return nullptr;
}

TApplication::TApplication() : TComponent(nullptr, "Application") {}

TApplication::~TApplication() { Finalize(); }

void TApplication::Finalize() {
    // Must run while initialized_ is still true, otherwise Reset would not drop a pending quit
    // request.
    Reset();
    if (!initialized_) return;
    initialized_ = false;
    backend::Finalize();
}

void TApplication::Initialize() {
    if (initialized_) return;
    backend::Initialize();
    initialized_ = true;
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
    // Without a back end there is nothing to post to, so the mark is set at once.
    if (!initialized_) {
        terminated_ = true;
        return;
    }
    backend::PostQuit();
}

void TApplication::Reset() {
    DestroyComponents();
    mainForm_ = nullptr;
    // A quit request still waiting would otherwise end the next program run in this process.
    if (initialized_) backend::DropQuit();
    terminated_ = false;
}

}  // namespace vcl
