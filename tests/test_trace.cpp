// The trace driver's timeline lines (its command line is tested with the
// driver itself, in test_robust).
#include "TestHilfe.h"
#include "Unit_Hilfe.h"

namespace {

// With no item chosen, a run consists of the reset alone and takes no simulated time, so its whole
// timeline is short enough to pin by index.
TEST(Timeline, LinesOfAReset) {
    // Both inputs at 0 keep their order in the list, so the choice is made before the run begins.
    // The close at 7 finds no run under way, and the exit therefore carries the same time.
    const auto ev = Simulate({At(0, Action::Select, -1), At(0, Action::Start), At(7, Action::Close)});
    std::vector<std::string> lines;
    for (const auto& e : ev) lines.push_back(trace::ToJson(e));
    // Two inputs, the run's begin, 22 reset steps, the run's end, the close, the exit and the
    // final state make 29 lines, at indices 0 to 28. The 22 steps are two pointer moves plus
    // colour and caption for ten cards.
    ASSERT_EQ(lines.size(), 2u + 1 + 22 + 1 + 1 + 1 + 1);
    EXPECT_EQ(lines[0], R"({"t":0,"input":"select","item":-1})");
    EXPECT_EQ(lines[1], R"({"t":0,"input":"start"})");
    EXPECT_EQ(lines[2], R"({"t":0,"run":"begin","item":-1,"depth":1})");
    EXPECT_EQ(lines[3], R"({"t":0,"set":"Panel12","prop":"Left","value":44})");
    // The pointer moves take indices 3 and 4, so the cards start at 5, colour before caption.
    EXPECT_EQ(lines[5], R"({"t":0,"set":"Panel01","prop":"Color","value":"clBtnFace"})");
    EXPECT_EQ(lines[6], R"({"t":0,"set":"Panel01","prop":"Caption","value":"25"})");
    EXPECT_EQ(lines[25], R"({"t":0,"run":"end","depth":1})");
    EXPECT_EQ(lines[26], R"({"t":7,"input":"close"})");
    EXPECT_EQ(lines[27], R"({"t":7,"exit":true})");
    // The final state comes after the exit. The adjacent raw strings join into one line, so a
    // field added or reordered in the writer breaks this comparison.
    EXPECT_EQ(lines[28],
              R"({"t":7,"final":{"karten":["Panel01","Panel02","Panel03","Panel04","Panel05","Panel06","Panel07",)"
              R"("Panel08","Panel09","Panel10"],"caption":["25","10","18","30","24","12","35","33","18","20"],)"
              R"("left":[28,86,145,203,262,320,379,437,496,554],"top":[153,153,153,153,153,153,153,153,153,153],)"
              R"("color":["clBtnFace","clBtnFace","clBtnFace","clBtnFace","clBtnFace","clBtnFace","clBtnFace",)"
              R"("clBtnFace","clBtnFace","clBtnFace"],"o":44,"x":44,"item":-1}})");
}

TEST(Timeline, WaitsSwapsAndRefusals) {
    Event w(Event::Wait);
    w.t = 12;
    w.ms = 500;
    EXPECT_EQ(trace::ToJson(w), R"({"t":12,"wait":500})");
    // Equal slots are a valid exchange, and the line still names both.
    Event s(Event::Swap);
    s.t = 3;
    s.a = 4;
    s.b = 4;
    EXPECT_EQ(trace::ToJson(s), R"({"t":3,"swap":[4,4]})");
    // The time is left unset here, so the expected 0 is the event's default.
    Event r(Event::RunRefused);
    r.depth = 64;
    EXPECT_EQ(trace::ToJson(r), R"({"t":0,"run":"refused","depth":64})");
    Event c(Event::Set);
    c.control = "Panel05";
    c.prop = vcl::TProperty::Color;
    // A colour is written as its quoted name, whereas a position such as Left is a bare number.
    c.value = vcl::clAqua;
    EXPECT_EQ(trace::ToJson(c), R"({"t":0,"set":"Panel05","prop":"Color","value":"clAqua"})");
}

// Each kind of report has its line, written by the one writer the trace
// drivers and the Zeitleiste share: the names and the order of its fields
// are what the page and outside checks read. The procedures' own reports are
// lines only with --reports.
TEST(Timeline, EveryReportHasItsLine) {
    struct Row {
        TBericht bericht;
        // Also serves as the trace label that tells which row failed.
        const char* line;
        bool own;  // a procedure's own report
    };
    const Row rows[] = {
        {TBericht::Wartet(300), R"({"t":5,"wait":300})", false},
        {TBericht::Getauscht(3, 6), R"({"t":5,"swap":[3,6]})", false},
        {TBericht::LaufBeginnt(2, 1), R"({"t":5,"run":"begin","item":2,"depth":1})", false},
        {TBericht::LaufEndet(2), R"({"t":5,"run":"end","depth":2})", false},
        {TBericht::LaufAbgewiesen(64), R"({"t":5,"run":"refused","depth":64})", false},
        {TBericht::Durchgang(3), R"({"t":5,"pass":3})", true},
        {TBericht::Verglichen(1, 2, TVergleich::Kleiner), R"({"t":5,"compare":[1,2],"outcome":"<"})", true},
        {TBericht::Verglichen(7, 7, TVergleich::Gleich), R"({"t":5,"compare":[7,7],"outcome":"="})", true},
        {TBericht::Verglichen(9, 0, TVergleich::Groesser), R"({"t":5,"compare":[9,0],"outcome":">"})", true},
        {TBericht::Bereich(2, 7, 4), R"({"t":5,"range":[2,7],"pivot":4})", true},
        {TBericht::Tauscht(3, 6), R"({"t":5,"exchange":[3,6]})", true},
        {TBericht::Zieht(5, 2), R"({"t":5,"carry":[5,2]})", true},
    };
    // All twelve rows run under both settings: the five general reports must appear either way,
    // the seven own ones only in the second round.
    for (const bool reports : {false, true}) {
        for (const Row& r : rows) {
            SCOPED_TRACE(r.line);
            trace::Options o;
            o.reports = reports;
            trace::Input melde;
            melde.t = 5;
            // A call leaves no input line of its own, so the reported line can be expected to
            // stand alone.
            melde.action = Action::Call;
            // Capturing by reference is fine because the rows outlive the simulation, which runs
            // the call within this iteration.
            melde.call = [&r] { Melde(r.bericht); };
            o.inputs = {melde};
            std::vector<std::string> lines;
            // The simulation adds a final state to every timeline; it is dropped here together
            // with property writes, leaving just what the report produced.
            for (const Event& e : trace::Simulate(o))
                if (e.type != Event::Set && e.type != Event::Final) lines.push_back(trace::ToJson(e));
            // The streamed front() is evaluated only when the expectation fails, so it is never
            // called on an empty list.
            if (r.own && !reports)
                EXPECT_TRUE(lines.empty()) << lines.front();
            else
                EXPECT_EQ(lines, std::vector<std::string>{r.line});
        }
    }
}

// A caption goes into the timeline as a JSON string: quotes, backslashes and
// control characters escaped, everything else (umlauts too) as it is.
TEST(Timeline, CaptionsAreEscapedAsJsonStrings) {
    struct Row {
        // The expected text includes the surrounding quotes.
        std::string caption, json;
    };
    // Control characters always take the four-digit form, so a newline becomes 000a and not the
    // short n escape. Escaping stops below 0x20: 0x1f is escaped, 0x7f passes unchanged.
    const Row rows[] = {
        {"25", R"("25")"},
        {"say \"Start\"", R"("say \"Start\"")"},
        {"C:\\Karten", R"("C:\\Karten")"},
        {"a\x01z", R"("a\u0001z")"},
        {"Zeile\nzwei\t\x1f", R"("Zeile\u000azwei\u0009\u001f")"},
        {"\"\\\x7f", "\"\\\"\\\\\x7f\""},
        {"Auswählen Sort", R"("Auswählen Sort")"},
        {"", R"("")"},
    };
    for (const Row& r : rows) {
        Event e(Event::Set);
        e.t = 9;
        e.control = "Panel03";
        e.prop = vcl::TProperty::Caption;
        e.value = r.caption;
        EXPECT_EQ(trace::ToJson(e), R"({"t":9,"set":"Panel03","prop":"Caption","value":)" + r.json + "}");
    }
}

}  // namespace
