// The options that choose how a genome is scored in the game: --selfPlay and --fitness. Each
// keeps its text as given, reads it when the parser sets it, and is judged once every option is
// read, with the other values of the game (ProgramOptions::judgedRefusal).
#ifndef PRISONER_SCORING_PARAMS_H
#define PRISONER_SCORING_PARAMS_H

#include <string>

#include <eo>

// all, or a whole number from 0: the members of its own population that each genome plays.
class SelfPlayParam : public eoValueParam<std::string>
{
public:
    // None by default.
    SelfPlayParam(std::string longName, std::string description);

    void setValue(const std::string& text) override;

    // Scoring::allOthers or the number of members; 0 when the text is neither.
    int members() const { return read; }
    // "" when the text reads, else its refusal.
    std::string refusal() const;

private:
    int read = 0;
    bool readable = true;
};

// sampled (the matches as played) or expected (their exact expected scores).
class FitnessParam : public eoValueParam<std::string>
{
public:
    // sampled by default.
    FitnessParam(std::string longName, std::string description);

    bool expected() const { return value() == "expected"; }
    // "" when the text is one of the two words, else its refusal.
    std::string refusal() const;
};

#endif
