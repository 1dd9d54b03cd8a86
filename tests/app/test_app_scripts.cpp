// The set-up scripts as a newcomer meets them: scripts/start.sh builds the program alone before
// starting it (the tests and benchmarks build in scripts/test.sh).
#include <sys/stat.h>

#include "app_support.h"

namespace {

// scripts/start.sh with a stand-in for cmake that records its calls and "builds" a program that
// says how it was started: which targets the script builds, and what it starts.
TEST(Scripts, StartBuildsOnlyTheProgramThenStartsIt)
{
    if (system("command -v dpkg-query > /dev/null") != 0)
        GTEST_SKIP() << "the set-up scripts are for Debian";
    const std::string dir = app::makeTempDir();
    mkdir((dir + "/bin").c_str(), 0755);
    app::writeFile(dir + "/bin/cmake", "#!/bin/sh\n"
                                       "echo \"$*\" >> '" + dir + "/calls.txt'\n"
                                       "if [ \"$1\" = --build ]; then\n"
                                       "  printf '#!/bin/sh\\necho started \"$@\"\\n' > \"$2/prisoner\"\n"
                                       "  chmod +x \"$2/prisoner\"\n"
                                       "fi\n");
    chmod((dir + "/bin/cmake").c_str(), 0755);
    mkdir((dir + "/b").c_str(), 0755);
    const std::string command = "cd '" + dir + "' && PRISONER_BUILD='" + dir + "/b' PATH='" + dir +
                                "/bin':\"$PATH\" bash " SOURCE_DIR "/scripts/start.sh --seed=7 > out.txt 2>&1";
    ASSERT_EQ(system(command.c_str()), 0) << app::readFile(dir + "/out.txt");
    EXPECT_EQ(app::readFile(dir + "/out.txt"), "started --seed=7\n");
    const std::vector<std::string> calls = app::lines(app::readFile(dir + "/calls.txt"));
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], "-S . -B " + dir + "/b -DCMAKE_BUILD_TYPE=RelWithDebInfo");
    EXPECT_EQ(calls[1].substr(0, calls[1].find(" -j ")), "--build " + dir + "/b");
    EXPECT_EQ(calls[1].substr(calls[1].find(" --target")), " --target prisoner");
}

// The README's loop over ten seeds, run as written (for two seeds of three generations): each
// seed's directory holds the run's log and its status file, which repeats it.
TEST(Scripts, ReadmeSeedLoopLeavesEachRunsStatusInItsDirectory)
{
    const std::string tree = app::earlierTree().empty() ? std::string(SOURCE_DIR) : app::earlierTree();
    const std::string readme = app::readFile(tree + "/README.md");
    const size_t from = readme.find("for seed in $(seq 1 10); do");
    ASSERT_NE(from, std::string::npos);
    std::string loop = readme.substr(from, readme.find("\ndone\n", from) + 6 - from);
    auto replace = [&loop](const std::string& what, const std::string& with) {
        const size_t at = loop.find(what);
        ASSERT_NE(at, std::string::npos) << what;
        loop.replace(at, what.size(), with);
    };
    replace("seq 1 10", "seq 1 2");
    replace("--maxGen=300", "--maxGen=3");
    replace("../build/prisoner", app::programUnderTest());
    const std::string dir = app::makeTempDir();
    app::writeFile(dir + "/loop.sh", loop);
    ASSERT_EQ(system(("cd '" + dir + "' && env -u DISPLAY bash loop.sh").c_str()), 0) << loop;
    for (const char* seed : {"1", "2"}) {
        const std::string seedDir = dir + "/seed-" + seed;
        EXPECT_EQ(app::lines(app::readFile(seedDir + "/prisoner.log")).size(), 3u) << seed;
        EXPECT_NE(app::readFile(seedDir + "/prisoner.status").find(std::string("\n--seed=") + seed + " "),
                  std::string::npos)
            << seed;
    }
}

} // namespace
