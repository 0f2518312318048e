#pragma once

#include <string_view>

namespace tarvex {

// The two programs built from these sources. The edition is a run-time value,
// fixed before the main window loads; nothing is compiled per edition.
enum class Edition { Tarvex, Quilmar };

namespace Program {

Edition Edition();
void SetEdition(tarvex::Edition edition);

// "tarvex" or "quilmar": the title of a box that has no title of its own,
// and the name of the default data folder.
std::string_view Name();

}  // namespace Program
}  // namespace tarvex
