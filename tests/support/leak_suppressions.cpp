// The leak checker's suppressions for the test programs that draw or print: fontconfig
// (started by the PDF device's fonts and by Qt) and the CUPS library keep their
// configuration until the process ends; under the leak checker that is not ours to report.
// A program links this in once, through tarvex_test_leak_suppressions.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:libcups.so\n";
}
