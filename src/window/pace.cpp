/*
 * Paces the run between generations. The Tcl commands "c_run" and "c_speed" and a write trace on
 * the global "speed" set a count of generations still to run and a speed in generations per
 * second, kept between a floor and a ceiling. generationDone counts down a "Run N generations" and
 * pauses the run through RunControl after the last one. waitForTurn, called once per generation,
 * handles Tcl events until 1/speed seconds have passed since the previous turn, or until the run
 * is paused or ended or the main window is gone.
 */
#include "window/pace.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "game/decimal.h"
#include "window/window_commands.h"
#include "window/window_toolkit.h"

namespace {

using Clock = std::chrono::steady_clock;

const char* const fastest = "as fast as possible";
// These are the bounds of a positive speed. For example, 20000 is taken as 10000 and 0.05 as 0.1.
const double slowest = 0.1, quickest = 10000;

// "1 generation", "N generations".
std::string generationsText(long count)
{
    return std::to_string(count) + (count == 1 ? " generation" : " generations");
}

// Timer handler for waitForTurn. Its firing is an event, so the waiting Tcl_DoOneEvent returns no
// later than the due time.
void wake(ClientData woken)
{
    *static_cast<bool*>(woken) = true;
}

} // namespace

Pace::Pace(Tcl_Interp* interp, RunControl& control) : interp(interp), control(control), lastTurn(Clock::now())
{
    bindCommand<Pace, &Pace::run>(interp, "c_run", this);
    bindCommand<Pace, &Pace::speedChosen>(interp, "c_speed", this);
    double initial = 0;
    // An initial value is clamped, and 0 stays 0 because the lower bound is then 0. An unreadable
    // value leaves perSecond at 0.
    if (readSpeed(getVar(interp, "speed"), initial))
        perSecond = std::clamp(initial, initial > 0 ? slowest : 0.0, quickest);
    Tcl_TraceVar(interp, "speed", TCL_TRACE_WRITES | TCL_GLOBAL_ONLY, speedWritten, this);
}

Pace::~Pace()
{
    // Removes the trace with the flags and client data it was added with, so a later write to
    // "speed" cannot reach a destroyed Pace.
    Tcl_UntraceVar(interp, "speed", TCL_TRACE_WRITES | TCL_GLOBAL_ONLY, speedWritten, this);
}

void Pace::run()
{
    const std::string text = getVar(interp, "runCount");
    char* end = nullptr;
    errno = 0;
    const long count = strtol(text.c_str(), &end, 10);
    const bool readWholly = end && *end == '\0';
    // Refuses empty text, trailing characters, overflow and values outside 1..1000000000, and
    // changes nothing. For example, "250" sets remaining and asked to 250.
    if (text.empty() || !readWholly || errno != 0 || count < 1 || count > 1000000000) {
        showMessage(interp, "Run: \"" + text + "\" is not a whole number of generations from 1 to 1000000000");
        return;
    }
    remaining = asked = count;
    control.go();
    showMessage(interp, "Running " + generationsText(count));
}

bool Pace::generationDone(int generation)
{
    // Counts only while a "Run N" is under way: with remaining 3, the third call pauses and
    // returns true. With remaining 0 nothing happens.
    if (remaining > 0 && --remaining == 0) {
        control.pause();
        showMessage(interp, "Ran " + generationsText(asked) + ": paused at generation " + std::to_string(generation));
        return true;
    }
    return false;
}

bool Pace::readSpeed(const std::string& text, double& speed)
{
    const std::string::size_type first = text.find_first_not_of(" \t");
    // Blanks around the text are trimmed before it is compared with the fastest text. A parsed
    // number must be above 0, so 0 comes only from that text.
    if (first != std::string::npos && text.substr(first, text.find_last_not_of(" \t") + 1 - first) == fastest) {
        speed = 0;
        return true;
    }
    double value = 0;
    if (!readDecimal(text, value) || value <= 0)
        return false;
    speed = value;
    return true;
}

std::string Pace::speedText() const
{
    if (perSecond == 0)
        return fastest;
    char text[32];
    snprintf(text, sizeof text, "%g", perSecond);
    return text;
}

char* Pace::speedWritten(ClientData pace, Tcl_Interp*, const char*, const char*, int)
{
    Pace& self = *static_cast<Pace*>(pace);
    // Writes made by speedChosen are skipped through the writing flag. Any other write is taken,
    // and the message line tells only a change.
    if (!self.writing)
        self.takeSpeed(false);
    return nullptr;
}

bool Pace::takeSpeed(bool always)
{
    const std::string text = getVar(interp, "speed");
    double asked = 0;
    if (!readSpeed(text, asked)) {
        showMessage(interp, "Speed \"" + text + "\" refused (a number of generations a second above 0, or \"" +
                                fastest + "\"): kept " + speedText());
        return false;
    }
    const double before = perSecond;
    // Because asked keeps the value read, asked != perSecond marks a clamp. For example, 0.01 is
    // taken as 0.1 and reported with " (the least)".
    perSecond = asked == 0 ? 0 : std::clamp(asked, slowest, quickest);
    if (always || perSecond != before || asked != perSecond) {
        std::string said = perSecond == 0 ? std::string("Speed: ") + fastest
                                          : "Speed: " + speedText() + " generations a second";
        if (asked != perSecond)
            said += asked > quickest ? " (the most)" : " (the least)";
        showMessage(interp, said);
    }
    return true;
}

void Pace::speedChosen()
{
    if (takeSpeed(true))
        return;
    // The box shows the speed in force again; the message still says why.
    writing = true;
    // The writing flag keeps the trace from showing a second message over the refusal.
    Tcl_SetVar(interp, "speed", speedText().c_str(), TCL_GLOBAL_ONLY);
    writing = false;
}

void Pace::waitForTurn()
{
    const double speed = control.paused || control.ended ? 0 : perSecond;
    if (speed > 0) {
        // The interval counts from the end of the previous wait, so the generation's own work is
        // part of it. At 4 a second, a generation taking 0.1 s waits about 0.15 s more.
        const Clock::time_point due =
            lastTurn + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / speed));
        while (!control.paused && !control.ended && !mainWindowGone()) {
            const Clock::time_point now = Clock::now();
            if (now >= due)
                break;
            bool woken = false;
            // One millisecond is added because the cast truncates, so the timer never fires before
            // the due time.
            const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(due - now).count() + 1;
            const Tcl_TimerToken timer = Tcl_CreateTimerHandler(static_cast<int>(ms), wake, &woken);
            Tcl_DoOneEvent(TCL_ALL_EVENTS);
            // Deleted on each pass, since another event may have woken Tcl_DoOneEvent first; the
            // timer would otherwise fire later onto a flag no longer alive.
            Tcl_DeleteTimerHandler(timer);
        }
    }
    // Set after any wait, including none, so the next interval starts here.
    lastTurn = Clock::now();
}
