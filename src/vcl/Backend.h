// What a back end provides to the layer. Exactly one back end is linked in,
// chosen at build time: src/vcl/qt (the desktop, Qt 6 Widgets),
// src/vcl/web (the browser's own elements, through Emscripten) or
// src/vcl/win32 (Windows, the plain Win32 API). The neutral core (Classes,
// Controls, Forms, Clock) keeps every value a program can read and calls
// these functions only to show what changed, to take input and to wait;
// nothing here is called on a path a program reads from.
//
// Below: what every back end provides, what is optional (with the answer
// of a back end that lacks it), and the input calls a back end makes back
// into the core. Each back end keeps its state in one object (State in its
// Backend.cpp), made or reset in Initialize and Finalize.
//
// Checklist                                                    qt    web   win32
//   application: start, end, post a quit request, run loop      yes   yes   yes
//   a headless start for the simulated clock                    yes   yes   yes
//   a monotonic clock in nanoseconds                            yes   yes   yes
//   form: a top-level window with its title, face, font and
//         outer size; shown once; the close button asks Close   yes   yes   yes
//   form: whole in its screen's work area, at its place or
//         moved just enough                                     yes   -     yes
//   panel: face colour, 1-px raised bevel, caption centred      yes   yes   yes
//   button: a real push button; Space, Enter, Return click it   yes   yes   yes
//   radio group: framed, caption, items in columns; only the
//         selected item is a tab stop; arrows move the choice   yes   yes   yes
//   stacking: later controls above earlier ones                 yes   yes   yes
//   focus: first tab stop on show; Tab between the stops        yes   yes   yes
//   accessible name and description of any control             yes   yes   yes(1)
//   input delivered as a user gives it (click, close)           yes   yes   yes
//   a pass: handle what is pending, then sleep until an event
//         or the given moment                                   yes   yes   yes
//   sentences for screen readers, focus and picture unchanged   yes   yes   yes(1)
//   no screen painting while the clock is simulated             yes   yes   yes
//   painting the client area into memory (GIF export)           yes   no    no
//   (optional: a back end without it keeps the defined answer below)
//
// (1) win32: MSAA annotation and UI Automation notification events, looked
//     up at run time; Wine 8 has neither, so neither was heard by a screen
//     reader.
// win32 scales its whole layout with its monitor's resolution (aware of
// each monitor's scale): at the monitor's scale where the window fits the
// work area, else the largest step of 25 % that fits; moved to a monitor of
// another scale, it takes that one the same way.
#pragma once

#include <cstdint>
#include <string>

#include "vcl/Graphics.h"

namespace vcl {

class TControl;
class TForm;
class TRadioGroup;

namespace backend {

// A back end's own object for one control: a widget, a page element. The
// core only holds it and hands it back.
struct Handle;

// --- The application ------------------------------------------------------
// Before the first Initialize: the program will run on the simulated clock
// and need no screen (qt: the offscreen platform unless another is asked
// for; web and win32 make no elements or windows for such forms anyway).
void PrepareHeadless();
// Starts the window system (once; again after Finalize).
void Initialize();
// Ends it; every handle must have been destroyed before.
void Finalize();
// A quit request into the message queue; handling it calls InputQuit() and
// ends RunLoop once the outermost handler has returned.
void PostQuit();
// Drops a quit request not yet handled.
void DropQuit();

// --- Controls --------------------------------------------------------------
struct FormLook {
    std::string Caption;
    int Left, Top, Width, Height;  // screen place; outer size, frame included
    TColor Color;
    std::string FontName;
    int FontPixels;
};
Handle* CreateForm(TForm& Form, const FormLook& Look);
// Each kind calls back into the core for its input (the input calls below):
// a button InputClick, a radio item InputSelect when clicked and InputStep
// for the arrow keys, a form's close button InputClose.
Handle* CreatePanel(TControl& Control, Handle* Parent);
Handle* CreateButton(TControl& Control, Handle* Parent);
Handle* CreateRadioGroup(TControl& Control, Handle* Parent);
Handle* CreateRadioItem(TRadioGroup& Group, int Index, const std::string& Text, Handle* GroupHandle);
// Destroys the control and whatever the back end made inside it.
void Destroy(Handle* H);

void SetBounds(Handle* H, int Left, int Top, int Width, int Height);
void SetText(Handle* H, const std::string& Text);
void SetFace(Handle* H, TColor Color);
void SetChecked(Handle* H, bool Checked);
void SetTabStop(Handle* H, bool TabStop);
void SetAccessibleText(Handle* H, const std::string& Name, const std::string& Description);
void SetFocus(Handle* H);
// The handle (of Form's controls or radio items) that has the focus, or nullptr.
Handle* FocusedHandle(Handle* Form);
bool IsAncestor(Handle* Outer, Handle* Inner);
void ShowForm(Handle* Form);
bool IsVisible(Handle* H);

// --- Input as a user gives it (for the hooks of vcl/Hooks.h) ---------------
void DeliverClick(Handle* H);      // a left click in the middle of the control
void DeliverClose(Handle* Form);   // the window's close button

// --- Time ------------------------------------------------------------------
// Nanoseconds on the system's monotonic clock (the real clock's source):
// never goes back, counts on while the process sleeps or waits.
std::int64_t MonotonicNs();

// --- Messages --------------------------------------------------------------
// One pass: handles every pending message. If WaitNs > 0 and nothing was
// pending, first sleeps until a message arrives or WaitNs nanoseconds have
// passed, and then handles what arrived.
void HandlePending(std::int64_t WaitNs);
// The message loop of Application.Run: handles messages, sleeping while
// there are none, until a quit request has been taken.
void RunLoop();

// --- Screen readers ---
// Publishes a sentence for screen readers in the window of Form without
// moving the focus or changing the picture.
void Announce(Handle* Form, const std::string& Sentence);

// --- Optional --------------------------------------------------------------
// Paints the client area of Form as it stands now into Bitmap at Scale
// (1: one pixel a unit). A back end that cannot paint into memory returns
// false and leaves Bitmap empty (0 x 0).
bool PaintClientArea(Handle* Form, double Scale, TBitmap& Bitmap);
// Whether PaintClientArea draws text (false: no font at all, every digit
// would be an empty box). A back end without PaintClientArea says false.
bool CanPaintText();

// --- Input: what a back end calls back into the core -----------------------
// The neutral core implements these (Forms.cpp); a back end calls them for
// the input a user gave, outside its window system's callbacks where it can.
void InputClick(TControl& Control);               // a button was clicked
void InputSelect(TRadioGroup& Group, int Index);  // a radio item was clicked
void InputStep(TRadioGroup& Group, int Delta);    // the arrow keys on an item: -1 or +1
void InputClose(TForm& Form);                     // the window's close button
void InputQuit();                                 // a quit request of PostQuit was handled

}  // namespace backend
}  // namespace vcl
