/* Preloaded into a program under test by bench/window_startup.sh: marks the
 * moment its first frame is presented. At the first SDL_RenderPresent it
 * writes "<CLOCK_REALTIME ns> <CPU µs of all threads so far>" to the file
 * named by RASTERLAB_BENCH_PRESENTED, after the real present returns. The
 * file appears whole (written beside and renamed), so a reader that sees it
 * sees both figures.
 */
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <time.h>

typedef struct SDL_Renderer SDL_Renderer; /* NOLINT(readability-identifier-naming): SDL's */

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

/* NOLINTNEXTLINE(readability-identifier-naming): stands in for SDL's own */
void SDL_RenderPresent(SDL_Renderer* renderer) {
    typedef void Present(SDL_Renderer*);
    static Present* real = NULL;
    if (real == NULL) {
        *(void**)&real = dlsym(RTLD_NEXT, "SDL_RenderPresent");
    }
    if (real != NULL) {
        real(renderer);
    }
    MarkFirstPresent();
}
