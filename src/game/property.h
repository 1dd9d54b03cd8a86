// A behaviour word of the analysis (analysis.h) and what was seen of it.
#ifndef PRISONER_PROPERTY_H
#define PRISONER_PROPERTY_H

#include <string>

// A property holds (yes), does not (no), holds some of the time (partly), or the matches
// never put it to the test (unseen).
enum class Verdict { yes, no, partly, unseen };

struct Property
{
    Verdict verdict = Verdict::unseen;
    std::string evidence; // one sentence saying what was seen
};

#endif
