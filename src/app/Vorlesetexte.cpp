#include "Vorlesetexte.h"

#include <array>
#include <memory>
#include <string>

#include "Unit_Hilfe.h"
#include "grafische_Darstellung.h"

using namespace vcl;

namespace {

class TTexte : public TBeobachter {
public:
    explicit TTexte(TForm1& Form) : form_(Form), reihe_(Form.Panel01->Top()) { Hinzuhoeren(this); }
    ~TTexte() override { Weghoeren(this); }
    TTexte(const TTexte&) = delete;
    TTexte& operator=(const TTexte&) = delete;

    void Geschrieben(TControl& c, TProperty p) {
        if (!bereit_) return;
        if (p == TProperty::Left && (&c == form_.Panel12 || &c == form_.Panel13))
            ziel_[&c == form_.Panel12 ? 0 : 1] = Ziel(c);
        Beschreibe();
    }
    void Wartet(std::int32_t) override {}
    void Getauscht(int, int) override {
        if (bereit_) Beschreibe();
    }

    // FormCreate has filled the slot table.
    void Bereit() {
        bereit_ = true;
        Beschreibe();
    }

private:
    void Beschreibe() {
        for (int k = 0; k <= 9; ++k) {
            TPanel* c = Karten[k];
            std::string d = "Karte auf Platz " + std::to_string(k + 1);
            if (c->Top() > reihe_) d += ", unter der Reihe";
            if (c->Top() < reihe_) d += ", über der Reihe";
            if (c->Color() == clLime) d += ", sortiert";
            if (c->Color() == clAqua) d += ", Pivot";
            c->SetAccessibleText(c->Caption(), d);
        }
        for (int z = 0; z < 2; ++z) {
            TPanel* Zeiger = z == 0 ? form_.Panel12 : form_.Panel13;
            const int k = ziel_[z] >= 0 ? ziel_[z] : Darunter(*Zeiger);
            Zeiger->SetAccessibleText("Zeiger " + Zeiger->Caption(), k < 0 ? "über keiner Karte"
                                                                           : "über Karte " + Karten[k]->Caption() +
                                                                                 " auf Platz " + std::to_string(k + 1));
        }
    }

    // The slot of the card in the row below the pointer's middle, -1 for none.
    int Darunter(const TControl& Zeiger) const {
        const int Mitte = Zeiger.Left() + Zeiger.Width() / 2;
        for (int k = 0; k <= 9; ++k) {
            const TPanel* c = Karten[k];
            if (c->Top() == reihe_ && c->Left() <= Mitte && Mitte < c->Left() + c->Width()) return k;
        }
        return -1;
    }

    TForm1& form_;
    bool bereit_ = false;
    int reihe_;                        // the row's Top
    std::array<int, 2> ziel_{-1, -1};  // the slot O and X last pointed at
};

}  // namespace

void Vorlesetexte(TForm1& Form) {
    // The write hooks hold the texts' keeper: it goes with the last of them,
    // when the form is destroyed.
    auto t = std::make_shared<TTexte>(Form);
    for (TPanel* c : {Form.Panel01, Form.Panel02, Form.Panel03, Form.Panel04, Form.Panel05, Form.Panel06, Form.Panel07,
                      Form.Panel08, Form.Panel09, Form.Panel10, Form.Panel12, Form.Panel13})
        c->OnPropertyWritten = [t](TControl& s, TProperty p) { t->Geschrieben(s, p); };
    // The slot table is filled by FormCreate.
    Form.OnCreate = [Anlegen = Form.OnCreate, t](TObject* Sender) {
        if (Anlegen) Anlegen(Sender);
        t->Bereit();
    };
}
