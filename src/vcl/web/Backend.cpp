// The browser back end: the page's own elements, through Emscripten. See
// vcl/Backend.h for what it provides and library.js for the page side.
//
// Input arrives in a queue that the page's event listeners fill. A pass
// takes what was in the queue when it began and dispatches it here, on the
// program's stack; a pass with time to wait and nothing to do gives the
// thread back to the page (an Asyncify import) until the wait's end (a
// few timers, library.js), which an input ends early. So a click during a wait nests inside that wait, as on
// the desktop.
#include "vcl/Backend.h"

#include <cstdint>
#include <ctime>
#include <unordered_map>

#include "vcl/Clock.h"
#include "vcl/Controls.h"
#include "vcl/Forms.h"

extern "C" {
void gd_init();
void gd_finish();
void gd_offscreen(int on);
void gd_create_form(int id, const char* caption, int width, int height, unsigned color, const char* font, int px);
void gd_create(int id, int kind, int parentId);
void gd_create_item(int id, int groupId, int index, int count, const char* text);
void gd_destroy(int id);
void gd_bounds(int id, int left, int top, int width, int height);
void gd_text(int id, const char* text);
void gd_face(int id, unsigned color);
void gd_checked(int id, int on);
void gd_tabstop(int id, int on);
void gd_access(int id, const char* name, const char* description);
void gd_focus(int id);
int gd_focused(int formId);
void gd_show(int id);
int gd_visible(int id);
void gd_announce(const char* sentence);
void gd_post(int kind, int id);
int gd_pending();
double gd_take();
void gd_drop(int kind);
void gd_sleep(double ms);  // an Asyncify import: the page runs meanwhile
}

namespace vcl {
namespace backend {

enum class Kind { Form, Panel, Button, Group, Item };

struct Handle {
    int id;
    Kind kind;
    Handle* parent;
    TControl* control;   // the form, panel, button or group
    TRadioGroup* group;  // a radio item's group
    int index;           // a radio item's place in its group
};

}  // namespace backend

namespace {

using backend::Handle;
using backend::Kind;

// The input kinds of library.js.
enum Input { kClick = 1, kClose = 2, kStepBack = 3, kStepOn = 4, kSelect = 5, kQuit = 6 };
constexpr int kPanel = 1, kButton = 2, kGroup = 3;

// The back end's state on this side of the page: the handles by id (the
// page's elements are kept by the same ids, library.js) and the next id to
// give. It outlives Finalize, as the handles may.
struct State {
    std::unordered_map<int, Handle*> handles;
    int nextId = 1;
};
State gState;

Handle* Make(Kind kind, Handle* parent, TControl* control) {
    State& s = gState;
    if (s.nextId >= (1 << 24)) s.nextId = 1;  // the page packs ids into 24 bits
    while (s.handles.count(s.nextId) != 0) ++s.nextId;
    auto* h = new Handle{s.nextId++, kind, parent, control, nullptr, -1};
    s.handles[h->id] = h;
    return h;
}

Handle* Find(int id) {
    auto it = gState.handles.find(id);
    return it != gState.handles.end() ? it->second : nullptr;
}

// What a user's click does to the control.
void Click(Handle* h) {
    if (h->kind == Kind::Button)
        backend::InputClick(*h->control);
    else if (h->kind == Kind::Item)
        backend::InputSelect(*h->group, h->index);
}

void Dispatch(int kind, int id) {
    if (kind == kQuit) {
        backend::InputQuit();  // the run loop ends once the outermost handler returns
        return;
    }
    Handle* h = Find(id);
    if (h == nullptr) return;  // destroyed since
    switch (kind) {
        case kClick:
        case kSelect:
            Click(h);
            break;
        case kClose:
            if (h->kind == Kind::Form) backend::InputClose(*static_cast<TForm*>(h->control));
            break;
        case kStepBack:
        case kStepOn:
            if (h->kind == Kind::Item) backend::InputStep(*h->group, kind == kStepBack ? -1 : 1);
            break;
        default:
            break;
    }
}

// Dispatches the inputs that were queued when it began; returns how many.
int DispatchQueued() {
    int n = gd_pending();
    const int taken = n;
    for (; n > 0; --n) {
        const auto m = static_cast<std::int64_t>(gd_take());
        if (m == 0) break;
        Dispatch(static_cast<int>(m >> 24), static_cast<int>(m & 0xFFFFFF));
    }
    return taken;
}

}  // namespace

namespace backend {

void PrepareHeadless() {}  // forms on the simulated clock make no elements (CreateForm)

std::int64_t MonotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

void Initialize() { gd_init(); }

void Finalize() {
    gd_drop(kQuit);
    gd_finish();
}

void PostQuit() { gd_post(kQuit, 0); }

void DropQuit() { gd_drop(kQuit); }

Handle* CreateForm(TForm& Form, const FormLook& Look) {
    Handle* h = Make(Kind::Form, nullptr, &Form);
    // A form on the simulated clock, and its controls, are kept without elements.
    gd_offscreen(ClockDriver().KeepsScreen() ? 0 : 1);
    gd_create_form(h->id, Look.Caption.c_str(), Look.Width, Look.Height, Look.Color, Look.FontName.c_str(),
                   Look.FontPixels);
    return h;
}

Handle* CreatePanel(TControl& Control, Handle* Parent) {
    Handle* h = Make(Kind::Panel, Parent, &Control);
    gd_create(h->id, kPanel, Parent != nullptr ? Parent->id : 0);
    return h;
}

Handle* CreateButton(TControl& Control, Handle* Parent) {
    Handle* h = Make(Kind::Button, Parent, &Control);
    gd_create(h->id, kButton, Parent != nullptr ? Parent->id : 0);
    return h;
}

Handle* CreateRadioGroup(TControl& Control, Handle* Parent) {
    Handle* h = Make(Kind::Group, Parent, &Control);
    gd_create(h->id, kGroup, Parent != nullptr ? Parent->id : 0);
    return h;
}

Handle* CreateRadioItem(TRadioGroup& Group, int Index, const std::string& Text, Handle* GroupHandle) {
    Handle* h = Make(Kind::Item, GroupHandle, nullptr);
    h->group = &Group;
    h->index = Index;
    gd_create_item(h->id, GroupHandle->id, Index, static_cast<int>(Group.Items().size()), Text.c_str());
    return h;
}

void Destroy(Handle* H) {
    if (H == nullptr) return;
    // Children made here (the window's controls are destroyed by the core first).
    auto& handles = gState.handles;
    for (auto it = handles.begin(); it != handles.end();) {
        if (it->second->parent == H) {
            Handle* child = it->second;
            it = handles.erase(it);
            gd_destroy(child->id);
            delete child;
        } else {
            ++it;
        }
    }
    handles.erase(H->id);
    gd_destroy(H->id);
    delete H;
}

void SetBounds(Handle* H, int Left, int Top, int Width, int Height) { gd_bounds(H->id, Left, Top, Width, Height); }

void SetText(Handle* H, const std::string& Text) { gd_text(H->id, Text.c_str()); }

void SetFace(Handle* H, TColor Color) { gd_face(H->id, Color); }

void SetChecked(Handle* H, bool Checked) { gd_checked(H->id, Checked ? 1 : 0); }

void SetTabStop(Handle* H, bool TabStop) { gd_tabstop(H->id, TabStop ? 1 : 0); }

void SetAccessibleText(Handle* H, const std::string& Name, const std::string& Description) {
    gd_access(H->id, Name.c_str(), Description.c_str());
}

void SetFocus(Handle* H) { gd_focus(H->id); }

Handle* FocusedHandle(Handle* Form) { return Find(gd_focused(Form->id)); }

bool IsAncestor(Handle* Outer, Handle* Inner) {
    if (Outer == nullptr) return false;
    for (Handle* h = Inner; h != nullptr; h = h->parent)
        if (h == Outer) return true;
    return false;
}

void ShowForm(Handle* Form) { gd_show(Form->id); }

bool IsVisible(Handle* H) { return gd_visible(H->id) != 0; }

void DeliverClick(Handle* H) {
    if (H != nullptr) Click(H);
}

void DeliverClose(Handle* Form) {
    if (Form != nullptr && Form->kind == Kind::Form) InputClose(*static_cast<TForm*>(Form->control));
}

void HandlePending(std::int64_t WaitNs) {
    if (DispatchQueued() > 0 || WaitNs <= 0) return;
    gd_sleep(static_cast<double>(WaitNs) / 1e6);
    DispatchQueued();
}

void RunLoop() {
    while (!Application.Terminated()) {
        if (DispatchQueued() == 0 && !Application.Terminated()) {
            gd_sleep(-1);
        }
    }
}

// The page has one live region, which serves its one window.
void Announce(Handle* /*Form*/, const std::string& Sentence) { gd_announce(Sentence.c_str()); }

// The page paints itself; nothing paints into memory here.
bool PaintClientArea(Handle*, double, TBitmap&) { return false; }
bool CanPaintText() { return false; }

}  // namespace backend
}  // namespace vcl
