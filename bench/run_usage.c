/* Runs a command to its end, with standard input from /dev/null and its
 * output discarded, and prints what it cost: "<user+sys µs> <peak RSS KiB>
 * <exit status>". The kernel's own accounting, to the microsecond, which
 * the shell's `time` rounds to milliseconds.
 *
 *   run_usage COMMAND [ARG...]
 */

#include <fcntl.h>
#include <stdio.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 2) {
        fputs("usage: run_usage COMMAND [ARG...]\n", stderr);
        return 2;
    }
    const pid_t child = fork();
    if (child < 0) {
        perror("run_usage: fork");
        return 1;
    }
    if (child == 0) {
        const int null = open("/dev/null", O_RDWR);
        if (null < 0 || dup2(null, STDIN_FILENO) < 0 || dup2(null, STDOUT_FILENO) < 0) {
            _exit(127);
        }
        execvp(argv[1], argv + 1);
        perror("run_usage: exec");
        _exit(127);
    }
    int status = 0;
    struct rusage usage;
    if (wait4(child, &status, 0, &usage) != child) {
        perror("run_usage: wait");
        return 1;
    }
    const long long cpu_us = (long long)(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000 +
                             usage.ru_utime.tv_usec + usage.ru_stime.tv_usec;
    printf("%lld %ld %d\n", cpu_us, usage.ru_maxrss,
           WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    return 0;
}
