// What a screen reader says during a run: short German sentences on the
// steps of the picture (a run begins, a pass or partition, a comparison and
// its outcome, an exchange or move, the pivot, the end with the row read
// out). The narrator listens to what the procedures report of themselves
// (their passes, comparisons with their outcome, ranges with their pivot,
// exchanges and carried cards), to the waits and the runs, and reads the
// captions from the slot table; it reads nothing back out of the picture.
//
// Speech takes longer than many steps: the narrator plans with the time a
// sentence takes to speak and publishes a sentence only while the one
// before it is at most a second from its end. Until then it keeps what it
// has to say, and of each kind of news only the newest; side remarks (a
// comparison that changes nothing) are said only at once or not at all. So
// speech stays within a few seconds of the picture.
#pragma once

#include <cstdint>
#include <string>

#include "Unit_Hilfe.h"

class TForm1;

// Gives Form a narrator: a component of Form, made after its controls. It
// reports what it says to the listeners (Unit_Hilfe.h): each sentence it
// publishes, beside the screen reader (TArt::Gesagt), and each sentence it
// has to tell, at the tick count of the step it tells of, with its kind,
// before speech's pace leaves any out: what a page shows for the eye
// (TArt::Gemeint).
void Erzaehler(TForm1& Form);

// The kind's name, as a page shows it: "lauf", "neuer lauf", "durchgang",
// "teilung", "zug", "vergleich", "abgewiesen".
const char* Name(TNachricht Art);

// How long German speech takes for Text, in milliseconds: the narrator's
// estimate, with numbers counted as spoken words.
std::int32_t Sprechdauer(const std::string& Text);
