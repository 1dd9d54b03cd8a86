// The control window: a Tk window, built by the script gui/gui.txt, that paces the run
// generation by generation and carries out the user's commands.
//
// The window's buttons call ten Tcl commands; their callbacks only raise the global command
// flags below. The work is done afterwards, on the same thread, by the code that called
// Tcl_DoOneEvent (through doOneEvent): the start-up roster dialog (do_select) and the per-generation step.
#ifndef GUI_H
#define GUI_H

#include <tcl.h>
#include <tk.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <eo>
#include <ga.h>

#include "compete.h"
#include "fitness.h"
#include "genome_player.h"
#include "interrupt.h"
#include "rates.h"
#include "tournament.h"

// Command flags: requests raised by the Tcl commands, handled by the generation step.
extern bool bstop, bexit, bnext, bprint, bconfig, bcompete, bbestindi, bselect, bset;

// The Tcl commands' callbacks ("c_stop" ... "c_set").
int stop(ClientData, Tcl_Interp*, int, const char**);
int cont(ClientData, Tcl_Interp*, int, const char**);
int exit(ClientData, Tcl_Interp*, int, const char**);
int next(ClientData, Tcl_Interp*, int, const char**);
int print(ClientData, Tcl_Interp*, int, const char**);
int config(ClientData, Tcl_Interp*, int, const char**);
int compete(ClientData, Tcl_Interp*, int, const char**);
int bestindi(ClientData, Tcl_Interp*, int, const char**);
int selectStrat(ClientData, Tcl_Interp*, int, const char**);
int setStrat(ClientData, Tcl_Interp*, int, const char**);

// Thrown when Tk cannot start (no display): the reason has been printed already, and without
// a window no command could ever arrive.
class TkUnavailable : public std::runtime_error
{
public:
    TkUnavailable() : std::runtime_error("Tk unavailable") {}
};

// The window script: gui/gui.txt in the working directory, else the copy installed with the
// program. Returns the first that exists, or "gui/gui.txt" when none does.
std::string findWindowScript();

// Keeps the window's drawing off the game's rand() sequence while it lives. Xft draws text
// with rand() draws of its own, as many as the redraws that timing brings, and they would
// change what the random opponent plays: a run with the same seed could not be repeated.
// rand() and random() share the state that setstate() selects, so the toolkit gets a state
// of its own and the game's is put back afterwards.
class ToolkitRandomState
{
public:
    ToolkitRandomState();
    ~ToolkitRandomState();
    ToolkitRandomState(const ToolkitRandomState&) = delete;
    ToolkitRandomState& operator=(const ToolkitRandomState&) = delete;

private:
    char* gameState;
};

// Tcl_DoOneEvent with the toolkit on its own random state.
inline int doOneEvent(int flags)
{
    ToolkitRandomState toolkit;
    return Tcl_DoOneEvent(flags);
}

// The text of a global Tcl variable, or "" when the script has removed it.
inline const char* getVar(Tcl_Interp* interp, const char* name)
{
    const char* value = Tcl_GetVar(interp, name, 0);
    return value ? value : "";
}

// Lets a signal wake the window's event loop and end the run like the exit command.
void watchInterrupts();

// A window whose main window is gone can no longer raise a command.
inline bool mainWindowGone()
{
    return Tk_GetNumMainWindows() == 0;
}

template <class EOT>
class myGui : public eoContinue<EOT>
{
public:
    bool wait4set;

    myGui(double& _crossRate, double& _mutRate, PrisonerDilemaFitness& _fit, double _from, double _to)
        : crossRate(_crossRate), mutRate(_mutRate), dummyf(), competition(100, 30), fit(_fit)
    {
        bstop = true;
        bexit = false;
        bprint = false;
        iter = 0;
        from = _from;
        to = _to;
        mutRateValid = true;
        crossRateValid = true;
        Init();
    }

    ~myGui() override = default;

    // The Tcl interpreter that runs the window (for tests and tools that inspect it).
    Tcl_Interp* interpreter() const { return interp; }

    void Init()
    {
        interp = Tcl_CreateInterp();
        Tcl_Init(interp);
        if (Tk_Init(interp) != TCL_OK) {
            printf("Unable to initialize TK.\n");
            printf("%s\n", Tcl_GetStringResult(interp));
            fflush(stdout);
            throw TkUnavailable();
        }
        watchInterrupts();
        Tcl_CreateCommand(interp, "c_stop", stop, nullptr, nullptr);
        Tcl_CreateCommand(interp, "c_continue", cont, nullptr, nullptr);
        Tcl_CreateCommand(interp, "c_exit", exit, nullptr, nullptr);
        Tcl_CreateCommand(interp, "c_next", next, nullptr, nullptr);
        Tcl_CreateCommand(interp, "c_print", print, nullptr, nullptr);
        Tcl_CreateCommand(interp, "c_config", config, nullptr, nullptr);
        Tcl_CreateCommand(interp, "c_compete", compete, nullptr, nullptr);
        Tcl_CreateCommand(interp, "c_print_bestindi", bestindi, nullptr, nullptr);
        Tcl_CreateCommand(interp, "c_select", selectStrat, nullptr, nullptr);
        Tcl_CreateCommand(interp, "c_set", setStrat, nullptr, nullptr);

        ToolkitRandomState toolkit; // the script may draw (update)
        if (Tcl_EvalFile(interp, findWindowScript().c_str()) != TCL_OK) {
            printf("Error during initial script.\n");
            printf("%s", Tcl_GetStringResult(interp));
        }

        char fromText[10], toText[10];
        snprintf(fromText, 9, "%lf", from);
        snprintf(toText, 9, "%lf", to);
        Tcl_SetVar(interp, "f", fromText, 0);
        Tcl_SetVar(interp, "t", toText, 0);
    }

    // Adds one point to the best (mean false) or the mean (mean true) fitness curve.
    void draw(double value, bool mean)
    {
        const char* xName = mean ? "xp" : "x";
        const char* yName = mean ? "yp" : "y";
        const std::string xText = getVar(interp, xName);
        const std::string yText = getVar(interp, yName);
        const char* hText = getVar(interp, "h");
        const double h = atof(hText), f = atof(getVar(interp, "f")), t = atof(getVar(interp, "t"));

        if (from > value) {
            value = from;
            printf("Warning: fitness out of range of graph.\n");
        }
        if (value > to) {
            value = to;
            printf("Warning: fitness out of range of graph.\n");
        }

        char x2[50], xm[50], y2[50];
        snprintf(y2, sizeof y2, "%lf", (t - value) * h / (t - f));
        if (yText == "start") {
            Tcl_SetVar(interp, yName, y2, 0);
            return;
        }
        const int x = atoi(xText.c_str());
        snprintf(x2, sizeof x2, "%i", x + 5);
        snprintf(xm, sizeof xm, "%i", x - 5000);

        char drawline[100], conf[100];
        const int lineLength = snprintf(drawline, 99, ".graph.c create line %s %s %s %s  -fill %s -width 2 -tag x2\n",
                                        xText.c_str(), yText.c_str(), x2, y2, mean ? "green" : "red");
        const int confLength = snprintf(conf, 99, ".graph.c configure -scrollregion { %s 0 %s %s }\n", xm, x2, hText);

        // Segments that scrolled out of the region are deleted by the ids that create returned,
        // so the canvas holds a bounded number of items however long the run goes.
        std::deque<Segment>& segments = mean ? meanSegments : bestSegments;
        int status = TCL_ERROR;
        if (lineLength > 98 || confLength > 98)
            Tcl_SetResult(interp, const_cast<char*>("graph coordinates too long"), TCL_STATIC);
        else
            status = Tcl_VarEval(interp, drawline, nullptr);
        if (status == TCL_OK) {
            segments.push_back({x, x + 5, Tcl_GetStringResult(interp)});
            std::string deleted = ".graph.c delete";
            while (!segments.empty() && (segments.front().right < x - 5000 || segments.front().left > x + 5)) {
                deleted += " " + segments.front().id;
                segments.pop_front();
            }
            status = Tcl_VarEval(interp, deleted.c_str(), "\n", conf, ".graph.c xview moveto 1\n", nullptr);
        }
        if (status != TCL_OK) {
            printf("Drawing to graph failed.\n");
            printf("%s", Tcl_GetStringResult(interp));
        }
        Tcl_SetVar(interp, xName, x2, 0);
        Tcl_SetVar(interp, yName, y2, 0);
    }

    // The start-up roster dialog: returns once the user has applied a choice.
    void do_select()
    {
        wait4set = true;
        select(true);
        while (wait4set) {
            if (doOneEvent(TCL_ALL_EVENTS | TCL_DONT_WAIT) == 0)
                Tcl_Sleep(10); // nothing pending: don't spin a core while the user decides
            if (bset) {
                bset = false; // handled here, not again by the first generation step
                set();
            }
            if (interrupt::received()) {
                endRun();
                wait4set = false;
            } else if (mainWindowGone()) {
                // The main window was closed: take the choice as it stands and end the run.
                endRun();
                set();
                wait4set = false;
            }
        }
    }

    int select(bool first)
    {
        printf("--------- select ----------- \n");
        evalReported("toplevel .selekce \n");
        for (size_t i = 0; i < fit.stratNames.size(); ++i) {
            const char* name = fit.stratNames[i].c_str();
            evalReported("set v", name, fit.stratEnabled[i] ? " 1 " : " 0 ", "\n",
                         "checkbutton .selekce.n", name, " -variable v", name,
                         " -onvalue 1 -offvalue 0 -text \"", name, "\" -command {}\n",
                         "grid  .selekce.n", name, " -sticky ew -pady 2 -padx 1\n");
        }
        if (first)
            evalReported("grid [button .selekce.exit -text \"Nastav\" -command { c_set }]\n");
        else
            evalReported("grid [button .selekce.storno -text \"Storno\" -command { destroy .selekce }]\n",
                         "grid [button .selekce.exit -text \"Nastav\" -command { c_set }]\n");
        // The dialog stays above the main window, and the close box applies the choice at
        // start-up (the run cannot start without one) and cancels the dialog during the run.
        evalReported("wm title .selekce {Opponents}\n", "wm transient .selekce .\n", "raise .selekce\n",
                     "wm protocol .selekce WM_DELETE_WINDOW {", first ? "c_set" : "destroy .selekce", "}\n");
        return 0;
    }

    int set()
    {
        std::vector<bool> chosen;
        for (const std::string& name : fit.stratNames)
            chosen.push_back(strcmp(getVar(interp, ("v" + name).c_str()), "1") == 0);
        if (std::find(chosen.begin(), chosen.end(), true) == chosen.end() && !mainWindowGone()) {
            // The roster must keep at least one opponent: the dialog stays open.
            printf("Choose at least one opponent.\n");
            evalReported("if {[winfo exists .selekce] && ![winfo exists .selekce.warning]} {\n",
                         "  grid [label .selekce.warning -fg red -text {Choose at least one opponent.}]\n",
                         "}\n");
            return 0;
        }
        if (std::find(chosen.begin(), chosen.end(), true) != chosen.end())
            fit.stratEnabled = chosen;
        if (!mainWindowGone())
            evalReported("destroy .selekce");
        wait4set = false;
        return 0;
    }

    // The per-generation step: shows the generation, draws the graph and, while the run is
    // paused, carries out the user's commands. False ends the run.
    bool operator()(const eoPop<EOT>& _pop) override
    {
        if (mainWindowGone()) {
            endRun();
            return false;
        }
        Tcl_SetVar(interp, "Generace", strIter(), 0);
        const double bestFit = _pop.best_element()->fitness();
        double sum = 0.0;
        for (const EOT& indi : _pop)
            sum += indi.fitness();
        const double mean = sum / _pop.size();
        Tcl_SetVar(interp, "Fitnes", strFitness(bestFit), 0);
        if (crossRateValid)
            Tcl_SetVar(interp, "Cross", strDouble(crossRate), 0);
        if (mutRateValid)
            Tcl_SetVar(interp, "Mut", strDouble(mutRate), 0);
        draw(bestFit, false);
        draw(mean, true);
        ++iter;
        bnext = false;

        while (bstop && !bnext) {
            if (mainWindowGone()) {
                endRun();
                break;
            }
            doOneEvent(TCL_ALL_EVENTS);
            if (bprint) {
                eoPop<EOT> myPop = _pop;
                myPop.sort();
                std::cout << myPop;
                std::cout.flush();
                bprint = false;
            }
            if (bconfig) {
                if (crossRateValid)
                    configRate("Cross", "Crossover rate", crossRate);
                if (mutRateValid)
                    configRate("Mut", "Mutation rate", mutRate);
                bconfig = false;
            }
            if (bselect) {
                select(false);
                bselect = false;
            }
            if (bset) {
                set();
                bset = false;
            }
            if (bbestindi) {
                IndiStrategy best(*_pop.best_element());
                best.print();
                bbestindi = false;
            }
            if (bcompete) {
                if (!playTournament(competition, fit, *_pop.best_element()).written)
                    printf("Could not write results.txt.\n");
                bcompete = false;
            }
        }
        doOneEvent(TCL_ALL_EVENTS | TCL_DONT_WAIT);
        if (mainWindowGone())
            endRun();
        return !bexit;
    }

private:
    struct Segment
    {
        int left, right;
        std::string id;
    };

    Tcl_Interp* interp;
    int iter;
    double from;
    double to;
    char buf1[20];
    char buf2[20];
    char buf3[20];
    double& crossRate;
    bool crossRateValid;
    double& mutRate;
    bool mutRateValid;
    double dummy;
    PrisonerDilemaFitness dummyf;
    Compete competition;
    PrisonerDilemaFitness& fit;
    std::deque<Segment> bestSegments, meanSegments;

    char* strIter()
    {
        snprintf(buf1, 19, "%d", iter);
        return buf1;
    }
    char* strFitness(double fitness)
    {
        snprintf(buf2, 19, "%lf", fitness);
        return buf2;
    }
    char* strDouble(double x)
    {
        snprintf(buf3, 19, "%.2lf", x);
        return buf3;
    }

    // A closed main window ends the run as the exit command does.
    static void endRun()
    {
        bstop = false;
        bexit = true;
    }

    // Evaluates the pieces as one script; a failure is reported and the caller goes on.
    template <class... Pieces>
    void evalReported(const Pieces&... pieces)
    {
        if (Tcl_VarEval(interp, static_cast<const char*>(pieces)..., nullptr) != TCL_OK)
            printf("%s", Tcl_GetStringResult(interp));
    }

    // Reads a rate back from its field; the run's rate changes only for a number in [0, 1].
    void configRate(const char* var, const char* label, double& rate)
    {
        double value;
        if (!readDecimal(getVar(interp, var), value))
            printf("%s: not a number.\n", label);
        else if (!rateInRange(value))
            printf("%s: out of range.\n", label);
        else
            rate = value;
    }
};

#endif
