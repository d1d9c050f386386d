#include "grafische_Darstellung.h"

#include <cstdio>
#include <cstdlib>

#include "Erzaehler.h"
#include "Unit_Hilfe.h"
#include "Vorlesetexte.h"

using namespace vcl;

TForm1* Form1 = nullptr;

TKarten Karten;
std::array<std::string, 10> Startwerte;
std::int32_t StartO = 0;
std::int32_t StartX = 0;
std::int32_t RechtsX = 0;
int Laeufe = 0;

// ---------------------------------------------------------------------------
// The form resource: the window and its controls, in creation order.

namespace {

using K = TControlKind;
using R = TControlResource<TForm1>;

const TFormResource<TForm1> Form1Resource = {
    "Mirelo  ;  Grafische Darstellung von Sortierverfahren",
    306, 293, 632, 426,
    clBtnFace,
    {"MS Sans Serif", -10},
    &TForm1::FormCreate,
    {
        // kind, name, Left, Top, Width, Height, Caption, Color, TabOrder, Columns, ItemIndex, Items, OnClick
        R{K::Panel, "Panel01", 28, 153, 47, 49, "25", {}, 0, 1, -1, {}, nullptr},
        R{K::Panel, "Panel02", 86, 153, 47, 49, "10", {}, 1, 1, -1, {}, nullptr},
        R{K::Panel, "Panel03", 145, 153, 47, 49, "18", {}, 2, 1, -1, {}, nullptr},
        R{K::Panel, "Panel04", 203, 153, 47, 49, "30", {}, 3, 1, -1, {}, nullptr},
        R{K::Panel, "Panel05", 262, 153, 47, 49, "24", {}, 4, 1, -1, {}, nullptr},
        R{K::Panel, "Panel06", 320, 153, 47, 49, "12", {}, 5, 1, -1, {}, nullptr},
        R{K::Panel, "Panel07", 379, 153, 47, 49, "35", {}, 6, 1, -1, {}, nullptr},
        R{K::Panel, "Panel08", 437, 153, 47, 49, "33", {}, 7, 1, -1, {}, nullptr},
        R{K::Panel, "Panel09", 496, 153, 47, 49, "18", {}, 8, 1, -1, {}, nullptr},
        R{K::Panel, "Panel10", 554, 153, 47, 49, "20", {}, 9, 1, -1, {}, nullptr},
        R{K::Button, "Button2", 365, 286, 75, 24, "Start", {}, 10, 1, -1, {}, &TForm1::Button2Click},
        R{K::RadioGroup, "RadioGroup1", 26, 29, 579, 49, "Sortierverfahren", {}, 11, 5, 0,
          {"Tausch Sort", "Bubble Sort", "Auswählen Sort", "Einfügen Sort", "Quick Sort"}, nullptr},
        R{K::Panel, "Panel12", 44, 100, 15, 33, "O", clRed, 13, 1, -1, {}, nullptr},
        R{K::Panel, "Panel13", 44, 112, 15, 33, "X", clLime, 12, 1, -1, {}, nullptr},
    },
};

}  // namespace

TForm1::TForm1(TComponent* AOwner) : TForm(AOwner) {
    LoadResource(Form1Resource);
    Panel01 = Field<TPanel>("Panel01");
    Panel02 = Field<TPanel>("Panel02");
    Panel03 = Field<TPanel>("Panel03");
    Panel04 = Field<TPanel>("Panel04");
    Panel05 = Field<TPanel>("Panel05");
    Panel06 = Field<TPanel>("Panel06");
    Panel07 = Field<TPanel>("Panel07");
    Panel08 = Field<TPanel>("Panel08");
    Panel09 = Field<TPanel>("Panel09");
    Panel10 = Field<TPanel>("Panel10");
    RadioGroup1 = Field<TRadioGroup>("RadioGroup1");
    Button2 = Field<TButton>("Button2");
    Panel12 = Field<TPanel>("Panel12");
    Panel13 = Field<TPanel>("Panel13");
    Texte = new TVorlesetexte(*this);
    Erzaehler(*this);
}

// ---------------------------------------------------------------------------
// The slot table.

TPanel*& TKarten::operator[](int k) {
    if (k < 0 || k > 9) {
        std::fprintf(stderr, "grafische_darstellung: slot %d is outside the row (0 to 9)\n", k);
        std::abort();
    }
    return karte_[static_cast<std::size_t>(k)];
}

void TKarten::Tausche(int a, int b) {
    TPanel* merke = (*this)[a];
    (*this)[a] = (*this)[b];
    (*this)[b] = merke;
    Melde(TBericht::Getauscht(a < b ? a : b, a < b ? b : a));
}

int TKarten::Vergleiche(int a, int b) { return Vergleiche(a, b, (*this)[b]->Caption()); }

int TKarten::Vergleiche(int a, int b, const std::string& Text) {
    const int v = (*this)[a]->Caption().compare(Text);  // compares as unsigned bytes
    const TVergleich e = v < 0 ? TVergleich::Kleiner : v > 0 ? TVergleich::Groesser : TVergleich::Gleich;
    Melde(TBericht::Verglichen(a, b, e));
    return v;
}

int Ziel(const TControl& Zeiger) {
    for (int k = 0; k <= 9; ++k)
        if (Karten[k]->Left() + 19 == Zeiger.Left()) return k;
    return -1;
}

// ---------------------------------------------------------------------------
// Start-up and the Start command.

void TForm1::FormCreate(TObject* /*Sender*/) {
    StartO = Panel12->Left();
    StartX = Panel13->Left();
    for (int k = 0; k <= 9; ++k) {
        TPanel* Karte = dynamic_cast<TPanel*>(Components(k));
        if (Karte == nullptr) {
            std::fprintf(stderr, "grafische_darstellung: component %d of the form is no card\n", k);
            std::abort();
        }
        Karten[k] = Karte;
        Startwerte[static_cast<std::size_t>(k)] = Karten[k]->Caption();
        RechtsX = Karten[k]->Left() + 19;
    }
    Texte->Bereit();
}

void TForm1::Button2Click(TObject* /*Sender*/) {
    if (Laeufe >= MaxLaeufe) {
        Melde(TBericht::LaufAbgewiesen(Laeufe));
        return;
    }
    struct Lauf {
        Lauf() { ++Laeufe; }
        ~Lauf() { --Laeufe; }
    } lauf;
    const int Tiefe = Laeufe;
    Melde(TBericht::LaufBeginnt(RadioGroup1->ItemIndex(), Tiefe));

    Panel12->SetLeft(StartO);
    Panel13->SetLeft(StartX);
    for (int k = 0; k <= 9; ++k) {
        Karten[k]->SetColor(clBtnFace);
        Karten[k]->SetCaption(Startwerte[static_cast<std::size_t>(k)]);
    }
    switch (RadioGroup1->ItemIndex()) {
        case 0: TauschSort(); break;
        case 1: BubbleSort(); break;
        case 2: AuswaehlenSort(); break;
        case 3: EinfuegenSort(); break;
        case 4: QuickSort(0, 9); break;
        default: break;
    }
    Melde(TBericht::LaufEndet(Tiefe));
}

// ---------------------------------------------------------------------------
// The neighbour exchange: the card in slot b drops, moves below the card in
// slot a, that card moves to b's place, and the dropped card rises.

void TForm1::Tausche(std::uint8_t a, std::uint8_t b) {
    Melde(TBericht::Tauscht(a, b));
    Warte(500);
    Karten[b]->SetTop(Karten[b]->Top() + 70);  // drops below the row
    Warte(500);
    const std::int32_t Gemerkt = Karten[b]->Left();
    Karten[b]->SetLeft(Karten[a]->Left());  // passes below the other card
    Warte(500);
    Karten[a]->SetLeft(Gemerkt);  // moves within the row
    Warte(500);
    Karten[b]->SetTop(Karten[b]->Top() - 70);  // rises into the row
    Warte(500);
    Karten.Tausche(a, b);
}

// ---------------------------------------------------------------------------
// The travelling exchange: the card in slot a drops and travels right in
// steps of 58 pixels, then the card in slot b rises and travels left; both
// return into the row at once, where they stopped.

void TForm1::QuickTausche(std::uint8_t a, std::uint8_t b) {
    const std::int32_t La = Karten[a]->Left();
    const std::int32_t Lb = Karten[b]->Left();
    Melde(TBericht::Tauscht(a, b));
    Karten[a]->SetTop(Karten[a]->Top() + 70);  // drops below the row
    Karten[b]->SetTop(Karten[b]->Top() - 70);  // rises above the row
    Warte(500);
    while (Karten[a]->Left() < Lb - 50) {
        Karten[a]->SetLeft(Karten[a]->Left() + 58);
        Warte(300);
    }
    while (Karten[b]->Left() > La + 50) {
        Karten[b]->SetLeft(Karten[b]->Left() - 58);
        Warte(300);
    }
    Karten[a]->SetTop(Karten[a]->Top() - 70);
    Karten[b]->SetTop(Karten[b]->Top() + 70);
    Karten.Tausche(a, b);
    Warte(1000);
}

// ---------------------------------------------------------------------------
// Tausch Sort: ten passes over all nine pairs, left to right.

void TForm1::TauschSort() {
    for (int p = 0; p <= 9; ++p) {
        Panel13->SetLeft(StartX);  // X goes home
        Melde(TBericht::Durchgang(p));
        Warte(1000);
        Panel12->SetLeft(Karten[p]->Left() + 19);  // O on slot p
        for (int j = 0; j <= 8; ++j) {
            Warte(500);
            Panel13->SetLeft(Karten[j + 1]->Left() + 19);  // X on slot j+1
            if (Karten.Vergleiche(j, j + 1) > 0)
                Tausche(static_cast<std::uint8_t>(j), static_cast<std::uint8_t>(j + 1));
        }
    }
}

// ---------------------------------------------------------------------------
// Bubble Sort: nine passes, each from the right end down to slot p.

void TForm1::BubbleSort() {
    for (int p = 0; p <= 8; ++p) {
        Panel13->SetLeft(RechtsX);  // X to the rightmost card
        Melde(TBericht::Durchgang(p));
        Warte(1000);
        Panel12->SetLeft(Karten[p]->Left() + 19);  // O on slot p
        for (int j = 8; j >= p; --j) {
            Panel13->SetLeft(Karten[j + 1]->Left() + 19);  // X on slot j+1
            Warte(500);
            if (Karten.Vergleiche(j, j + 1) > 0)
                Tausche(static_cast<std::uint8_t>(j + 1), static_cast<std::uint8_t>(j));
        }
    }
}

// ---------------------------------------------------------------------------
// Auswählen Sort: each pass chooses the rightmost smallest caption of slots
// i to 9, carries it below the row to slot i, and the card of slot i jumps
// into its old place.

void TForm1::AuswaehlenSort() {
    for (int i = 0; i <= 8; ++i) {
        Panel12->SetLeft(Karten[i]->Left() + 19);  // O on slot i
        Melde(TBericht::Durchgang(i));
        Warte(1000);
        Panel13->SetLeft(Karten[i]->Left() + 19);  // X on slot i
        Warte(500);
        std::string Minimum = Karten[i]->Caption();
        int m = i;
        for (int j = i; j <= 9; ++j) {
            Panel13->SetLeft(Karten[j]->Left() + 19);  // X on slot j
            Warte(500);
            if (Karten.Vergleiche(j, m, Minimum) <= 0) {
                Minimum = Karten[j]->Caption();
                m = j;
            }
        }
        Karten[m]->SetColor(clLime);
        const std::int32_t Gemerkt = Karten[m]->Left();
        Karten[m]->SetTop(Karten[m]->Top() + 70);  // drops below the row
        Melde(TBericht::Zieht(m, i));
        Warte(500);
        for (int k = m; k > i; --k) {
            Karten[m]->SetLeft(Karten[k - 1]->Left());  // one slot further left
            Warte(500);
        }
        Karten[i]->SetLeft(Gemerkt);  // the pass's card jumps into the old place
        Warte(500);
        Karten[m]->SetTop(Karten[m]->Top() - 70);  // rises into the row
        Warte(500);
        Karten.Tausche(i, m);
        Warte(500);
    }
}

// ---------------------------------------------------------------------------
// Einfügen Sort: each card drops, walks left below the row past every card
// with a greater caption while that card moves right, and rises, lime.

void TForm1::EinfuegenSort() {
    for (int i = 0; i <= 9; ++i) {
        Panel12->SetLeft(Karten[i]->Left() + 19);  // O on slot i
        Melde(TBericht::Durchgang(i));
        Warte(1000);
        Panel13->SetLeft(Karten[i]->Left() + 19);  // X on slot i
        Warte(500);
        int k = i;
        Karten[i]->SetTop(Karten[i]->Top() + 70);  // drops below the row
        while (k > 0 && Karten.Vergleiche(k, k - 1) < 0) {
            Panel13->SetLeft(Karten[k - 1]->Left() + 19);  // X on the card to pass
            Warte(500);
            const std::int32_t Gemerkt = Karten[k]->Left();
            Karten[k]->SetLeft(Karten[k - 1]->Left());  // below the card to pass
            Warte(500);
            Karten[k - 1]->SetLeft(Gemerkt);  // that card moves right
            Karten.Tausche(k - 1, k);
            Warte(500);
            --k;
        }
        Karten[k]->SetTop(Karten[k]->Top() - 70);  // rises into its place
        Melde(TBericht::Zieht(i, k));
        Karten[k]->SetColor(clLime);
    }
}

// ---------------------------------------------------------------------------
// Quick Sort over the slots lo to hi. The pivot is the slot m, not a card:
// every comparison reads the card that stands in slot m at that moment.
// Each scan also stops at the end of its range, so that rows re-sorted by
// nested runs cannot carry a scan out of the range.

void TForm1::QuickSort(std::int32_t lo, std::int32_t hi) {
    Panel12->SetLeft(Karten[lo]->Left() + 19);  // O on slot lo
    Panel13->SetLeft(Karten[hi]->Left() + 19);  // X on slot hi
    std::int32_t i = lo;
    std::int32_t j = hi;
    const std::int32_t m = (lo + hi) / 2;
    Melde(TBericht::Bereich(lo, hi, m));
    int Runde = 0;
    do {
        Karten[m]->SetColor(clAqua);
        Melde(TBericht::Durchgang(Runde));
        ++Runde;
        Warte(1000);
        while (i < hi && Karten.Vergleiche(i, m) < 0) {
            Panel12->SetLeft(Karten[i]->Left() + 19);  // O on slot i
            Warte(2000);
            ++i;
        }
        while (j > lo && Karten.Vergleiche(m, j) < 0) {  // the pivot smaller than slot j's card
            Panel13->SetLeft(Karten[j]->Left() + 19);  // X on slot j
            Warte(2000);
            --j;
        }
        if (i <= j) {
            QuickTausche(static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(j));
            ++i;
            --j;
        }
    } while (j >= i);
    Karten[m]->SetColor(clBtnFace);
    if (lo < j) QuickSort(lo, j);
    if (i < hi) QuickSort(i, hi);
}
