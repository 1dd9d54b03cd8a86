#include "version.h"

#include <cstring>

// Written by the build (packaging/version_text.cmake) at every build, so that it names the
// commit built, not the one configured.
#include "version_text.h"

bool asksForVersion(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--version") == 0)
            return true;
    return false;
}

const char* versionText()
{
    return "prisoner " PRISONER_VERSION_TEXT;
}
