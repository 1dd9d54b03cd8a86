#include "game/compete.h"

#include <algorithm>
#include <iostream>

Compete::Compete(int _trials, int _ptrials)
    : rewards{{3, 0}, {5, 1}}, trials(_trials), ptrials(_ptrials), print(false)
{
}

result Compete::operator()(Strategy& pl1, Strategy& pl2) { return play(pl1, pl2); }

void Compete::printOn() { print = true; }
void Compete::printOff() { print = false; }

void Compete::setTrials(int _trials, int _ptrials)
{
    trials = _trials;
    ptrials = _ptrials;
}

// A record cannot show rounds that were not played, nor fewer than none.
int Compete::shownRounds() const { return std::clamp(ptrials, 0, std::max(trials, 0)); }

void Compete::printRecord(const std::string& name1, const std::string& name2, const char* rec1,
                          const char* rec2, int shown, const result& res) const
{
    auto letters = [shown](const char* rec) {
        std::string text;
        for (int i = 0; i < shown; ++i)
            text += rec[i] == 0 ? 'C' : 'D';
        return text;
    };
    std::cout << name1 << " vs. " << name2 << std::endl;
    std::cout << "Player1:  " << letters(rec1) << " => " << res.first_player << std::endl;
    std::cout << "Player2:  " << letters(rec2) << " => " << res.second_player << std::endl;
    std::cout << std::endl;
}
