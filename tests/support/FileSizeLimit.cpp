/*
 * Forks, lowers the child's file size limit before calling the work, and passes the result back
 * through the exit status.
 */
#include "FileSizeLimit.h"

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int exitCodeUnderFileSizeLimit(qint64 limit, const std::function<int()> &work)
{
    const pid_t child = fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit size{ rlim_t(limit), rlim_t(limit) };
        // _exit() skips the exit handlers and stdio buffers inherited from the parent; 100 reports
        // that the limit could not be set.
        _exit(setrlimit(RLIMIT_FSIZE, &size) == 0 ? work() : 100);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}
