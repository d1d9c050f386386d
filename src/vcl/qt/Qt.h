// The Qt side of the layer, for the code that must reach Qt itself: the
// GIF export's painting, the tests that read Qt's accessibility interface
// and the benchmarks that post Qt events.
#pragma once

class QWidget;

namespace vcl {
class TControl;
namespace backend {
struct Handle;
}

namespace qt {
// The widget behind a control or a radio item; nullptr for none.
QWidget* Widget(const backend::Handle* H);
QWidget* Widget(const TControl& Control);
}  // namespace qt
}  // namespace vcl
