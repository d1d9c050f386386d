#include "Vorlesetexte.h"

#include <array>
#include <string>

#include "grafische_Darstellung.h"

using namespace vcl;

namespace {

// Places count from 1 at the left; cards that share a Left share a place.
int Platz(const TPanel& Karte, const std::array<TPanel*, 10>& Alle) {
    int platz = 1;
    for (const TPanel* c : Alle)
        if (c->Left() < Karte.Left()) ++platz;
    return platz;
}

void Beschreibe(TForm1& Form) {
    const std::array<TPanel*, 10> Alle = {Form.Panel01, Form.Panel02, Form.Panel03, Form.Panel04, Form.Panel05,
                                          Form.Panel06, Form.Panel07, Form.Panel08, Form.Panel09, Form.Panel10};
    for (TPanel* c : Alle) c->SetAccessibleText(c->Caption(), "Karte auf Platz " + std::to_string(Platz(*c, Alle)));
    for (TPanel* Zeiger : {Form.Panel12, Form.Panel13}) {
        // The card below the pointer's middle; the nearest one if a card has
        // dropped below another.
        const int Mitte = Zeiger->Left() + Zeiger->Width() / 2;
        const TPanel* Darunter = nullptr;
        for (const TPanel* c : Alle)
            if (c->Left() <= Mitte && Mitte < c->Left() + c->Width() && c->Top() > Zeiger->Top() &&
                (Darunter == nullptr || c->Top() < Darunter->Top()))
                Darunter = c;
        const std::string Ueber = Darunter == nullptr ? "über keiner Karte"
                                                      : "über Karte " + Darunter->Caption() + " auf Platz " +
                                                            std::to_string(Platz(*Darunter, Alle));
        Zeiger->SetAccessibleText("Zeiger " + Zeiger->Caption(), Ueber);
    }
}

}  // namespace

void Vorlesetexte(TForm1& Form) {
    // A card's place and what a pointer stands over depend on all of them.
    auto Neu = [&Form](TControl&, TProperty p) {
        if (p != TProperty::Color) Beschreibe(Form);
    };
    for (TPanel* c : {Form.Panel01, Form.Panel02, Form.Panel03, Form.Panel04, Form.Panel05, Form.Panel06,
                      Form.Panel07, Form.Panel08, Form.Panel09, Form.Panel10, Form.Panel12, Form.Panel13})
        c->OnPropertyWritten = Neu;
    Beschreibe(Form);
}
