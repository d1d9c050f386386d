#include "Erzaehler.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "Unit_Hilfe.h"
#include "grafische_Darstellung.h"
#include "vcl/Announce.h"
#include "vcl/Clock.h"

using namespace vcl;

std::function<void(const TSatz&)> Erzaehlt;

namespace {

// A sentence is published while the one before it has at most this long to go.
constexpr std::int64_t kVorlauf = 1000;
// A new run nested in a run is said once this long has passed without a
// further click on "Start"; clicks that come quicker make one burst. Every
// procedure's first wait is longer.
constexpr std::int64_t kBuendel = 300;

const char* const kKeinVerfahren = "Kein Verfahren gewählt: die Reihe wird zurückgesetzt.";

enum class Rang {
    Beiwerk,  // said at once or not at all
    Wichtig,  // waits for its turn; a newer one of the same kind replaces it
    Immer,    // a run's beginning and end: never left out
};

struct Meldung {
    std::string Text;
    Rang rang;
    std::string Art;       // the kind of news
    std::int64_t Bild;     // when the picture showed it
    long Schritt;          // the step it belongs to
    std::int64_t Schluss;  // when it was last told (a burst: its newest click)
};

// What one run has told so far.
struct Lauf {
    int Item = -1;
    int Tiefe = 0;
    int Durchgang = 0;
    std::string Minimum;  // Auswählen Sort: the smallest caption of the pass so far
    int MinPlatz = -1;    // and its slot
    int Pivot = -1;       // Quick Sort: the pivot slot of the partition
    TControl* PivotKarte = nullptr;
};

std::string Zeile() {
    std::string s;
    for (int k = 0; k <= 9; ++k) s += (k == 0 ? "" : ", ") + Karten[k]->Caption();
    return s;
}

class TErzaehler : public TBeobachter {
public:
    explicit TErzaehler(TForm1& Form) : form_(Form), reihe_(Form.Panel01->Top()), letzte_(GetTickCount()) {
        Hinzuhoeren(this);
    }
    ~TErzaehler() override { Weghoeren(this); }
    TErzaehler(const TErzaehler&) = delete;
    TErzaehler& operator=(const TErzaehler&) = delete;

    void Geschrieben(TControl& c, TProperty p) {
        if (laeufe_.empty()) return;
        if (&c == form_.Panel12 && p == TProperty::Left)
            o_ = true;
        else if (&c == form_.Panel13 && p == TProperty::Left)
            x_ = true;
        else if (p == TProperty::Color && c.Color() == clLime)
            limette_ = &c;
        else if (p == TProperty::Color && c.Color() == clAqua)
            aqua_ = &c;
    }

    void Wartet(std::int32_t) override {
        Schritt();
        Veroeffentliche(false);
    }
    void Getauscht(int, int) override {}

    void LaufBeginnt(int item, int tiefe) override {
        Schritt();
        Lauf l;
        l.Item = item;
        l.Tiefe = tiefe;
        laeufe_.push_back(l);
        const bool verfahren = item >= 0 && item < static_cast<int>(form_.RadioGroup1->Items().size());
        if (tiefe == 1) {
            Sage(verfahren ? Name(item) + " beginnt." : kKeinVerfahren, Rang::Immer, "lauf");
        } else {
            // A burst of clicks nests one run in the next before any of them
            // is said: the burst is told once, with the depth it reached.
            const auto frueher =
                std::find_if(offen_.begin(), offen_.end(), [](const Meldung& m) { return m.Art == "neuer lauf"; });
            const bool buendel = frueher != offen_.end();
            const std::int64_t bild = buendel ? frueher->Bild : Jetzt();
            if (buendel) offen_.erase(frueher);
            Sage(!verfahren ? kKeinVerfahren
                 : buendel  ? "Neuer Lauf mitten im Lauf, Tiefe " + std::to_string(tiefe) + ": " + Name(item) + "."
                            : "Neuer Lauf mitten im Lauf: " + Name(item) + " beginnt.",
                 Rang::Immer, "neuer lauf");
            offen_.back().Bild = bild;
        }
        Merke();
    }

    void LaufEndet(int tiefe) override {
        Schritt();
        if (!laeufe_.empty()) {
            const Lauf l = laeufe_.back();
            laeufe_.pop_back();
            if (l.Item >= 0 && l.Item < static_cast<int>(form_.RadioGroup1->Items().size())) {
                std::string text =
                    tiefe == 1 ? Name(l.Item) + " fertig: " + Zeile() + "." : "Innerer Lauf fertig: " + Zeile() + ".";
                if (tiefe > 1 && !laeufe_.empty()) text += " " + Name(laeufe_.back().Item) + " läuft weiter.";
                Sage(text, Rang::Immer, "lauf");
            }
        }
        // The end of the outermost run is said at once: nothing follows that
        // would say it. An inner run's end waits its turn like the rest.
        Veroeffentliche(tiefe == 1);
        Merke();
    }

    void LaufAbgewiesen(int) override {
        Sage("Zu viele Läufe: Start bleibt ohne Wirkung.", Rang::Wichtig, "abgewiesen");
    }

private:
    std::string Name(int item) const { return form_.RadioGroup1->Items()[static_cast<std::size_t>(item)]; }

    std::int64_t Jetzt() {
        const std::uint32_t t = GetTickCount();
        jetzt_ += static_cast<std::uint32_t>(t - letzte_);  // modulo 2^32
        letzte_ = t;
        return jetzt_;
    }

    // The slot of a card, -1 for none.
    static int Platz(const TControl* c) {
        for (int k = 0; k <= 9; ++k)
            if (Karten[k] == c) return k;
        return -1;
    }
    // The slot a pointer points at (its Left is the card's plus 19), -1 for none.
    static int Ziel(const TControl* Zeiger) {
        for (int k = 0; k <= 9; ++k)
            if (Karten[k]->Left() + 19 == Zeiger->Left()) return k;
        return -1;
    }
    static std::string Auf(int k) { return Karten[k]->Caption(); }

    // News of a kind makes what waits of the same or a smaller kind from
    // earlier steps stale: a new pass outdates the last pass's moves, a move
    // the comparisons before it, the end of a run everything.
    static int Stufe(const std::string& Art) {
        if (Art == "lauf" || Art == "neuer lauf") return 3;
        if (Art == "durchgang" || Art == "teilung") return 2;
        if (Art == "zug") return 1;
        return 0;
    }
    void Sage(const std::string& Text, Rang r, const std::string& Art) {
        const std::int64_t t = Jetzt();
        offen_.erase(std::remove_if(offen_.begin(), offen_.end(),
                                    [&](const Meldung& m) {
                                        return m.rang == Rang::Wichtig &&
                                               (m.Art == Art || (m.Schritt < schritt_ && Stufe(m.Art) <= Stufe(Art)));
                                    }),
                     offen_.end());
        offen_.push_back(Meldung{Text, r, Art, t, schritt_, t});
    }

    // Remembers where the cards stand, to tell the next step's drops and rises.
    void Merke() {
        for (int k = 0; k <= 9 && !laeufe_.empty(); ++k)
            oben_[static_cast<std::size_t>(k)] = {Karten[k], Karten[k]->Top()};
        o_ = x_ = false;
        limette_ = aqua_ = nullptr;
        ++schritt_;
    }

    // Tells what the step since the last wait showed, as the run's procedure does it.
    void Schritt() {
        if (laeufe_.empty()) {
            Merke();
            return;
        }
        std::vector<TControl*> gefallen, gestiegen;
        for (const auto& [karte, top] : oben_) {
            if (karte == nullptr) continue;
            if (karte->Top() > top) gefallen.push_back(karte);
            if (karte->Top() < top) gestiegen.push_back(karte);
        }
        Lauf& l = laeufe_.back();
        const int O = form_.Panel12->Left(), X = form_.Panel13->Left();
        const bool o = o_ && O != StartO;  // O moved to a card, not home by the reset
        switch (l.Item) {
            case 0:  // Tausch Sort: X home opens a pass; X on slot k compares k-1 and k
                if (x_ && X == StartX) {
                    Sage("Durchgang " + std::to_string(++l.Durchgang) + ".", Rang::Wichtig, "durchgang");
                } else if (x_) {
                    Vergleiche(Ziel(form_.Panel13));
                }
                break;
            case 1:  // Bubble Sort: X to the right end opens a pass
                if (x_ && X == RechtsX && !o) {
                    Sage("Durchgang " + std::to_string(++l.Durchgang) + ", von rechts.", Rang::Wichtig, "durchgang");
                } else if (x_) {
                    Vergleiche(Ziel(form_.Panel13));
                }
                break;
            case 2:  // Auswählen Sort
                if (limette_ != nullptr && std::count(gefallen.begin(), gefallen.end(), limette_) > 0) {
                    const int i = Ziel(form_.Panel12);
                    Sage("Die kleinste, " + limette_->Caption() + ", kommt auf Platz " + std::to_string(i + 1) + ".",
                         Rang::Wichtig, "zug");
                }
                if (o) {
                    const int i = Ziel(form_.Panel12);
                    if (i >= 0) {
                        l.Minimum = Auf(i);
                        l.MinPlatz = i;
                    }
                    Sage("Durchgang " + std::to_string(++l.Durchgang) + ": kleinste ab Platz " + std::to_string(i + 1) +
                             ".",
                         Rang::Wichtig, "durchgang");
                } else if (x_) {
                    const int j = Ziel(form_.Panel13);
                    if (j >= 0 && j != l.MinPlatz) {
                        if (Auf(j) <= l.Minimum) {
                            l.Minimum = Auf(j);
                            l.MinPlatz = j;
                            Sage("Kleinste bisher: " + l.Minimum + ".", Rang::Wichtig, "vergleich");
                        } else {
                            Sage(Auf(j) + " ist nicht kleiner.", Rang::Beiwerk, "vergleich");
                        }
                    }
                }
                break;
            case 3:  // Einfügen Sort
                if (limette_ != nullptr && std::count(gestiegen.begin(), gestiegen.end(), limette_) > 0)
                    Sage(limette_->Caption() + " auf Platz " + std::to_string(Platz(limette_) + 1) + ".", Rang::Wichtig,
                         "zug");
                if (o) {
                    const int i = Ziel(form_.Panel12);
                    Sage("Durchgang " + std::to_string(++l.Durchgang) + ": " + (i >= 0 ? Auf(i) : "?") + " einfügen.",
                         Rang::Wichtig, "durchgang");
                } else if (x_) {
                    const int j = Ziel(form_.Panel13);
                    if (j >= 0 && j + 1 <= 9 && j != Ziel(form_.Panel12))
                        Sage(Auf(j + 1) + " kommt vor " + Auf(j) + ".", Rang::Wichtig, "vergleich");
                }
                break;
            case 4:  // Quick Sort
                if (o_ && x_ && aqua_ != nullptr) {
                    const int lo = Ziel(form_.Panel12), hi = Ziel(form_.Panel13);
                    l.Pivot = Platz(aqua_);
                    l.PivotKarte = aqua_;
                    // The whole row needs no range.
                    Sage((lo == 0 && hi == 9
                              ? std::string()
                              : "Bereich " + std::to_string(lo + 1) + " bis " + std::to_string(hi + 1) + ", ") +
                             "Pivot " + aqua_->Caption() + ".",
                         Rang::Wichtig, "teilung");
                } else if (aqua_ != nullptr && aqua_ != l.PivotKarte) {
                    l.PivotKarte = aqua_;
                    Sage("Pivot ist jetzt " + aqua_->Caption() + ".", Rang::Wichtig, "teilung");
                } else if (gefallen.size() == 1 && gestiegen.size() == 1 && gefallen[0]->Top() > reihe_ &&
                           gestiegen[0]->Top() < reihe_) {  // one card below the row, one above: they set off
                    Sage(gefallen[0]->Caption() + " und " + gestiegen[0]->Caption() + " tauschen.", Rang::Wichtig,
                         "zug");
                } else if (l.Pivot >= 0 && (o_ || x_)) {
                    const int k = Ziel(o_ ? form_.Panel12 : form_.Panel13);
                    if (k >= 0)
                        Sage(Auf(k) + (o_ ? " kleiner als " : " größer als ") + Auf(l.Pivot) + ".", Rang::Beiwerk,
                             "vergleich");
                }
                break;
            default:
                break;
        }
        Merke();
    }

    // Tausch Sort and Bubble Sort: the cards of slots k-1 and k are compared.
    void Vergleiche(int k) {
        if (k < 1) return;
        const std::string a = Auf(k - 1), b = Auf(k);
        if (a > b)
            Sage(a + " größer als " + b + ", tauschen.", Rang::Wichtig, "vergleich");
        else
            Sage(a + (a < b ? " kleiner als " : " gleich ") + b + ".", Rang::Beiwerk, "vergleich");
    }

    // Publishes what waits to be said, if speech is near its end (or must be).
    void Veroeffentliche(bool Erzwingen) {
        const std::int64_t jetzt = Jetzt();
        // Side remarks of earlier steps are stale.
        offen_.erase(
            std::remove_if(offen_.begin(), offen_.end(),
                           [&](const Meldung& m) { return m.rang == Rang::Beiwerk && m.Schritt < schritt_ - 1; }),
            offen_.end());
        if (offen_.empty() || (!Erzwingen && frei_ab_ - jetzt > kVorlauf)) return;
        if (!Erzwingen && std::any_of(offen_.begin(), offen_.end(), [&](const Meldung& m) {
                return m.Art == "neuer lauf" && jetzt - m.Schluss < kBuendel;
            }))
            return;
        const bool ernst =
            std::any_of(offen_.begin(), offen_.end(), [](const Meldung& m) { return m.rang != Rang::Beiwerk; });
        TSatz satz;
        std::int64_t bild = jetzt;
        for (const Meldung& m : offen_) {
            if (ernst && m.rang == Rang::Beiwerk) continue;
            satz.Text += (satz.Text.empty() ? "" : " ") + m.Text;
            bild = std::min(bild, m.Bild);
        }
        offen_.clear();
        frei_ab_ = std::max(jetzt, frei_ab_) + Sprechdauer(satz.Text);
        satz.Gesagt = letzte_;
        satz.Bild = static_cast<std::uint32_t>(letzte_ - static_cast<std::uint32_t>(jetzt - bild));
        Announce(satz.Text);
        if (Erzaehlt) Erzaehlt(satz);
    }

    TForm1& form_;
    int reihe_;  // the row's Top
    std::uint32_t letzte_;
    std::int64_t jetzt_ = 0;
    std::int64_t frei_ab_ = 0;
    std::vector<Lauf> laeufe_;
    std::vector<Meldung> offen_;
    long schritt_ = 0;
    std::array<std::pair<TControl*, int>, 10> oben_{};
    bool o_ = false, x_ = false;
    TControl* limette_ = nullptr;
    TControl* aqua_ = nullptr;
};

// German words for 0 to 99, as speech says them.
std::string Zahlwort(int n) {
    static const char* const Einer[] = {
        "null", "eins", "zwei",  "drei",     "vier",     "fünf",     "sechs",    "sieben",   "acht",     "neun",
        "zehn", "elf",  "zwölf", "dreizehn", "vierzehn", "fünfzehn", "sechzehn", "siebzehn", "achtzehn", "neunzehn"};
    static const char* const Zehner[] = {"",        "",        "zwanzig", "dreißig", "vierzig",
                                         "fünfzig", "sechzig", "siebzig", "achtzig", "neunzig"};
    if (n < 20) return Einer[n];
    const std::string z = Zehner[n / 10];
    if (n % 10 == 0) return z;
    return (n % 10 == 1 ? std::string("ein") : std::string(Einer[n % 10])) + "und" + z;
}

// Characters, not bytes, of a UTF-8 text.
std::int32_t Zeichen(const std::string& s) {
    std::int32_t n = 0;
    for (const char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

}  // namespace

std::int32_t Sprechdauer(const std::string& Text) {
    std::int32_t laute = 0, pausen = 0;
    for (std::size_t i = 0; i < Text.size();) {
        const unsigned char c = static_cast<unsigned char>(Text[i]);
        if (c >= '0' && c <= '9') {
            std::size_t j = i;
            while (j < Text.size() && Text[j] >= '0' && Text[j] <= '9') ++j;
            laute += j - i <= 2 ? Zeichen(Zahlwort(std::stoi(Text.substr(i, j - i))))
                                : static_cast<std::int32_t>(6 * (j - i));
            i = j;
            continue;
        }
        if (c == ',' || c == '.' || c == ':') ++pausen;
        if ((c & 0xC0) != 0x80) ++laute;  // one per character, not per byte
        ++i;
    }
    return 250 + 68 * laute + 180 * pausen;
}

void Erzaehler(TForm1& Form) {
    // The cards' and pointers' write hooks hold the narrator: it goes with
    // the last of them, when the form is destroyed.
    auto e = std::make_shared<TErzaehler>(Form);
    for (TPanel* c : {Form.Panel01, Form.Panel02, Form.Panel03, Form.Panel04, Form.Panel05, Form.Panel06, Form.Panel07,
                      Form.Panel08, Form.Panel09, Form.Panel10, Form.Panel12, Form.Panel13}) {
        auto vorher = c->OnPropertyWritten;
        c->OnPropertyWritten = [vorher, e](TControl& s, TProperty p) {
            if (vorher) vorher(s, p);
            e->Geschrieben(s, p);
        };
    }
}
