#pragma once

#include <QString>
#include <string_view>

namespace tarvex::print::render {

// The installed family a face named by the system is drawn in: the four faces the
// forms use go to the IPA fonts; any other name is asked for as it is.
QString FamilyFor(std::string_view face);

}  // namespace tarvex::print::render
