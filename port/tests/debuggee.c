/* A small program for the debugger tests; its first argument says what it does. */
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

static volatile sig_atomic_t handled;

static void OnSignal(int signal) { handled = signal; }

/* The tracer's process id from /proc/self/status; -1 when it cannot be read. */
static int TracerPid(void) {
    FILE* status = fopen("/proc/self/status", "r");
    char line[256];
    int pid = -1;
    while (status && fgets(line, sizeof line, status))
        if (sscanf(line, "TracerPid: %d", &pid) == 1) break;
    if (status) fclose(status);
    return pid;
}

/* Writes each argument after the first as one line to the descriptor QUARR_DEBUG_FD names. */
static int WriteDebugLines(int argc, char** argv) {
    const char* fd = getenv("QUARR_DEBUG_FD");
    if (!fd) return 4;
    for (int i = 2; i < argc; ++i) {
        dprintf(atoi(fd), "%s\n", argv[i]);
        printf("out %d\n", i - 1);
        fflush(stdout);
    }
    fprintf(stderr, "err\n");
    return 0;
}

int main(int argc, char** argv) {
    const char* what = argc > 1 ? argv[1] : "";
    if (strcmp(what, "exit") == 0) return argc > 2 ? atoi(argv[2]) : 0;
    if (strcmp(what, "segv") == 0) {
        *(volatile int*)0 = 1;
    } else if (strcmp(what, "fpe") == 0) {
        volatile int zero = 0;
        return 10 / zero;
    } else if (strcmp(what, "ill") == 0) {
        __builtin_trap();
    } else if (strcmp(what, "trap") == 0) {
        raise(SIGTRAP);
        return 0;
    } else if (strcmp(what, "handled") == 0) {
        /* 5 when the handler ran, 6 when the signal never arrived */
        signal(SIGUSR1, OnSignal);
        raise(SIGUSR1);
        return handled == SIGUSR1 ? 5 : 6;
    } else if (strcmp(what, "sleep") == 0) {
        for (;;) pause();
    } else if (strcmp(what, "child") == 0) {
        /* 0 when this process is traced and its child is not */
        if (TracerPid() <= 0) return 2;
        pid_t child = fork();
        if (child == 0) _exit(TracerPid() == 0 ? 0 : 3);
        int status = 0;
        waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 4;
    } else if (strcmp(what, "where") == 0) {
        /* the working folder and QUARR_X on standard output, "e" on standard error */
        char folder[4096];
        printf("%s|%s\n", getcwd(folder, sizeof folder) ? folder : "?", getenv("QUARR_X") ? getenv("QUARR_X") : "");
        fflush(stdout);
        fprintf(stderr, "e\n");
        return 0;
    } else if (strcmp(what, "debug") == 0) {
        return WriteDebugLines(argc, argv);
    }
    return 1;
}
