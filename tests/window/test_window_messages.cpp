// The message line follows every command: what each did, or why it did nothing; and the
// speed box refuses a text it cannot read wholly.
#include "window_support.h"

namespace {

using app::nastav;

// Each step first says the message line left by the step before it, so the messages come out one
// command late: the first is the message the run starts with, and the last is the reply to the
// second Storno, said just before c_exit.
TEST(MessageLine, FollowsEveryCommand)
{
    REQUIRE_DISPLAY();
    std::string dir;
    const std::string say = "say \"message $message\"";
    // The refusal of "10as fast as possible" is already on the message line when the next step
    // says it, before c_speed runs; c_speed then keeps the old speed, and 1000 is the next text
    // set.
    const app::Result r = app::runWindow(
        dir,
        nastav + " {{$stepsSeen == 1} {" + say + "; .buttons.stop invoke}}"
                 " {1 {" + say + "; .buttons.next invoke}}"
                 " {{$stepsSeen == 2} {" + say + "; .buttons.select invoke}}"
                 " {{[winfo exists .selekce]} {" + say + "; .selekce.storno invoke}}"
                 " {1 {" + say + "; set speed {10as fast as possible}}}"
                 " {1 {" + say + "; c_speed; say \"speed $speed\"; set speed 1000}}"
                 " {1 {" + say + "; .graph.legend.fit invoke}}"
                 " {1 {" + say + "; .graph.legend.fixed invoke}}"
                 " {1 {" + say + "; .buttons.continue invoke}}"
                 " {1 {" + say + "; .buttons.continue invoke}}"
                 " {1 {" + say + "; .buttons.next invoke}}"
                 " {1 {" + say + "; .buttons.select invoke}}"
                 " {1 {" + say + "; .buttons.stop invoke}}"
                 " {{[winfo exists .selekce]} {" + say + "; say \"at $Generace\"; .selekce.storno invoke}}"
                 " {1 {" + say + "; c_exit}}",
        "--seed=3 --popSize=10 --opponents=AlwaysDeceive");
    ASSERT_EQ(r.status, 0) << r.out;
    std::vector<std::string> messages;
    std::string at;
    for (const std::string& line : app::lines(r.out)) {
        // A prefix test; substr(8) drops the eight characters of "message ".
        if (line.rfind("message ", 0) == 0)
            messages.push_back(line.substr(8));
        // Only the last "at " line is kept, the generation at which the dialog opened during the
        // run.
        if (line.rfind("at ", 0) == 0)
            at = line.substr(3);
    }
    EXPECT_EQ(messages,
              (std::vector<std::string>{
                  "Paused at generation 0, the first population as printed: Next generation, Continue or Run go on",
                  "Stop: the run is paused already, at generation 0",
                  "Next generation: paused at generation 1",
                  "Opponents: tick them, then Nastav (Return) plays them from the next generation, or Storno "
                  "(Escape) cancels",
                  "Opponents: cancelled, nothing changed",
                  "Speed \"10as fast as possible\" refused (a number of generations a second above 0, or \"as fast "
                  "as possible\"): kept as fast as possible",
                  "Speed: 1000 generations a second",
                  "Live graph: its scale follows the values on show",
                  "Live graph: the fixed scale, 200 to 330",
                  "Running: Stop pauses the run",
                  "Continue: the run is going already",
                  "Next generation: the run is going; Stop pauses it",
                  "Opponents: waits for the pause",
                  "Opponents: tick them, then Nastav (Return) plays them from the next generation, or Storno "
                  "(Escape) cancels",
                  "Opponents: cancelled, nothing changed"}));
    // The refused text left the speed as fast as possible.
    EXPECT_NE(r.out.find("speed as fast as possible\n"), std::string::npos) << r.out;
    // The dialog asked for while running opened once the run paused, at some generation.
    EXPECT_FALSE(at.empty());
}

TEST(MessageLine, SaysWhyTheRunStopped)
{
    REQUIRE_DISPLAY();
    std::string dir;
    // The run goes at 200 generations a second until the step count reaches 20; after the pause
    // the script waits 200 ms before saying the message and the generation.
    const app::Result r = app::runWindow(dir,
                                         nastav + " {{$stepsSeen == 1} {set speed 200; .buttons.continue invoke}}"
                                                  " {{$stepsSeen >= 20} {.buttons.stop invoke}}"
                                                  " {{$runState eq {Paused}} {after 200 {say \"message $message\"; "
                                                  "say \"at $Generace\"; c_exit}}}",
                                         "--seed=3 --popSize=10 --opponents=AlwaysDeceive");
    ASSERT_EQ(r.status, 0) << r.out;
    // Cuts out the text after "\nat " up to the end of that line; the +4 skips the newline and "at
    // ".
    const std::string at = r.out.substr(r.out.find("\nat ") + 4, r.out.find('\n', r.out.find("\nat ") + 1) -
                                                                      r.out.find("\nat ") - 4);
    // Stop while running names the generation the pause landed on, the same as $Generace at that
    // moment.
    EXPECT_NE(r.out.find("message Stopped: paused at generation " + at + "\n"), std::string::npos) << r.out;
}

} // namespace
