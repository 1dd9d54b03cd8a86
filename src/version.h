// The program's version, for --version.
#ifndef PRISONER_VERSION_H
#define PRISONER_VERSION_H

// Whether an argument of the command line is --version (the parameter files are not read).
bool asksForVersion(int argc, char** argv);

// "prisoner 1.0 (git 20495fe)": the project's version, and the git commit that the program was
// built from, when it was built from a git checkout.
const char* versionText();

#endif
