/*
 * Runs the program as the Quilmar edition and returns its exit code.
 */
#include "app/program_main.h"

// Quilmar registers no JP Express, Fukuyama, Yu-Mail or import form.
int main(int argc, char** argv) { return tarvex::RunProgram(tarvex::Edition::Quilmar, argc, argv); }
