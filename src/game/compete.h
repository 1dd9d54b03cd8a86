// The match engine: plays one iterated Prisoner's Dilemma match between two players.
#ifndef PRISONER_COMPETE_H
#define PRISONER_COMPETE_H

#include <array>
#include <string>
#include <vector>

#include "game/strategy.h"

struct result
{
    int first_player;
    int second_player;
};

class Compete
{
public:
    Compete(int _trials, int _ptrials);

    result operator()(Strategy& pl1, Strategy& pl2);

    // The same match for players whose static types are known to the caller, so that
    // calls on a final class are direct rather than virtual.
    template <class Player1, class Player2>
    result play(Player1& pl1, Player2& pl2);

    void printOn();
    void printOff();
    void setTrials(int _trials, int _ptrials);

    // The generator of the random moves it draws for a player that asks for one: its own, or
    // one it is told to share (the roster's, the random opponent's).
    void drawFrom(GameRandom& source) { shared = &source; }
    GameRandom& generator() { return shared ? *shared : own; }

private:
    // The moves of the rounds a record shows. Only those are kept: on the stack up to
    // a limit far above the rounds the system shows, on the heap beyond it.
    class MoveList
    {
    public:
        explicit MoveList(int rounds)
        {
            if (rounds > static_cast<int>(local.size()))
                overflow.resize(rounds);
            moves = overflow.empty() ? local.data() : overflow.data();
        }
        MoveList(const MoveList&) = delete;
        MoveList& operator=(const MoveList&) = delete;
        char& operator[](int i) { return moves[i]; }
        const char* data() const { return moves; }

    private:
        std::array<char, 512> local;
        std::vector<char> overflow;
        char* moves;
    };

    int shownRounds() const;
    void printRecord(const std::string& name1, const std::string& name2, const char* rec1,
                     const char* rec2, int shown, const result& res) const;

    int rewards[2][2];
    int trials;
    int ptrials;
    bool print;
    GameRandom own;
    GameRandom* shared = nullptr;
};

template <class Player1, class Player2>
result Compete::play(Player1& pl1, Player2& pl2)
{
    pl1.reset();
    pl2.reset();
    int total1 = 0;
    int total2 = 0;
    // The payoff table packed into one word, a byte per [own][other] entry, so that
    // looking a reward up costs a shift in a register rather than a load from memory
    // on the chain from one round to the next.
    const unsigned payoffs = static_cast<unsigned>(rewards[0][0]) | static_cast<unsigned>(rewards[0][1]) << 8
                             | static_cast<unsigned>(rewards[1][0]) << 16 | static_cast<unsigned>(rewards[1][1]) << 24;
    const int shown = print ? shownRounds() : 0;
    MoveList rec1(shown);
    MoveList rec2(shown);
    for (int i = 0; i < trials; ++i) {
        // Both choose before either learns anything about this round.
        int res1 = pl1();
        int res2 = pl2();
        if (res1 != 0 && res1 != 1)
            res1 = moveOfDraw(generator().next());
        if (res2 != 0 && res2 != 1)
            res2 = moveOfDraw(generator().next());
        if (i < shown) {
            rec1[i] = static_cast<char>(res1);
            rec2[i] = static_cast<char>(res2);
        }
        const int reward1 = static_cast<int>((payoffs >> (16 * res1 + 8 * res2)) & 0xffu);
        const int reward2 = static_cast<int>((payoffs >> (16 * res2 + 8 * res1)) & 0xffu);
        pl1.reward(reward1);
        pl2.reward(reward2);
        total1 += reward1;
        total2 += reward2;
    }
    const result res{total1, total2};
    if (print)
        printRecord(pl1.getName(), pl2.getName(), rec1.data(), rec2.data(), shown, res);
    return res;
}

#endif
