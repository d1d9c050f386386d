// What drivers and tests use to work a program from outside: input as a
// user gives it, and captions in place of a form resource's own. The
// program itself never calls these; the trace driver, the Zeitleiste, the
// tests and the benchmarks do.
#pragma once

#include <map>
#include <string>

namespace vcl {

class TControl;
class TForm;
class TRadioGroup;

// Input as a user gives it, through the back end's own dispatch
// (backend::DeliverClick, DeliverClose): a left mouse click in the middle
// of the control, or of item i of a radio group; the window's close button.
void UserClick(TControl& Control);
void UserClickItem(TRadioGroup& Group, int i);
void UserClose(TForm& Form);

// Captions given in place of a form resource's own, by control name, for
// the forms created from now on: a driver's choice of the row a program
// starts from. Empty: every control takes the caption of its resource.
void SetResourceCaptions(std::map<std::string, std::string> Captions);

}  // namespace vcl
