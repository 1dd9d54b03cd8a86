#include "window/pace.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "window/window_commands.h"
#include "window/window_toolkit.h"

namespace {

using Clock = std::chrono::steady_clock;

void wake(ClientData woken)
{
    *static_cast<bool*>(woken) = true;
}

} // namespace

Pace::Pace(Tcl_Interp* interp, CommandFlags& commands) : interp(interp), commands(commands), lastTurn(Clock::now())
{
    bindCommand<Pace, &Pace::run>(interp, "c_run", this);
}

void Pace::run()
{
    const std::string text = getVar(interp, "runCount");
    char* end = nullptr;
    errno = 0;
    const long count = strtol(text.c_str(), &end, 10);
    const bool blankEnd = end && *end == '\0';
    if (text.empty() || !blankEnd || errno != 0 || count < 1 || count > 1000000000) {
        showMessage(interp, "Run: \"" + text + "\" is not a whole number of generations from 1 to 1000000000");
        return;
    }
    remaining = asked = count;
    commands.cont();
    showMessage(interp, "Running " + std::to_string(count) + (count == 1 ? " generation" : " generations"));
}

void Pace::generationDone(int generation)
{
    if (remaining > 0 && --remaining == 0) {
        commands.stop();
        showMessage(interp, "Ran " + std::to_string(asked) + (asked == 1 ? " generation" : " generations") +
                                ": paused at generation " + std::to_string(generation));
    }
}

double Pace::speed() const
{
    const char* text = getVar(interp, "speed");
    char* end = nullptr;
    const double value = strtod(text, &end);
    if (end == text || !std::isfinite(value) || value <= 0)
        return 0;
    return std::clamp(value, 0.1, 10000.0);
}

void Pace::waitForTurn()
{
    const double perSecond = commands.bstop || commands.bexit ? 0 : speed();
    if (perSecond > 0) {
        const Clock::time_point due =
            lastTurn + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / perSecond));
        while (!commands.bstop && !commands.bexit && !mainWindowGone()) {
            const Clock::time_point now = Clock::now();
            if (now >= due)
                break;
            bool woken = false;
            const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(due - now).count() + 1;
            const Tcl_TimerToken timer = Tcl_CreateTimerHandler(static_cast<int>(ms), wake, &woken);
            Tcl_DoOneEvent(TCL_ALL_EVENTS);
            Tcl_DeleteTimerHandler(timer);
        }
    }
    lastTurn = Clock::now();
}
