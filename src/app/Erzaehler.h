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
#include <functional>
#include <string>

class TForm1;

// One published sentence: its text, the tick count at which it was published
// and the tick count of the oldest step of the picture it tells of.
struct TSatz {
    std::string Text;
    std::uint32_t Gesagt = 0;
    std::uint32_t Bild = 0;
};

// Gives Form a narrator: a component of Form, made after its controls.
void Erzaehler(TForm1& Form);

// Hears every sentence the narrator publishes, beside the screen reader. The
// program never sets it; tests and harnesses do.
extern std::function<void(const TSatz&)> Erzaehlt;

// The kinds of news the narrator tells: a run's beginning or end, a run
// nested in a run, a pass, a partition, a move, a comparison, a refused
// click on "Start".
enum class TNachricht { Lauf, NeuerLauf, Durchgang, Teilung, Zug, Vergleich, Abgewiesen };
// The kind's name, as a page shows it: "lauf", "neuer lauf", "durchgang",
// "teilung", "zug", "vergleich", "abgewiesen".
const char* Name(TNachricht Art);

// Hears every sentence the narrator has to tell, at the tick count of the
// step it tells of, with its kind, before speech's pace leaves any out: what
// a page shows for the eye. The program never sets it.
extern std::function<void(const std::string& Text, TNachricht Art, std::uint32_t Tick)> Gemeint;

// How long German speech takes for Text, in milliseconds: the narrator's
// estimate, with numbers counted as spoken words.
std::int32_t Sprechdauer(const std::string& Text);
