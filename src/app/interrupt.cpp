#include "app/interrupt.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <initializer_list>

namespace {

volatile std::sig_atomic_t first = 0;
int pipeFds[2] = {-1, -1};

extern "C" void onSignal(int signal)
{
    if (first != 0)
        _exit(interrupt::exitStatus(signal)); // asked twice: stop now
    first = signal;
    if (pipeFds[1] >= 0) {
        const char byte = 1;
        ssize_t ignored = write(pipeFds[1], &byte, 1);
        (void)ignored;
    }
}

} // namespace

namespace interrupt {

void install()
{
    if (pipeFds[0] < 0 && pipe(pipeFds) == 0) {
        for (int fd : pipeFds) {
            fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
            fcntl(fd, F_SETFD, FD_CLOEXEC);
        }
    }
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    // A signal ignored when the program started stays ignored, as for every program: nohup
    // ignores SIGHUP, and a shell ignores SIGINT for the jobs it starts in the background.
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction before = {};
        if (sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN)
            continue;
        sigaction(signal, &action, nullptr);
    }
}

int received() { return first; }

int wakeFd() { return pipeFds[0]; }

} // namespace interrupt
