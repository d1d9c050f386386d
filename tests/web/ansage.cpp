// A page that only announces: three sentences for screen readers, the first
// twice, given in one go, then it waits for the page to close. The page test
// checks what a screen reader is told and that nothing else changed.
#include "vcl/Backend.h"
#include "vcl/Forms.h"

int main() {
    vcl::Application.Initialize();
    // The page's live region serves its one window; this page has none.
    vcl::backend::Announce(nullptr, "Tausch Sort beginnt.");
    vcl::backend::Announce(nullptr, "Tausch Sort beginnt.");
    vcl::backend::Announce(nullptr, "Karte 25 tauscht mit Karte 10.");
    vcl::backend::RunLoop();
    return 0;
}
