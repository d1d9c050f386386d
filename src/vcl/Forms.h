// Forms, form resources and the application object.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "vcl/Classes.h"
#include "vcl/Controls.h"

namespace vcl {

enum class TControlKind { Panel, Button, RadioGroup };

// One control of a form resource. The form creates its controls in the order
// of the resource: that is the order of Components, and later controls stack
// above earlier ones.
template <class TOwnerForm>
struct TControlResource {
    TControlKind Kind;
    const char* Name;
    int Left, Top, Width, Height;
    const char* Caption;
    std::optional<TColor> Color;  // empty: the control's default
    int TabOrder;
    int Columns = 1;                  // radio group
    int ItemIndex = -1;               // radio group
    std::vector<const char*> Items;   // radio group
    void (TOwnerForm::*OnClick)(TObject*) = nullptr;
};

struct TFontResource {
    const char* Name;
    int Height;  // negative: character height in pixels
};

template <class TOwnerForm>
struct TFormResource {
    const char* Caption;
    int Left, Top, Width, Height;  // screen position, outer size with frame
    TColor Color;
    TFontResource Font;
    void (TOwnerForm::*OnCreate)(TObject*);
    std::vector<TControlResource<TOwnerForm>> Controls;
};

// A top-level window. Its client area holds the controls at their Left/Top.
// A close request (close button, system menu) calls Close, which calls
// Application.Terminate and leaves the window shown.
class TForm : public TControl {
public:
    void Close();
    void Show();
    bool Visible() const;
    // The control that has the keyboard focus, or nullptr.
    TControl* ActiveControl() const;
    TNotifyEvent OnCreate;

protected:
    explicit TForm(TComponent* AOwner);

    // Builds the window and its controls from Resource, in resource order.
    template <class F>
    void LoadResource(const TFormResource<F>& Resource) {
        BeginLoad(Resource.Caption, Resource.Left, Resource.Top, Resource.Width, Resource.Height, Resource.Color,
                  Resource.Font.Name, Resource.Font.Height);
        F* self = static_cast<F*>(this);
        if (Resource.OnCreate != nullptr) OnCreate = [self, h = Resource.OnCreate](TObject* s) { (self->*h)(s); };
        for (const auto& r : Resource.Controls) {
            TControl* c = CreateControl(r.Kind, r.Name);
            c->SetBounds(r.Left, r.Top, r.Width, r.Height);
            c->SetTabOrder(r.TabOrder);
            if (auto* g = dynamic_cast<TRadioGroup*>(c)) {
                g->SetColumns(r.Columns);
                g->SetItems(std::vector<std::string>(r.Items.begin(), r.Items.end()));
                g->SetItemIndex(r.ItemIndex);
            }
            c->SetCaption(ResourceCaption(r.Name, r.Caption));
            if (r.Color) c->SetColor(*r.Color);
            if (r.OnClick != nullptr) c->OnClick = [self, h = r.OnClick](TObject* s) { (self->*h)(s); };
        }
    }

    // The component named Name, which must be a T; aborts with a message otherwise.
    template <class T>
    T* Field(const char* Name) {
        T* c = dynamic_cast<T*>(FindComponent(Name));
        if (c == nullptr) FieldMissing(Name);
        return c;
    }

private:
    void BeginLoad(const char* Caption, int Left, int Top, int Width, int Height, TColor Color, const char* FontName,
                   int FontHeight);
    TControl* CreateControl(TControlKind Kind, const char* Name);
    [[noreturn]] static void FieldMissing(const char* Name);
    static std::string ResourceCaption(const char* Name, const char* Caption);
    void DoCreate();
    friend class TApplication;
};

class TApplication : public TComponent {
public:
    TApplication();
    ~TApplication() override;

    // Prepares the application: the window system, its look and fonts.
    void Initialize();
    // Creates a form of class F, sets Reference to it and calls its OnCreate.
    // The first form created becomes the main form.
    template <class F>
    void CreateForm(F*& Reference) {
        F* f = new F(this);
        Reference = f;
        Adopt(f);
        f->DoCreate();
    }
    // Shows the main form and handles messages until the application is
    // marked as ending.
    void Run();
    // Handles every pending message and returns.
    void ProcessMessages();
    // Posts a quit request; when it is handled the application is marked as ending.
    void Terminate();
    bool Terminated() const { return terminated_; }
    TForm* MainForm() const { return mainForm_; }

    // Destroys every form and clears the ending mark (tests and the trace
    // driver run several programs in one process).
    void Reset();
    // Ends the program's use of the window system: the forms go first, then
    // the back end. Called once the message loop is over, before main
    // returns, while the back end's own statics still exist.
    void Finalize();
    // The back end has handled the quit request: the application is ending.
    void QuitRequestTaken() { terminated_ = true; }

private:
    void Adopt(TForm* f);
    TForm* mainForm_ = nullptr;
    bool initialized_ = false;
    bool terminated_ = false;
};

extern TApplication Application;

}  // namespace vcl
