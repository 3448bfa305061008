// Renders a stored group back as definition text: the header, then each description
// the group uses, in store order, with its values descending, four to a line. Reads
// the store only (names, descriptions, values, references, never hits), so the dialog
// thread may call it while a scan runs. The text is the caller's.
#pragma once

#include <cstdint>
#include <string>

#include "store/constant_store.h"

namespace vantorel {

// The group's definition text, CR LF line ends, CP1251:
//   name="<name>"  CR LF CR LF
//   "<description>"={  CR LF
//   0x%08lX values and a blank each, CR LF after every fourth and after a short last line
//   }  CR LF CR LF
// Each value is written once, under the description of its first reference to the
// group; quotes inside names and descriptions are written as they are, not doubled.
// The text grows with the group, so every group renders whole. An index that names no
// group gives the empty text. Throws std::bad_alloc when memory runs out (the store
// is unchanged either way). ListingForm::File is the same text made to be read back as
// a definition: lines end in LF alone and each quote inside a name or description is
// doubled; the other bytes of names and descriptions are written as stored, CRs and
// LFs included.
enum class ListingForm { Editor, File };
std::string RenderGroupText(const ConstantStore& store, std::uint16_t group,
                            ListingForm form = ListingForm::Editor);

}  // namespace vantorel
