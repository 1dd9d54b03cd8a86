// The other five fixed players of the roster. As in strategy.h, the per-round members
// are inline so that a caller that knows the class plays them without virtual calls.
#ifndef PRISONER_MY_STRATEGY_H
#define PRISONER_MY_STRATEGY_H

#include "strategy.h"

// Cooperates until the other defects against its cooperation, then defects to the end of the match.
class Spite final : public Strategy
{
public:
    Spite() { reset(); }
    void reset() override { response = 0; }
    int operator()() override { return response; }
    void reward(int _reward) override
    {
        if (response == 0 && _reward == 0)
            response = 1;
    }
    std::string getName() override;

private:
    int response;
};

// Cooperate, cooperate, defect, in a fixed cycle.
class CCD final : public Strategy
{
public:
    CCD() { reset(); }
    void reset() override { counter = 0; }
    int operator()() override
    {
        counter %= 3;
        const int move = (counter == 2) ? 1 : 0;
        ++counter;
        return move;
    }
    std::string getName() override;

private:
    int counter;
};

// Defect, defect, cooperate, in a fixed cycle.
class DDC final : public Strategy
{
public:
    DDC() { reset(); }
    void reset() override { counter = 0; }
    int operator()() override
    {
        counter %= 3;
        const int move = (counter == 2) ? 0 : 1;
        ++counter;
        return move;
    }
    std::string getName() override;

private:
    int counter;
};

// Defects only in the round right after it was exploited (reward 0).
class FQuick final : public Strategy
{
public:
    FQuick() { reset(); }
    void reset() override { deceive = false; }
    int operator()() override { return deceive ? 1 : 0; }
    void reward(int _reward) override { deceive = (_reward == 0); }
    std::string getName() override;

private:
    bool deceive;
};

// Tit for two tats: defects while the other has defected in two or more consecutive rounds.
class TF2T final : public Strategy
{
public:
    TF2T() { reset(); }
    void reset() override { deceived = 0; }
    int operator()() override { return deceived > 1 ? 1 : 0; }
    void reward(int _reward) override
    {
        if (_reward == 0 || _reward == 1)
            ++deceived;
        else
            deceived = 0;
    }
    std::string getName() override;

private:
    int deceived;
};

#endif
