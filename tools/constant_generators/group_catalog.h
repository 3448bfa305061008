// Every group the shipped database holds, as the generators compute it: one
// ConstantGroup per definition file in data/, with every value of its tables in table
// order (Ship() then drops what is not shipped). Pure functions; any thread.
#pragma once

#include <vector>

#include "tools/constant_generators/constant_group.h"

namespace vantorel::generators {

std::vector<ConstantGroup> HashGroups();
std::vector<ConstantGroup> ChecksumGroups();
std::vector<ConstantGroup> CipherGroups();
// Block ciphers of byte and 16-bit tables: SAFER, KASUMI, CAST-256, Khazad, Anubis, ARIA.
std::vector<ConstantGroup> BlockCipherGroups();
std::vector<ConstantGroup> OtherGroups();
std::vector<ConstantGroup> CurveGroups();
// All of the above, in that order.
std::vector<ConstantGroup> ConstantCatalog();

}  // namespace vantorel::generators
