// The Qt back end's sentences for screen readers: what Finalize undoes.
#pragma once

namespace vcl {
namespace qt {
// Takes back what announcing installed in Qt's accessibility (its interface
// factory); the windows' notifications go with the windows.
void EndAnnouncements();
}  // namespace qt
}  // namespace vcl
