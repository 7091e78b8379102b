// veradyne-stamp FILE: writes the checksum of FILE into the integrity stamp it carries.
#include <cstdio>

#include "platform/integrity.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: veradyne-stamp FILE\n");
    return 2;
  }
  const int status = platform::StampFile(argv[1]);
  if (status == platform::kNoStamp) {
    std::fprintf(stderr, "veradyne-stamp: %s carries no integrity stamp\n", argv[1]);
    return 1;
  }
  if (status != 0) {
    std::fprintf(stderr, "veradyne-stamp: cannot stamp %s (error %d)\n", argv[1], status);
    return 1;
  }
  return 0;
}
