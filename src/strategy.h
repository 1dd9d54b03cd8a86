// The player interface of the iterated Prisoner's Dilemma and the first six fixed players.
#ifndef PRISONER_STRATEGY_H
#define PRISONER_STRATEGY_H

#include <string>

// A move is an int: 0 cooperates, 1 defects (deceives). The match engine resolves any
// other value into a random move. After each round a player is told only its own
// reward: 3 (both cooperated), 0 (it cooperated, the other defected), 5 (it defected,
// the other cooperated) or 1 (both defected).
class Strategy
{
public:
    virtual ~Strategy() = default;
    virtual void reset() {}
    virtual int operator()() = 0;
    virtual void reward(int) {}
    virtual std::string getName() = 0;
};

// One draw from rand(): cooperate if r / 2^31 is strictly greater than 0.5, else defect.
// Shared by RandomStrategy and the match engine, so both consume one rand() sequence.
int randomMove();

// The fixed players' per-round members are defined here, inline, so that a caller
// that knows a player's class (the roster's scoring) plays it without virtual calls.

class RandomStrategy final : public Strategy
{
public:
    int operator()() override { return randomMove(); }
    std::string getName() override;
};

class AlwaysCooperate final : public Strategy
{
public:
    int operator()() override { return 0; }
    std::string getName() override;
};

class AlwaysDeceive final : public Strategy
{
public:
    int operator()() override { return 1; }
    std::string getName() override;
};

// Tit for tat: opens with cooperate, then plays the other's previous move.
class CopyPartner final : public Strategy
{
public:
    CopyPartner() { reset(); }
    void reset() override { last = 0; }
    int operator()() override { return last; }
    void reward(int _reward) override { last = (_reward == 3 || _reward == 5) ? 0 : 1; }
    std::string getName() override;

private:
    int last;
};

// Cooperate, defect, cooperate, ... from the start of each match.
class Alternate final : public Strategy
{
public:
    Alternate() { reset(); }
    void reset() override { last = 1; }
    int operator()() override
    {
        last = (last == 0) ? 1 : 0;
        return last;
    }
    std::string getName() override;

private:
    int last;
};

// Win-stay, lose-shift; under the payoffs 3/0/5/1 it plays exactly like CopyPartner.
class Pavlov final : public Strategy
{
public:
    Pavlov() { reset(); }
    void reset() override { response = 0; }
    int operator()() override { return response; }
    void reward(int _reward) override
    {
        if (_reward == 0)
            response = 1;
        else if (_reward == 5)
            response = 0;
    }
    std::string getName() override;

private:
    int response;
};

#endif
