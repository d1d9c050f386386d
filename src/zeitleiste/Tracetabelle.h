// The trace table of the run the page computed last, for the page's table,
// its CSV download and its worksheet (tabelle.js).
#pragma once

#include "trace/Tabelle.h"

// Keeps the rows the table heard as the table of the page's run.
void SetzeTabelle(const trace::Tabelle& tabelle);
