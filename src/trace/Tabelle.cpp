/*
 * Builds a table of sorting passes from a stream of timeline events and writes it out as CSV or
 * JSON. Hoere keeps a stack of runs in progress, each pointing to its open row, and a slot table
 * that says which card lies where; Schliesse and Oeffne end one row and begin the next. Zeilen
 * closes what is still open on a copy and sorts the rows by end time. Zellen turns these rows into
 * texts, which Csv and Json then only format. Events must arrive in timeline order, because
 * captions, slots and counts are carried from one event to the next.
 */
#include "trace/Tabelle.h"

#include <utility>

namespace trace {

namespace {

// The card a control's name stands for (Panel01 to Panel10: 0 to 9), or -1.
int Karte(const std::string& name) {
    // kControlNames has twelve entries; stopping at ten leaves out the two pointers, so their
    // captions get -1 and never enter the table.
    for (int i = 0; i < 10; ++i)
        if (name == kControlNames[static_cast<std::size_t>(i)]) return i;
    return -1;
}

std::string Zahl(int n) { return std::to_string(n); }

}  // namespace

Tabelle::Tabelle() {
    // Slot k holds card k at first. Swap events permute this table, while caption_ stays indexed
    // by card and fills only from Set events.
    for (int k = 0; k < 10; ++k) karten_[static_cast<std::size_t>(k)] = k;  // as the form is created
}

void Tabelle::Schliesse(const Lauf& l, std::uint64_t t) {
    // The row is found by index, not by a kept reference, since zeilen_ may move its elements when
    // it grows.
    Tabellenzeile& z = zeilen_[l.zeile];
    for (std::size_t k = 0; k < 10; ++k) {
        z.reihe[k] = caption_[static_cast<std::size_t>(karten_[k])];
        // Cards are compared, not captions, so exchanging two cards that both read 18 still marks
        // both slots. The starting row (durchgang -1) marks none.
        z.geaendert[k] = z.durchgang >= 0 && karten_[k] != l.anfang[k];
    }
    z.bis = t;
}

void Tabelle::Oeffne(Lauf& l, int durchgang, std::uint64_t t) {
    Tabellenzeile z;
    // Run number and procedure come from the run's previous row, so they must be read before
    // l.zeile is pointed at the new one.
    z.lauf = zeilen_[l.zeile].lauf;
    z.item = zeilen_[l.zeile].item;
    z.durchgang = durchgang;
    z.lo = l.lo;
    z.hi = l.hi;
    z.pivot = l.pivot;
    z.von = z.bis = t;
    l.zeile = zeilen_.size();
    // The snapshot that Schliesse will compare with when this new row ends.
    l.anfang = karten_;
    zeilen_.push_back(std::move(z));
}

void Tabelle::Hoere(const Event& e) {
    // Taken from every event, also those ignored below, because Zeilen ends open rows at this
    // time.
    zuletzt_ = e.t;
    switch (e.type) {
        case Event::Set:
            if (e.prop == vcl::TProperty::Caption) {
                const int k = Karte(e.control);
                if (const std::string* s = std::get_if<std::string>(&e.value); k >= 0 && s != nullptr)
                    caption_[static_cast<std::size_t>(k)] = *s;
            }
            break;
        case Event::RunBegin: {
            Tabellenzeile z;
            z.lauf = ++begonnen_;
            z.item = e.item;
            z.von = z.bis = e.t;
            // The index is that of the row pushed on the next line, so size() must be read before
            // that push.
            laeufe_.push_back(Lauf{zeilen_.size(), karten_});
            zeilen_.push_back(std::move(z));
            break;
        }
        case Event::RunEnd:
            if (!laeufe_.empty()) {
                Schliesse(laeufe_.back(), e.t);
                // The enclosing run, if there is one, is innermost again and goes on counting in
                // the row it had open.
                laeufe_.pop_back();
            }
            break;
        case Event::Range:
            if (!laeufe_.empty()) {
                // The range is kept with the run and reaches a row only when the next Pass opens
                // one, so it has to be reported before its pass.
                laeufe_.back().lo = e.a;
                laeufe_.back().hi = e.b;
                laeufe_.back().pivot = e.c;
            }
            break;
        case Event::Pass:
            if (!laeufe_.empty()) {
                // Closing comes first: Oeffne replaces both the row index and the snapshot that
                // Schliesse needs.
                Schliesse(laeufe_.back(), e.t);
                Oeffne(laeufe_.back(), e.a, e.t);
            }
            break;
        case Event::Compare:
            if (!laeufe_.empty()) ++zeilen_[laeufe_.back().zeile].vergleiche;
            break;
        case Event::Swap:
            // The slot table follows exchanges outside a run too, otherwise later rows would show
            // the wrong cards.
            if (e.a >= 0 && e.a < 10 && e.b >= 0 && e.b < 10)
                std::swap(karten_[static_cast<std::size_t>(e.a)], karten_[static_cast<std::size_t>(e.b)]);
            if (!laeufe_.empty()) ++zeilen_[laeufe_.back().zeile].tausche;
            break;
        default:
            break;
    }
}

std::vector<Tabellenzeile> Tabelle::Zeilen() const {
    // The passes still open end now, as the timeline stopped.
    Tabelle jetzt = *this;
    while (!jetzt.laeufe_.empty()) {
        jetzt.Schliesse(jetzt.laeufe_.back(), zuletzt_);
        jetzt.laeufe_.pop_back();
    }
    // A pass that a nested run interrupted ends after that run's rows: each
    // row moves back past the rows that ended after it (the rows stand
    // nearly in order; an insertion keeps the page small).
    auto& z = jetzt.zeilen_;
    // With end times 50, 30, 40 the first step gives 30, 50, 40 and the second 30, 40, 50. The
    // strict comparison keeps rows with equal end times in the order they began.
    for (std::size_t i = 1; i < z.size(); ++i)
        for (std::size_t j = i; j > 0 && z[j - 1].bis > z[j].bis; --j) std::swap(z[j - 1], z[j]);
    return jetzt.zeilen_;
}

Tabellenzellen Zellen(const std::vector<Tabellenzeile>& zeilen) {
    // Starting from "not empty" keeps a table without rows from being headed "Verschiebungen".
    bool mehrereLaeufe = false, quick = false, nurEinfuegen = !zeilen.empty();
    for (const Tabellenzeile& z : zeilen) {
        mehrereLaeufe = mehrereLaeufe || z.lauf > 1;
        quick = quick || z.item == 4;
        nurEinfuegen = nurEinfuegen && z.item == 3;
    }
    Tabellenzellen t;
    if (mehrereLaeufe) t.kopf.push_back("Lauf");
    t.kopf.push_back("Durchgang");
    if (quick) {
        t.kopf.push_back("Bereich");
        t.kopf.push_back("Pivotplatz");
    }
    // Taken before the slot columns are added: 1 for a single run of another procedure, 3 when
    // Quick Sort adds its two columns, 4 with "Lauf" as well.
    t.platz1 = t.kopf.size();
    for (int k = 1; k <= 10; ++k) t.kopf.push_back("Platz " + Zahl(k));
    t.kopf.push_back("Vergleiche");
    t.kopf.push_back(nurEinfuegen ? "Verschiebungen" : "Vertauschungen");
    t.kopf.push_back("Geänderte Plätze");
    for (const Tabellenzeile& z : zeilen) {
        std::vector<std::string> c;
        const bool start = z.durchgang < 0;
        if (mehrereLaeufe) c.push_back(Zahl(z.lauf));
        c.push_back(start ? "Start" : Zahl(z.durchgang + 1));
        if (quick) {
            // Rows of other procedures in a mixed timeline keep lo at -1 and get empty cells. A
            // range 0 to 9 with pivot slot 4 reads "1 bis 10" and "5".
            const bool bereich = !start && z.lo >= 0;
            c.push_back(bereich ? Zahl(z.lo + 1) + " bis " + Zahl(z.hi + 1) : "");
            c.push_back(bereich ? Zahl(z.pivot + 1) : "");
        }
        for (const std::string& r : z.reihe) c.push_back(r);
        // The row as "Start" set it has counted nothing, unless a run did.
        const bool leer = start && z.vergleiche == 0 && z.tausche == 0;
        c.push_back(leer ? "" : Zahl(z.vergleiche));
        c.push_back(leer ? "" : Zahl(z.tausche));
        std::string geaendert;
        for (int k = 0; k < 10; ++k)
            if (z.geaendert[static_cast<std::size_t>(k)]) geaendert += (geaendert.empty() ? "" : " ") + Zahl(k + 1);
        c.push_back(geaendert);
        t.zeilen.push_back(std::move(c));
    }
    return t;
}

std::string Csv(const Tabellenzellen& zellen) {
    // The byte order mark lets spreadsheet programs recognise UTF-8, without which the umlauts in
    // the heads could be misread.
    std::string out = "\xEF\xBB\xBF";
    auto zeile = [&out](const std::vector<std::string>& cells) {
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const std::string& c = cells[i];
            if (i > 0) out += ';';
            if (c.find_first_of(";\"\r\n") == std::string::npos) {
                out += c;
                continue;
            }
            out += '"';
            for (char ch : c) {
                // A quote inside a quoted cell is doubled, so a"b becomes "a""b".
                if (ch == '"') out += '"';
                out += ch;
            }
            out += '"';
        }
        out += "\r\n";
    };
    zeile(zellen.kopf);
    for (const auto& z : zellen.zeilen) zeile(z);
    return out;
}

std::string Csv(const Tabelle& tabelle) { return Csv(Zellen(tabelle.Zeilen())); }

Sink Hoerer(Tabelle& tabelle) {
    // The sink holds a reference, so the table must outlive it.
    return [&tabelle](const Event& e) { tabelle.Hoere(e); };
}

std::string Json(const std::vector<Tabellenzeile>& zeilen, const Tabellenzellen& zellen) {
    auto liste = [](const std::vector<std::string>& cells) {
        std::string s = "[";
        for (std::size_t i = 0; i < cells.size(); ++i) s += (i ? "," : "") + Quote(cells[i]);
        return s + "]";
    };
    std::string out =
        "{\"kopf\":" + liste(zellen.kopf) + ",\"platz1\":" + std::to_string(zellen.platz1) + ",\"zeilen\":[";
    for (std::size_t i = 0; i < zeilen.size(); ++i) {
        // Row i and cell row i are paired by position, so zellen must have been made by Zellen
        // from these same rows.
        const Tabellenzeile& z = zeilen[i];
        std::string neu;
        // Slots count from 0 here, unlike in the cell texts: slots 0 and 3 give [0,3] but the text
        // "1 4".
        for (int k = 0; k < 10; ++k)
            if (z.geaendert[static_cast<std::size_t>(k)]) neu += (neu.empty() ? "" : ",") + Zahl(k);
        out += std::string(i ? "," : "") + "{\"z\":" + liste(zellen.zeilen[i]) + ",\"neu\":[" + neu +
               "],\"von\":" + std::to_string(z.von) + ",\"bis\":" + std::to_string(z.bis) + "}";
    }
    return out + "]}";
}

}  // namespace trace
