// Where the files installed beside the program are found: the window script, the chart script.
#ifndef PRISONER_PROGRAM_FILES_H
#define PRISONER_PROGRAM_FILES_H

#include <string>

// The directory that holds the running program ("." if it cannot be told).
std::string executableDir();

#endif
