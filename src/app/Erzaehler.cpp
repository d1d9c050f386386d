#include "Erzaehler.h"

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

#include "Unit_Hilfe.h"
#include "grafische_Darstellung.h"
#include "vcl/Announce.h"
#include "vcl/Clock.h"

using namespace vcl;

const char* Name(TNachricht Art) {
    switch (Art) {
        case TNachricht::Lauf: return "lauf";
        case TNachricht::NeuerLauf: return "neuer lauf";
        case TNachricht::Durchgang: return "durchgang";
        case TNachricht::Teilung: return "teilung";
        case TNachricht::Zug: return "zug";
        case TNachricht::Vergleich: return "vergleich";
        case TNachricht::Abgewiesen: return "abgewiesen";
    }
    return "?";
}

namespace {

// A sentence is published while the one before it has at most this long to go.
constexpr std::int64_t kVorlauf = 1000;
// A new run nested in a run is said once this long has passed without a
// further click on "Start"; clicks that come quicker make one burst. Every
// procedure's first wait is longer.
constexpr std::int64_t kBuendel = 300;
// Clicks that go on and on are told every few seconds, with the depth so far.
constexpr std::int64_t kBuendelHoechstens = 4000;

const char* const kKeinVerfahren = "Kein Verfahren gewählt: die Reihe wird zurückgesetzt.";

enum class Rang {
    Beiwerk,  // said at once or not at all
    Wichtig,  // waits for its turn; a newer one of the same kind replaces it
    Immer,    // a run's beginning and end: never left out
};

struct Meldung {
    std::string Text;
    Rang rang;
    TNachricht Art;        // the kind of news
    std::int64_t Bild;     // when the picture showed it
    long Schritt;          // the step it belongs to
    std::int64_t Schluss;  // when it was last told (a burst: its newest click)
};

// What one run has told so far.
struct Lauf {
    int Item = -1;
    int Tiefe = 0;
    int Pivot = -1;                        // Quick Sort: the pivot slot of the range
    const TControl* PivotKarte = nullptr;  // and the card that stood in it when last said
};

// The caption of the card in slot k.
std::string Auf(int k) { return Karten[k]->Caption(); }

std::string Zeile() {
    std::string s;
    for (int k = 0; k <= 9; ++k) s += (k == 0 ? "" : ", ") + Auf(k);
    return s;
}

// A sentence to say, or none (empty Text).
struct Satz {
    std::string Text;
    Rang rang = Rang::Wichtig;
};

// "25 größer als 10", "10 kleiner als 12", "50 gleich 50".
std::string Verhaeltnis(int a, int b, TVergleich v) {
    return Auf(a) +
           (v == TVergleich::Groesser  ? " größer als "
            : v == TVergleich::Kleiner ? " kleiner als "
                                       : " gleich ") +
           Auf(b);
}

// What the narrator says of the procedures' reports, by procedure (the
// items of the radio group in order). A form that is missing says nothing.
// Plain function pointers: the forms capture nothing, and the browser's page
// stays small without a std::function wrapper for each.
struct Worte {
    Satz (*Durchgang)(Lauf&, int Nummer) = nullptr;
    Satz (*Vergleich)(const Lauf&, int a, int b, TVergleich v) = nullptr;
    Satz (*Tausch)(int a, int b) = nullptr;
    Satz (*Zug)(int von, int nach) = nullptr;
    Satz (*Bereich)(Lauf&, int lo, int hi, int m) = nullptr;
};

// The procedures by their item.
enum Sortierverfahren { TauschSort, BubbleSort, AuswaehlenSort, EinfuegenSort, QuickSort, kVerfahren };

// Tausch Sort and Bubble Sort: the comparison says whether the cards exchange.
Satz Nachbarn(const Lauf&, int a, int b, TVergleich v) {
    return v == TVergleich::Groesser ? Satz{Verhaeltnis(a, b, v) + ", tauschen."}
                                     : Satz{Verhaeltnis(a, b, v) + ".", Rang::Beiwerk};
}

const std::array<Worte, kVerfahren> kWorte = [] {
    std::array<Worte, kVerfahren> w;
    w[TauschSort].Durchgang = [](Lauf&, int n) { return Satz{"Durchgang " + std::to_string(n + 1) + "."}; };
    w[TauschSort].Vergleich = Nachbarn;

    w[BubbleSort].Durchgang = [](Lauf&, int n) { return Satz{"Durchgang " + std::to_string(n + 1) + ", von rechts."}; };
    w[BubbleSort].Vergleich = Nachbarn;

    // Auswählen Sort: each card against the smallest so far (a slot compared
    // with itself, at the pass's start, is no news).
    w[AuswaehlenSort].Durchgang = [](Lauf&, int n) {
        return Satz{"Durchgang " + std::to_string(n + 1) + ": kleinste ab Platz " + std::to_string(n + 1) + "."};
    };
    w[AuswaehlenSort].Vergleich = [](const Lauf&, int a, int b, TVergleich v) {
        if (a == b) return Satz{};
        return v == TVergleich::Groesser ? Satz{Auf(a) + " ist nicht kleiner.", Rang::Beiwerk}
                                         : Satz{"Kleinste bisher: " + Auf(a) + "."};
    };
    w[AuswaehlenSort].Zug = [](int von, int nach) {
        return Satz{"Die kleinste, " + Auf(von) + ", kommt auf Platz " + std::to_string(nach + 1) + "."};
    };

    // Einfügen Sort: a card that rises where it dropped has not moved.
    w[EinfuegenSort].Durchgang = [](Lauf&, int n) {
        return Satz{"Durchgang " + std::to_string(n + 1) + ": " + Auf(n) + " einfügen."};
    };
    w[EinfuegenSort].Vergleich = [](const Lauf&, int a, int b, TVergleich v) {
        return v == TVergleich::Kleiner ? Satz{Auf(a) + " kommt vor " + Auf(b) + "."} : Satz{};
    };
    w[EinfuegenSort].Zug = [](int von, int nach) {
        return von == nach ? Satz{} : Satz{Auf(nach) + " auf Platz " + std::to_string(nach + 1) + "."};
    };

    // Quick Sort: a range with its pivot; a round of the partition that finds
    // another card in the pivot slot says so; a scan's step is a side remark.
    w[QuickSort].Durchgang = [](Lauf& l, int) {
        if (l.Pivot < 0 || Karten[l.Pivot] == l.PivotKarte) return Satz{};
        l.PivotKarte = Karten[l.Pivot];
        return Satz{"Pivot ist jetzt " + Auf(l.Pivot) + "."};
    };
    w[QuickSort].Vergleich = [](const Lauf& l, int a, int b, TVergleich v) {
        // The upward scan compares a card with the pivot, the downward scan
        // the pivot with a card; a scan that moves on says so.
        if (b == l.Pivot && a != l.Pivot && v == TVergleich::Kleiner)
            return Satz{Verhaeltnis(a, b, v) + ".", Rang::Beiwerk};
        if (a == l.Pivot && b != l.Pivot && v == TVergleich::Kleiner)
            return Satz{Verhaeltnis(b, a, TVergleich::Groesser) + ".", Rang::Beiwerk};
        return Satz{};
    };
    w[QuickSort].Tausch = [](int a, int b) { return a == b ? Satz{} : Satz{Auf(a) + " und " + Auf(b) + " tauschen."}; };
    w[QuickSort].Bereich = [](Lauf& l, int lo, int hi, int m) {
        l.Pivot = m;
        l.PivotKarte = Karten[m];
        // The whole row needs no range.
        return Satz{(lo == 0 && hi == 9
                         ? std::string()
                         : "Bereich " + std::to_string(lo + 1) + " bis " + std::to_string(hi + 1) + ", ") +
                    "Pivot " + Auf(m) + "."};
    };
    return w;
}();

// A component of the form, made after its controls.
class TErzaehler : public TComponent, public TBeobachter {
public:
    explicit TErzaehler(TForm1& Form) : TComponent(&Form, "Erzaehler"), form_(Form), letzte_(GetTickCount()) {
        Hinzuhoeren(this);
    }
    ~TErzaehler() override { Weghoeren(this); }

    void Hoere(const TBericht& b) override {
        const Worte* w = Verfahren();
        switch (b.Art) {
            case TArt::Wartet:
                ++schritt_;
                Veroeffentliche(false);
                break;
            case TArt::Getauscht:
                break;
            case TArt::Durchgang:
                if (w != nullptr && w->Durchgang) Sage(w->Durchgang(laeufe_.back(), b.Nummer), TNachricht::Durchgang);
                break;
            case TArt::Verglichen:
                if (w != nullptr && w->Vergleich)
                    Sage(w->Vergleich(laeufe_.back(), b.A, b.B, b.Ausgang), TNachricht::Vergleich);
                break;
            case TArt::Tauscht:
                if (w != nullptr && w->Tausch) Sage(w->Tausch(b.A, b.B), TNachricht::Zug);
                break;
            case TArt::Zieht:
                if (w != nullptr && w->Zug) Sage(w->Zug(b.Von, b.Nach), TNachricht::Zug);
                break;
            case TArt::Bereich:
                if (w != nullptr && w->Bereich)
                    Sage(w->Bereich(laeufe_.back(), b.Lo, b.Hi, b.Pivot), TNachricht::Teilung);
                break;
            case TArt::LaufBeginnt:
                LaufBeginnt(b.Item, b.Tiefe);
                break;
            case TArt::LaufEndet:
                LaufEndet(b.Tiefe);
                break;
            case TArt::LaufAbgewiesen:
                Sage("Zu viele Läufe: Start bleibt ohne Wirkung.", Rang::Wichtig, TNachricht::Abgewiesen);
                break;
            case TArt::Gesagt:
            case TArt::Gemeint: break;  // its own
        }
    }

private:
    void LaufBeginnt(int item, int tiefe) {
        ++schritt_;
        Lauf l;
        l.Item = item;
        l.Tiefe = tiefe;
        laeufe_.push_back(l);
        const bool verfahren = Verfahren() != nullptr;
        if (tiefe == 1) {
            Sage(verfahren ? Titel(item) + " beginnt." : kKeinVerfahren, Rang::Immer, TNachricht::Lauf);
        } else {
            // A burst of clicks nests one run in the next before any of them
            // is said: the burst is told once, with the depth it reached.
            const auto frueher = std::find_if(offen_.begin(), offen_.end(),
                                              [](const Meldung& m) { return m.Art == TNachricht::NeuerLauf; });
            const bool buendel = frueher != offen_.end();
            const std::int64_t bild = buendel ? frueher->Bild : Jetzt();
            if (buendel) offen_.erase(frueher);
            Sage(!verfahren ? kKeinVerfahren
                 : buendel  ? "Neuer Lauf mitten im Lauf, Tiefe " + std::to_string(tiefe) + ": " + Titel(item) + "."
                            : "Neuer Lauf mitten im Lauf: " + Titel(item) + " beginnt.",
                 Rang::Immer, TNachricht::NeuerLauf);
            offen_.back().Bild = bild;
        }
        ++schritt_;
    }

    void LaufEndet(int tiefe) {
        ++schritt_;
        if (!laeufe_.empty()) {
            const bool verfahren = Verfahren() != nullptr;
            const int item = laeufe_.back().Item;
            laeufe_.pop_back();
            if (verfahren) {
                std::string text =
                    tiefe == 1 ? Titel(item) + " fertig: " + Zeile() + "." : "Innerer Lauf fertig: " + Zeile() + ".";
                if (tiefe > 1 && !laeufe_.empty()) text += " " + Titel(laeufe_.back().Item) + " läuft weiter.";
                Sage(text, Rang::Immer, TNachricht::Lauf);
            }
        }
        // The end of the outermost run is said at once: nothing follows that
        // would say it. An inner run's end waits its turn like the rest.
        Veroeffentliche(tiefe == 1);
        ++schritt_;
    }

    std::string Titel(int item) const { return form_.RadioGroup1->Items()[static_cast<std::size_t>(item)]; }

    // The sentence forms of the innermost run's procedure; nullptr outside a
    // run or for a run without a procedure.
    const Worte* Verfahren() const {
        if (laeufe_.empty()) return nullptr;
        const int item = laeufe_.back().Item;
        if (item < 0 || item >= static_cast<int>(form_.RadioGroup1->Items().size()) ||
            item >= static_cast<int>(kWorte.size()))
            return nullptr;
        return &kWorte[static_cast<std::size_t>(item)];
    }

    std::int64_t Jetzt() {
        const std::uint32_t t = GetTickCount();
        jetzt_ += static_cast<std::uint32_t>(t - letzte_);  // modulo 2^32
        letzte_ = t;
        return jetzt_;
    }

    // News of a kind makes what waits of the same or a smaller kind from
    // earlier steps stale: a new pass outdates the last pass's moves, a move
    // the comparisons before it (in its own step too: the move tells their
    // outcome), the end of a run everything.
    static int Stufe(TNachricht Art) {
        switch (Art) {
            case TNachricht::Lauf:
            case TNachricht::NeuerLauf:
                return 3;
            case TNachricht::Durchgang:
            case TNachricht::Teilung:
                return 2;
            case TNachricht::Zug:
                return 1;
            case TNachricht::Vergleich:
            case TNachricht::Abgewiesen:
                return 0;
        }
        return 0;
    }
    void Sage(const Satz& s, TNachricht Art) {
        if (!s.Text.empty()) Sage(s.Text, s.rang, Art);
    }
    void Sage(const std::string& Text, Rang r, TNachricht Art) {
        Melde(TBericht::Gemeint(Text, GetTickCount(), Art));
        const std::int64_t t = Jetzt();
        offen_.erase(
            std::remove_if(offen_.begin(), offen_.end(),
                           [&](const Meldung& m) {
                               return m.rang == Rang::Wichtig &&
                                      (m.Art == Art || ((m.Schritt < schritt_ || m.Art == TNachricht::Vergleich) &&
                                                        Stufe(m.Art) <= Stufe(Art)));
                           }),
            offen_.end());
        offen_.push_back(Meldung{Text, r, Art, t, schritt_, t});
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
                return m.Art == TNachricht::NeuerLauf && jetzt - m.Schluss < kBuendel &&
                       jetzt - m.Bild < kBuendelHoechstens;
            }))
            return;
        const bool ernst =
            std::any_of(offen_.begin(), offen_.end(), [](const Meldung& m) { return m.rang != Rang::Beiwerk; });
        std::string text;
        std::int64_t bild = jetzt;
        for (const Meldung& m : offen_) {
            if (ernst && m.rang == Rang::Beiwerk) continue;
            text += (text.empty() ? "" : " ") + m.Text;
            bild = std::min(bild, m.Bild);
        }
        offen_.clear();
        frei_ab_ = std::max(jetzt, frei_ab_) + Sprechdauer(text);
        Announce(form_, text);
        Melde(TBericht::Gesagt(text, letzte_,
                               static_cast<std::uint32_t>(letzte_ - static_cast<std::uint32_t>(jetzt - bild))));
    }

    TForm1& form_;
    std::uint32_t letzte_;
    std::int64_t jetzt_ = 0;
    std::int64_t frei_ab_ = 0;
    std::vector<Lauf> laeufe_;
    std::vector<Meldung> offen_;
    long schritt_ = 0;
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

void Erzaehler(TForm1& Form) { new TErzaehler(Form); }  // the form owns it
