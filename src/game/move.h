// A move of the iterated Prisoner's Dilemma.
#ifndef PRISONER_MOVE_H
#define PRISONER_MOVE_H

// A move is an int, as every player's interface has it: 0 cooperates, 1 defects (the system's
// word is deceive). A player may answer any other value to ask the match engine for a random move.
using Move = int;
constexpr Move cooperate = 0;
constexpr Move defect = 1;

// The letter of a move in records and tables: C for cooperate, D for defect.
constexpr char moveLetter(Move move) { return move == cooperate ? 'C' : 'D'; }

#endif
