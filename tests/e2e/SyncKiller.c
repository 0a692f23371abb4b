/* Preloaded into the game by WinDurabilityTest. The Nth fdatasync of the process (N from
   ROPESHOT_KILL_AT_SYNC) ends it with SIGKILL before syncing, the way a crash or the system ends a process;
   at a normal exit the number of syncs goes to the file named by ROPESHOT_SYNC_COUNT. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

static int syncs;

int fdatasync(int fd) {
    static int (*real)(int);
    if (!real) real = (int (*)(int))dlsym(RTLD_NEXT, "fdatasync");
    const char* at = getenv("ROPESHOT_KILL_AT_SYNC");
    ++syncs;
    if (at && atoi(at) == syncs) kill(getpid(), SIGKILL);
    return real(fd);
}

__attribute__((destructor)) static void ReportSyncs(void) {
    const char* file = getenv("ROPESHOT_SYNC_COUNT");
    FILE* out = file ? fopen(file, "w") : NULL;
    if (!out) return;
    fprintf(out, "%d\n", syncs);
    fclose(out);
}
