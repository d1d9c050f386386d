// Helpers of the program: the paced wait, and what the program reports of
// itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Lets strictly more than ms milliseconds pass on the tick counter while the
// application keeps handling window messages. Ends only on time.
void Warte(std::int32_t ms);

// How the caption of one slot stands to another's (caption order: byte by
// byte, unsigned).
enum class TVergleich { Kleiner, Gleich, Groesser };

// The kinds of news the narrator tells: a run's beginning or end, a run
// nested in a run, a pass, a partition, a move, a comparison, a refused
// click on "Start".
enum class TNachricht { Lauf, NeuerLauf, Durchgang, Teilung, Zug, Vergleich, Abgewiesen };

// The kinds of report.
enum class TArt {
    Wartet,          // Ms: a wait begins
    Getauscht,       // A, B (A < B): the slot table's entries have been exchanged
    Durchgang,       // Nummer: a pass begins
    Verglichen,      // A, B, Ausgang: a comparison and its outcome
    Bereich,         // Lo, Hi, Pivot: Quick Sort begins to partition a range
    Tauscht,         // A, B: two cards set off to exchange places
    Zieht,           // Von, Nach: a card is carried below the row
    LaufBeginnt,     // Item, Tiefe: a run begins
    LaufEndet,       // Tiefe: a run has returned
    LaufAbgewiesen,  // Tiefe: a click on "Start" did nothing
    // What the narrator says (Erzaehler.h):
    Gesagt,   // Text, Tick, Bild: a sentence is published
    Gemeint,  // Text, Tick, Nachricht: a sentence to tell, before speech's pace leaves any out
};

// One report: what the program did, where it did it. Fields the kind does
// not name stay as they are here.
struct TBericht {
    TArt Art = TArt::Wartet;
    std::int32_t Ms = 0;
    // The slots: of an exchange (A < B once it is over) or of a comparison,
    // which says how the caption of A stands to that of B. Auswählen Sort
    // compares with the smallest caption so far as it copied it from B.
    int A = 0, B = 0;
    TVergleich Ausgang = TVergleich::Gleich;
    // Counts the procedure's passes from 0. In Quick Sort a pass is one
    // round of the partition of a range, counting within the range.
    int Nummer = 0;
    int Lo = 0, Hi = 0, Pivot = 0;
    // Auswählen Sort reports a carried card as it sets off (it still stands
    // in Von); Einfügen Sort, which finds the place on the way, as the card
    // rises into it (it stands in Nach).
    int Von = 0, Nach = 0;
    // The run's procedure (the item of the radio group) and its depth (1: no
    // other run is in progress; of a refused click: the runs in progress, the
    // most the program allows).
    int Item = 0, Tiefe = 0;
    // A sentence of the narrator; the tick count at which it was published
    // (Gesagt) or of the step it tells of (Gemeint), the tick count of the
    // oldest step of the picture it tells of (Gesagt), its kind (Gemeint).
    std::string Text;
    std::uint32_t Tick = 0, Bild = 0;
    TNachricht Nachricht = TNachricht::Lauf;

    static TBericht Wartet(std::int32_t ms);
    static TBericht Getauscht(int a, int b);
    static TBericht Durchgang(int nummer);
    static TBericht Verglichen(int a, int b, TVergleich ausgang);
    static TBericht Bereich(int lo, int hi, int pivot);
    static TBericht Tauscht(int a, int b);
    static TBericht Zieht(int von, int nach);
    static TBericht LaufBeginnt(int item, int tiefe);
    static TBericht LaufEndet(int tiefe);
    static TBericht LaufAbgewiesen(int tiefe);
    static TBericht Gesagt(std::string text, std::uint32_t tick, std::uint32_t bild);
    static TBericht Gemeint(std::string text, std::uint32_t tick, TNachricht nachricht);
};

// Hears what the program does: its waits, its runs, and what the procedures
// do in the slot table, each reported where it happens.
class TBeobachter {
public:
    virtual ~TBeobachter() = default;
    virtual void Hoere(const TBericht& Bericht) = 0;
};

// The listeners, in the order they were added: the trace driver, the tests
// and the harnesses add theirs before the form is created, so they hear a
// report before the program's own listeners (the narrator, the screen
// reader's texts) act on it. Adding a listener twice adds it once.
void Hinzuhoeren(TBeobachter* Zuhoerer);
void Weghoeren(TBeobachter* Zuhoerer);

// Tells every listener, in the order they were added.
void Melde(const TBericht& Bericht);

// A listener made of a function, listening as long as it lives.
class THoerer : public TBeobachter {
public:
    explicit THoerer(std::function<void(const TBericht&)> f) : f_(std::move(f)) { Hinzuhoeren(this); }
    ~THoerer() override { Weghoeren(this); }
    THoerer(const THoerer&) = delete;
    THoerer& operator=(const THoerer&) = delete;
    void Hoere(const TBericht& Bericht) override { f_(Bericht); }

private:
    std::function<void(const TBericht&)> f_;
};
