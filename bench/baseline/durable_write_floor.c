/* The floor of the whole-process tabulation (bench/exprcalc_process.sh): a static C program that
   only replaces a file with a prepared one of a given size, as durably as the calculator replaces
   its work file: a new file under a temporary name beside the target, the bytes in one write, a
   file sync, the rename over the target, a sync of the directory. Nothing that keeps the file
   safe can do less, so no tabulation can beat it.

     durable_write_floor FILE BYTES */
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static char bytes[1 << 20];

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: durable_write_floor FILE BYTES\n");
    return 64;
  }
  const char* target = argv[1];
  const long size = atol(argv[2]);
  if (size < 0 || size > (long)sizeof bytes) return 64;
  memset(bytes, '0', (size_t)size);

  char temporary[4096];
  snprintf(temporary, sizeof temporary, "%s.floor-%d", target, (int)getpid());
  const int file = open(temporary, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (file < 0) return 1;
  if (write(file, bytes, (size_t)size) != size || fsync(file) != 0 || close(file) != 0 ||
      rename(temporary, target) != 0) {
    unlink(temporary);
    return 1;
  }
  const int directory = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory < 0 || fsync(directory) != 0) return 1;
  close(directory);
  return 0;
}
