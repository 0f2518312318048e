// A library that is not the program's number box: loading it leaves a mark in the
// environment of the process that loaded it.
#include <stdlib.h>

__attribute__((constructor)) static void LeaveMark() {
  setenv("TARVEX_FOREIGN_LIBRARY_LOADED", "1", 1);
}
