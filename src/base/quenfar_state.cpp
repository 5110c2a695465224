/*
 * Reads the time zone control as hours, through the leading-number reader.
 */
#include "base/quenfar_state.h"

#include "base/number_text.h"

namespace quenfar {

double Quenfar::timeZoneHours() const { return Val(txtTZ); }

}  // namespace quenfar
