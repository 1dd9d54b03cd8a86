/*
 * Finds the program's directory from the /proc/self/exe link, cut at its last slash.
 */
#include "app/program_files.h"

#include <unistd.h>

#include <climits>

std::string executableDir()
{
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return ".";
    path[n] = '\0';
    std::string dir(path);
    return dir.substr(0, dir.rfind('/'));
}
