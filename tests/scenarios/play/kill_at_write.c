// Preloaded into the game (LD_PRELOAD) by the kill-point tests: counts the writes to a preference store's
// journal (a file whose name ends in "prefs.sqlite3-wal") and, with JD_KILL_AT_WRITE=N, kills the
// process with SIGKILL just before the Nth, as a phone ends an app at any moment. With
// JD_WRITE_COUNT_FILE=FILE the count is written there when the process ends normally.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <signal.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

static atomic_long g_writes;

static int IsJournal(int fd) {
    static const char kSuffix[] = "prefs.sqlite3-wal";
    char link[64], path[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    ssize_t n = readlink(link, path, sizeof path - 1);
    if (n < (ssize_t)(sizeof kSuffix - 1)) return 0;
    path[n] = '\0';
    return strcmp(path + n - (sizeof kSuffix - 1), kSuffix) == 0;
}

static void BeforeWrite(int fd) {
    if (!IsJournal(fd)) return;
    long n = atomic_fetch_add(&g_writes, 1) + 1;
    const char* at = getenv("JD_KILL_AT_WRITE");
    if (at && n >= atol(at) && atol(at) > 0) raise(SIGKILL);
}

#define NEXT(name) ((__typeof__(&name))dlsym(RTLD_NEXT, #name))

ssize_t write(int fd, const void* buf, size_t count) {
    BeforeWrite(fd);
    return NEXT(write)(fd, buf, count);
}
ssize_t pwrite(int fd, const void* buf, size_t count, off_t offset) {
    BeforeWrite(fd);
    return NEXT(pwrite)(fd, buf, count, offset);
}
ssize_t pwrite64(int fd, const void* buf, size_t count, off64_t offset) {
    BeforeWrite(fd);
    return NEXT(pwrite64)(fd, buf, count, offset);
}
ssize_t writev(int fd, const struct iovec* iov, int n) {
    BeforeWrite(fd);
    return NEXT(writev)(fd, iov, n);
}

__attribute__((destructor)) static void WriteCount(void) {
    const char* file = getenv("JD_WRITE_COUNT_FILE");
    if (!file) return;
    FILE* f = fopen(file, "w");
    if (!f) return;
    fprintf(f, "%ld\n", atomic_load(&g_writes));
    fclose(f);
}
