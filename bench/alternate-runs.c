// Whole-process wall time of a few programs on the same file, run in turn rather than in blocks:
// on a shared machine the load changes within a block of runs, which then favours one program.
// Usage: alternate-runs RUNS FILE PROGRAM...   (output to /dev/null; times in ms)
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>

extern char** environ;

static double runOnce(const posix_spawn_file_actions_t* actions, char* program, char* file) {
  char* arguments[] = {program, file, NULL};
  struct timespec start, end;
  pid_t child;
  clock_gettime(CLOCK_MONOTONIC, &start);
  if (posix_spawn(&child, program, actions, NULL, arguments, environ) != 0) return -1;
  int status = 0;
  waitpid(child, &status, 0);
  clock_gettime(CLOCK_MONOTONIC, &end);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return (double)(end.tv_sec - start.tv_sec) * 1e3 + (double)(end.tv_nsec - start.tv_nsec) / 1e6;
}

static int ascending(const void* a, const void* b) {
  const double x = *(const double*)a, y = *(const double*)b;
  return (x > y) - (x < y);
}

int main(int argc, char** argv) {
  if (argc < 4) {
    fprintf(stderr, "usage: %s RUNS FILE PROGRAM...\n", argv[0]);
    return 2;
  }
  const int runs = atoi(argv[1]);
  const int programs = argc - 3;
  if (runs < 1) return 2;
  double* times = calloc((size_t)runs * (size_t)programs, sizeof *times);
  if (times == NULL) return 1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  for (int warmup = 0; warmup < 5 * programs; ++warmup) runOnce(&actions, argv[3 + warmup % programs], argv[2]);
  for (int run = 0; run < runs; ++run) {
    for (int turn = 0; turn < programs; ++turn) {
      // Every other round backwards, so that no program always follows the same one.
      const int program = run % 2 ? programs - 1 - turn : turn;
      const double time = runOnce(&actions, argv[3 + program], argv[2]);
      if (time < 0) {
        fprintf(stderr, "%s %s failed\n", argv[3 + program], argv[2]);
        return 1;
      }
      times[program * runs + run] = time;
    }
  }
  double firstMedian = 0;
  for (int program = 0; program < programs; ++program) {
    double* own = times + program * runs;
    qsort(own, (size_t)runs, sizeof *own, ascending);
    if (program == 0) firstMedian = own[runs / 2];
    printf("%-40s p25 %7.2f  median %7.2f  median / first's %.2f\n", argv[3 + program], own[runs / 4], own[runs / 2],
           own[runs / 2] / firstMedian);
  }
  free(times);
  return 0;
}
