// What the page (tabelle.js) asks of the trace table; exported by name.
#include "Tracetabelle.h"

#include <emscripten/emscripten.h>

#include <string>
#include <vector>

namespace {

std::vector<trace::Tabellenzeile> gZeilen;
std::string gText;

}  // namespace

void SetzeTabelle(const trace::Tabelle& tabelle) { gZeilen = tabelle.Zeilen(); }

extern "C" {

// The rows as JSON (trace::Json).
EMSCRIPTEN_KEEPALIVE const char* zl_tabelle() {
    gText = trace::Json(gZeilen, trace::Zellen(gZeilen));
    return gText.c_str();
}

// The CSV, the bytes --tabelle prints; its length is zl_tabelle_laenge().
// The page takes the bytes as they are: a text decoder would drop the byte
// order mark.
EMSCRIPTEN_KEEPALIVE const char* zl_tabelle_csv() {
    gText = trace::Csv(trace::Zellen(gZeilen));
    return gText.c_str();
}
EMSCRIPTEN_KEEPALIVE int zl_tabelle_laenge() { return static_cast<int>(gText.size()); }

}  // extern "C"
