// The main window: the row of ten cards, the pointers O and X, the choice of
// procedure and the Start command, and the five sorting procedures.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "vcl/Forms.h"

class TVorlesetexte;

// The slot table: entry k is the card that stands k-th from the left.
// An index outside 0 to 9 stops the program with a message instead of
// touching memory that is no card.
class TKarten {
public:
    vcl::TPanel*& operator[](int k);
    // Exchanges the entries of slots a and b.
    void Tausche(int a, int b);
    // Compares the caption of slot a with that of slot b, or with Text, a
    // caption the procedure copied from slot b: less than, equal to or
    // greater than 0 as a's is smaller, equal or greater.
    int Vergleiche(int a, int b);
    int Vergleiche(int a, int b, const std::string& Text);

private:
    std::array<vcl::TPanel*, 10> karte_{};
};

class TForm1 : public vcl::TForm {
public:
    explicit TForm1(vcl::TComponent* AOwner);

    vcl::TPanel* Panel01;
    vcl::TPanel* Panel02;
    vcl::TPanel* Panel03;
    vcl::TPanel* Panel04;
    vcl::TPanel* Panel05;
    vcl::TPanel* Panel06;
    vcl::TPanel* Panel07;
    vcl::TPanel* Panel08;
    vcl::TPanel* Panel09;
    vcl::TPanel* Panel10;
    vcl::TRadioGroup* RadioGroup1;
    vcl::TButton* Button2;
    vcl::TPanel* Panel12;  // pointer O
    vcl::TPanel* Panel13;  // pointer X
    // What a screen reader is told of the cards and pointers. The form owns
    // it and the narrator, made after the controls: components 0 to 9 stay
    // the cards.
    TVorlesetexte* Texte;

    void FormCreate(vcl::TObject* Sender);
    void Button2Click(vcl::TObject* Sender);

    void TauschSort();
    void BubbleSort();
    void AuswaehlenSort();
    void EinfuegenSort();
    void QuickSort(std::int32_t lo, std::int32_t hi);
    void Tausche(std::uint8_t a, std::uint8_t b);
    void QuickTausche(std::uint8_t a, std::uint8_t b);
};

extern TForm1* Form1;

extern TKarten Karten;
extern std::array<std::string, 10> Startwerte;
extern std::int32_t StartO;
extern std::int32_t StartX;
extern std::int32_t RechtsX;

// The slot a pointer points at (its Left is the card's plus 19), -1 for none.
int Ziel(const vcl::TControl& Zeiger);

// Runs in progress (a click on "Start" during a run nests a run). At most
// MaxLaeufe at once: a click beyond that does nothing, so fast clicking or a
// held key cannot nest runs until the stack runs out.
constexpr int MaxLaeufe = 64;
extern int Laeufe;
