/* Preloaded into a program under test by the window benchmarks: marks the
 * moments its frames are presented.
 *
 *   RASTERLAB_BENCH_PRESENTED=FILE  at the first SDL_RenderPresent, after the
 *       real present returns, writes "<CLOCK_REALTIME ns> <CPU µs of all
 *       threads so far>" to FILE. The file appears whole (written beside and
 *       renamed), so a reader that sees it sees both figures.
 *   RASTERLAB_BENCH_PRESENTS=FILE   appends "<CLOCK_REALTIME ns>" to FILE,
 *       one line a present, as each returns.
 *
 * The programs load SDL with the window module, privately, so the real
 * present is looked up in SDL's own library once it is loaded.
 */
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

typedef struct SDL_Renderer SDL_Renderer; /* NOLINT(readability-identifier-naming): SDL's */
typedef void Present(SDL_Renderer*);

static Present* RealPresent(void) {
    static Present* real = NULL;
    if (real == NULL) {
        *(void**)&real = dlsym(RTLD_NEXT, "SDL_RenderPresent");
    }
    if (real == NULL) {
        void* sdl = dlopen("libSDL2-2.0.so.0", RTLD_LAZY | RTLD_NOLOAD);
        if (sdl != NULL) {
            *(void**)&real = dlsym(sdl, "SDL_RenderPresent");
        }
    }
    return real;
}

static void MarkFirstPresent(void) {
    static int marked = 0;
    const char* path = getenv("RASTERLAB_BENCH_PRESENTED");
    if (marked || path == NULL) {
        return;
    }
    marked = 1;
    struct timespec now;
    struct rusage usage;
    clock_gettime(CLOCK_REALTIME, &now);
    getrusage(RUSAGE_SELF, &usage);
    const long long cpu_us = (long long)(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000 +
                             usage.ru_utime.tv_usec + usage.ru_stime.tv_usec;
    char partial[4096];
    snprintf(partial, sizeof partial, "%s.partial", path);
    FILE* file = fopen(partial, "w");
    if (file == NULL) {
        return;
    }
    fprintf(file, "%lld %lld\n", (long long)now.tv_sec * 1000000000 + now.tv_nsec, cpu_us);
    if (fclose(file) == 0) {
        rename(partial, path);
    }
}

static void LogPresent(void) {
    static int fd = -2;
    if (fd == -2) {
        const char* path = getenv("RASTERLAB_BENCH_PRESENTS");
        fd = path != NULL ? open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644) : -1;
    }
    if (fd < 0) {
        return;
    }
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    char line[32];
    const int length =
        snprintf(line, sizeof line, "%lld\n", (long long)now.tv_sec * 1000000000 + now.tv_nsec);
    if (length > 0 && write(fd, line, (size_t)length) != length) {
        fd = -1;
    }
}

/* NOLINTNEXTLINE(readability-identifier-naming): stands in for SDL's own */
void SDL_RenderPresent(SDL_Renderer* renderer) {
    Present* real = RealPresent();
    if (real != NULL) {
        real(renderer);
    }
    MarkFirstPresent();
    LogPresent();
}
