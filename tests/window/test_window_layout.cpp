// The window's sizes on a desktop of 1366 x 768 with a window manager: the default fits the
// screen, and at the default, at the minimum the manager enforces, and at 1000 x 700 every
// control is whole; the divider gives the tabs' width to the person, the controls' width never;
// the Best rules tab shows its grid and its tables whole, or scrolls them, never cuts them.
#include "desktop_support.h"
#include "window_support.h"

#include "game/history.h"

namespace {

// Tcl: cutControls lists the controls of the main window that are not whole: smaller than they
// ask to be, or reaching out of a frame that holds them. The graphs' canvases may shrink, and
// the message line may be longer than the window; the tabs are checked one by one.
const char* const layoutProcs = R"TCL(
proc masterOf {w} {
    switch -- [winfo manager $w] {
        grid { return [dict get [grid info $w] -in] }
        pack { return [dict get [pack info $w] -in] }
        default { return [winfo parent $w] }
    }
}
proc outside {w m} {
    expr {[winfo rootx $w] < [winfo rootx $m] || [winfo rooty $w] < [winfo rooty $m]
          || [winfo rootx $w] + [winfo width $w] > [winfo rootx $m] + [winfo width $m]
          || [winfo rooty $w] + [winfo height $w] > [winfo rooty $m] + [winfo height $m]}
}
proc cutInView {} {
    set cut {}
    set todo [winfo children .]
    while {[llength $todo]} {
        set todo [lassign $todo w]
        lappend todo {*}[winfo children $w]
        if {[winfo toplevel $w] ne "." || ![winfo viewable $w] || $w eq ".message"} continue
        if {[winfo class $w] ni {TButton TEntry TLabel TCombobox TRadiobutton Listbox Treeview}} continue
        if {[winfo width $w] < [winfo reqwidth $w] || [winfo height $w] < [winfo reqheight $w]} {
            lappend cut $w
            continue
        }
        for {set m [masterOf $w]} {$m ne ""} {set m [masterOf $m]} {
            if {[outside $w $m]} { lappend cut "$w in $m"; break }
        }
    }
    set headers 0
    foreach tab [.side tabs] { incr headers [expr {[font measure TkDefaultFont [.side tab $tab -text]] + 16}] }
    if {[winfo width .side] < $headers} { lappend cut ".side's tabs" }
    return $cut
}
proc cutControls {} {
    set cut {}
    foreach tab [.side tabs] {
        .side select $tab
        update
        lappend cut {*}[cutInView]
    }
    .side select .side.opponents
    return [lsort -unique $cut]
}
proc resizeTo {width height} {
    exec xdotool search --name "^Prisoner's Dilemma: evolution$" windowsize $width $height
}
proc dragDivider {by} {
    update
    set x [expr {[winfo rootx .panes] + [.panes sashpos 0] + 2}]
    set y [expr {[winfo rooty .panes] + [winfo height .panes] / 2}]
    exec xdotool mousemove $x $y mousedown 1 mousemove [expr {$x + $by / 2}] $y mousemove [expr {$x + $by}] $y mouseup 1
}
)TCL";

TEST(Layout, EveryControlWholeAtTheDefaultTheMinimumAndSmallerSizes)
{
    app::Desktop desktop(1366, 768);
    REQUIRE_DESKTOP(desktop);
    const std::string dir = app::makeTempDir();
    const std::string report = "say \"$name [winfo width .]x[winfo height .] min [expr {[list [winfo width .] "
                               "[winfo height .]] eq [wm minsize .]}] cut {[cutControls]} left "
                               "[expr {[winfo width .left] >= [winfo reqwidth .left]}]\"";
    // Each phase waits for the window manager to have acted on the one before.
    app::writeWindowScript(
        dir, std::string(app::desktopProcs) + layoutProcs + "set phase 0\nsteps " + app::nastav +
                 " {{$stepsSeen == 1} {set runCount 50; .pace.run invoke}}"
                 " {{$Generace == 50 && $runState eq {Paused}} {after 300 {set ::g [frameGeometry .]; "
                 "say \"fits [expr {[dict get $g X] >= 0 && [dict get $g Y] >= 0 && [dict get $g X] + [dict get $g "
                 "WIDTH] <= 1366 && [dict get $g Y] + [dict get $g HEIGHT] <= 768}]\"; set name default; " +
                 report + "; resizeTo 400 300; set phase 1}}}"
                 " {{$phase == 1} {after 500 {set name minimum; " + report + "; resizeTo 1000 700; set phase 2}}}"
                 " {{$phase == 2} {after 500 {set name small; " + report +
                 "; set ::side [winfo width .side]; dragDivider -300; set phase 3}}}"
                 " {{$phase == 3} {after 300 {say \"dragged left [expr {[winfo width .left] >= [winfo reqwidth "
                 ".left]}] [expr {[winfo width .side] == $side}]\"; dragDivider 120; set phase 4}}}"
                 " {{$phase == 4} {after 300 {set ::side [winfo width .side]; resizeTo 1300 740; set phase 5}}}"
                 " {{$phase == 5} {after 500 {say \"dragged right kept [expr {abs([winfo width .side] - $side) <= 2}] "
                 "[expr {$side < 300}]\"; set name large; " + report + "; c_exit}}}\n");
    const app::Result r = app::run(dir, "--seed=3 --popSize=10", desktop.env());
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    std::vector<std::string> said;
    for (const std::string& line : app::lines(r.out))
        for (const char* prefix : {"fits ", "default ", "minimum ", "small ", "dragged ", "large "})
            if (line.rfind(prefix, 0) == 0)
                said.push_back(line);
    ASSERT_EQ(said.size(), 7u) << r.out;
    EXPECT_EQ(said[0], "fits 1");
    EXPECT_EQ(said[1].substr(said[1].find(" min ")), " min 0 cut {} left 1") << said[1];
    EXPECT_EQ(said[2].substr(said[2].find(" min ")), " min 1 cut {} left 1") << said[2];
    EXPECT_EQ(said[3], "small 1000x700 min 0 cut {} left 1");
    // Dragged towards the controls, the divider stops where they are whole; towards the tabs,
    // the tabs keep the width given them when the window grows.
    EXPECT_EQ(said[4], "dragged left 1 1");
    EXPECT_EQ(said[5], "dragged right kept 1 1");
    EXPECT_EQ(said[6], "large 1300x740 min 0 cut {} left 1");
}

// Tcl: rulesShown says how the Best rules tab shows what it holds at the window's size now:
// "grid" and the grid's 64 cells, with whether they and their labels all lie within the canvas;
// then, the analysis scrolled to its Scores table, "rows" and the table's rows (header to
// Average) that wrapped, "whole" and whether the rows in view fit the analysis's width, and
// "across" and whether the scroll bar across is on the screen.
const char* const rulesProcs = R"TCL(
proc rulesShown {} {
    .side select .side.rules
    update
    set c .side.rules.c
    lassign [$c bbox all] x1 y1 x2 y2
    set inside [expr {$x1 >= 0 && $y1 >= 0 && $x2 <= [winfo width $c] && $y2 <= [winfo height $c]}]
    set t .side.rules.analysis
    set line [lindex [split [$t search -exact "Scores (" 1.0] .] 0]
    $t yview [expr {$line + 1}]
    update
    set wrapped {}
    while {[string match "  *" [set text [$t get [incr line].0 "$line.0 lineend"]]]} {
        if {[$t count -displaylines $line.0 "$line.0 lineend"] > 0} { lappend wrapped $text }
        if {[string match "  Average *" $text]} break
    }
    lassign [$t xview] from to
    return [list grid [llength [$c find withtag cell]] $inside rows $wrapped \
        whole [expr {$from == 0 && $to == 1}] across [winfo ismapped .side.rules.across]]
}
)TCL";

TEST(Layout, BestRulesTabWholeAtTheDefaultSizeAndScrolledAtTheLeast)
{
    app::Desktop desktop(1366, 768);
    REQUIRE_DESKTOP(desktop);
    const std::string dir = app::makeTempDir();
    app::writeWindowScript(
        dir, std::string(app::desktopProcs) + layoutProcs + rulesProcs + "set phase 0\nsteps " + app::nastav +
                 " {{$stepsSeen == 1} {set runCount 30; .pace.run invoke}}"
                 " {{$Generace == 30 && $runState eq {Paused}} {.buttons.best invoke}}"
                 " {1 {after 300 {say \"default [rulesShown]\"; resizeTo 400 300; set phase 1}}}"
                 " {{$phase == 1} {after 500 {say \"least [rulesShown]\"; c_exit}}}\n");
    const app::Result r = app::run(dir, "--seed=3 --popSize=10", desktop.env());
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    // At the default size every column is whole: nothing to scroll across.
    EXPECT_EQ(app::said(r.out, "default "), std::vector<std::string>{"grid 64 1 rows {} whole 1 across 0"});
    // At the least size the grid is smaller and whole; the analysis's widest rows scroll across.
    EXPECT_EQ(app::said(r.out, "least "), std::vector<std::string>{"grid 64 1 rows {} whole 0 across 1"});
}

// At memory 1 and 4 the grid has 2^N x 2^N cells, each the move of the printed rule table, and
// lies whole within its canvas at the default size and at the least.
class RuleGridOfMemory : public testing::TestWithParam<int>
{
};

TEST_P(RuleGridOfMemory, IsWholeAtTheDefaultSizeAndAtTheLeast)
{
    app::Desktop desktop(1366, 768);
    REQUIRE_DESKTOP(desktop);
    const GenomeShape shape{GetParam()};
    const std::string dir = app::makeTempDir();
    // The grid's letters row by row.
    const std::string letters = "[join [lmap r [lsearch -all [lrepeat " + std::to_string(shape.sides()) +
                                " x] x] {join [lmap c [lsearch -all [lrepeat " + std::to_string(shape.sides()) +
                                " x] x] {.side.rules.c itemcget \"letter&&r${r}c$c\" -text}] {}}] {}]";
    app::writeWindowScript(
        dir, std::string(app::desktopProcs) + layoutProcs + rulesProcs + "set phase 0\nsteps " + app::nastav +
                 " {{$stepsSeen == 1} {set runCount 3; .pace.run invoke}}"
                 " {{$Generace == 3 && $runState eq {Paused}} {.buttons.best invoke}}"
                 " {1 {after 300 {say \"default [lrange [rulesShown] 0 2]\"; say \"letters " + letters +
                 "\"; resizeTo 400 300; set phase 1}}}"
                 " {{$phase == 1} {after 500 {say \"least [lrange [rulesShown] 0 2]\"; c_exit}}}\n");
    const app::Result r = app::run(dir, "--seed=3 --popSize=10 --memory=" + std::to_string(shape.memory), desktop.env());
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const std::string cells = "grid " + std::to_string(shape.entries()) + " 1";
    EXPECT_EQ(app::said(r.out, "default "), std::vector<std::string>{cells});
    EXPECT_EQ(app::said(r.out, "least "), std::vector<std::string>{cells});
    // The rule table that Best rules printed, as letters: 1 is D.
    const std::vector<std::string> out = app::lines(r.out);
    std::string header(static_cast<std::size_t>(shape.memory) + 2, ' ');
    for (int column = 0; column < shape.sides(); ++column)
        header += shape.label(column) + "  ";
    const auto table = std::find(out.begin(), out.end(), header);
    ASSERT_NE(table, out.end()) << r.out;
    std::string printed;
    for (auto row = table + 1; row != table + 1 + shape.sides() && row != out.end(); ++row)
        for (std::size_t i = static_cast<std::size_t>(shape.memory) + 2; i < row->size(); i += shape.memory + 2)
            printed += (*row)[i] == '1' ? 'D' : 'C';
    EXPECT_EQ(app::said(r.out, "letters "), std::vector<std::string>{printed});
}

INSTANTIATE_TEST_SUITE_P(Memories, RuleGridOfMemory, testing::Values(1, 4),
                         [](const testing::TestParamInfo<int>& info) { return "Memory" + std::to_string(info.param); });

} // namespace
