// Writes a shipped group as the text of a definition file: comment lines, the name
// header and one block per description, 8 numbers a line. The text uses LF line ends
// (the database build turns them into CR LF, which end comments). Pure; any thread.
#pragma once

#include <string>

#include "tools/constant_generators/constant_group.h"

namespace vantorel::generators {

std::string WriteDefinition(const ShippedGroup& shipped);

}  // namespace vantorel::generators
