/*
 * Keeps the edition in one process-wide variable, Tarvex until SetEdition changes it.
 */
#include "platform/program/program.h"

namespace tarvex::Program {

namespace {
tarvex::Edition currentEdition = tarvex::Edition::Tarvex;
}

tarvex::Edition Edition() { return currentEdition; }

void SetEdition(tarvex::Edition edition) { currentEdition = edition; }

// Every edition but Quilmar yields "tarvex".
std::string_view Name() { return currentEdition == tarvex::Edition::Quilmar ? "quilmar" : "tarvex"; }

}  // namespace tarvex::Program
