// SIGINT, SIGTERM and SIGHUP end a run without losing it: the first one is only noted, so the
// generation under way finishes, its log line is written and the final report is printed;
// a second one ends the program at once.
#ifndef PRISONER_INTERRUPT_H
#define PRISONER_INTERRUPT_H

namespace interrupt {

// Installs the handlers and the wake-up pipe, for the signals that are not ignored (a signal
// ignored when the program started stays ignored). Call once, before the run starts.
void install();

// The first signal received, or 0.
int received();

// A file descriptor that becomes readable when the first signal arrives, so that a loop
// waiting for events (the window's) wakes up; -1 before install().
int wakeFd();

// The exit status that reports the signal: 128 + its number.
inline int exitStatus(int signal) { return 128 + signal; }

} // namespace interrupt

#endif
