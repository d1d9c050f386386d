// What a screen reader is told of the cards and pointers. Each card is named
// by its caption and described by its slot in the slot table and its state:
// "Karte auf Platz 3", with ", unter der Reihe" or ", über der Reihe" while
// it is out of the row, ", sortiert" while it is lime and ", Pivot" while it
// is aqua. A card keeps its slot until the exchange that moves it is over,
// so no card is renumbered while another one moves. The pointers are named
// "Zeiger O" and "Zeiger X" and described by the slot they last pointed at,
// with the card that slot holds now ("über Karte 25 auf Platz 1"); at home,
// by the card of the row below their middle. The texts follow every write
// and every exchange of the slot table.
#pragma once

#include <array>

#include "Unit_Hilfe.h"
#include "vcl/Controls.h"

class TForm1;

// Gives the cards and pointers of Form their texts and keeps them current.
// A component of Form, made after its controls; it hears the writes to the
// cards and pointers and the exchanges of the slot table.
class TVorlesetexte : public vcl::TComponent, public vcl::TPropertyObserver, public TBeobachter {
public:
    explicit TVorlesetexte(TForm1& Form);
    ~TVorlesetexte() override;

    // FormCreate has filled the slot table: the texts follow it from now on.
    void Bereit();

    void PropertyWritten(const vcl::TControl& Control, vcl::TProperty Property,
                         const vcl::TPropertyValue& Value) override;
    void Hoere(const TBericht& Bericht) override;

private:
    void Beschreibe();
    int Darunter(const vcl::TControl& Zeiger) const;

    TForm1& form_;
    bool bereit_ = false;
    int reihe_;                        // the row's Top
    std::array<int, 2> ziel_{-1, -1};  // the slot O and X last pointed at
};
