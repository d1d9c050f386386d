/*
 * Recomputes the spoken texts of all cards and pointers whenever something they depend on changes.
 * Property writes and reports of finished exchanges both lead to Beschreibe, which reads the slot
 * table and the controls afresh, so no text depends on an earlier one. Until Bereit is called,
 * both triggers are ignored, because the slot table may not be filled yet.
 */
#include "Vorlesetexte.h"

#include <string>

#include "grafische_Darstellung.h"

using namespace vcl;

TVorlesetexte::TVorlesetexte(TForm1& Form)
    : TComponent(&Form, "Vorlesetexte"), form_(Form), reihe_(Form.Panel01->Top()) {
    AddPropertyObserver(this);
    Hinzuhoeren(this);
}

TVorlesetexte::~TVorlesetexte() {
    Weghoeren(this);
    RemovePropertyObserver(this);
}

void TVorlesetexte::PropertyWritten(const TControl& c, TProperty p, const TPropertyValue&) {
    if (!bereit_) return;
    const TForm1& f = form_;
    // The cards and the pointers only.
    bool gemeint = false;
    for (const TControl* k : {f.Panel01, f.Panel02, f.Panel03, f.Panel04, f.Panel05, f.Panel06, f.Panel07, f.Panel08,
                              f.Panel09, f.Panel10, f.Panel12, f.Panel13})
        gemeint = gemeint || &c == k;
    if (!gemeint) return;
    // Stored before Beschreibe reads it. A negative target leaves the pointer to be described by
    // position.
    if (p == TProperty::Left && (&c == f.Panel12 || &c == f.Panel13)) ziel_[&c == f.Panel12 ? 0 : 1] = Ziel(c);
    Beschreibe();
}

void TVorlesetexte::Hoere(const TBericht& b) {
    // The exchange alters the slot table itself, so it needs its own trigger beside the property
    // writes.
    if (b.Art == TArt::Getauscht && bereit_) Beschreibe();
}

void TVorlesetexte::Bereit() {
    bereit_ = true;
    Beschreibe();
}

void TVorlesetexte::Beschreibe() {
    for (int k = 0; k <= 9; ++k) {
        TPanel* c = Karten[k];
        std::string d = "Karte auf Platz " + std::to_string(k + 1);
        // Top grows downwards, so a larger value than the row's means below it.
        if (c->Top() > reihe_) d += ", unter der Reihe";
        if (c->Top() < reihe_) d += ", über der Reihe";
        if (c->Color() == clLime) d += ", sortiert";
        if (c->Color() == clAqua) d += ", Pivot";
        c->SetAccessibleText(c->Caption(), d);
    }
    for (int z = 0; z < 2; ++z) {
        TPanel* Zeiger = z == 0 ? form_.Panel12 : form_.Panel13;
        // The slot is remembered, not the card: after an exchange the pointer keeps its place
        // number and names the new card there.
        const int k = ziel_[z] >= 0 ? ziel_[z] : Darunter(*Zeiger);
        Zeiger->SetAccessibleText(
            "Zeiger " + Zeiger->Caption(),
            k < 0 ? "über keiner Karte" : "über Karte " + Karten[k]->Caption() + " auf Platz " + std::to_string(k + 1));
    }
}

// The slot of the card in the row below the pointer's middle, -1 for none.
int TVorlesetexte::Darunter(const TControl& Zeiger) const {
    // The card's right edge is excluded: with Left 100 and Width 50 it covers middles 100 to 149,
    // so adjoining cards never both match.
    const int Mitte = Zeiger.Left() + Zeiger.Width() / 2;
    for (int k = 0; k <= 9; ++k) {
        const TPanel* c = Karten[k];
        if (c->Top() == reihe_ && c->Left() <= Mitte && Mitte < c->Left() + c->Width()) return k;
    }
    return -1;
}
