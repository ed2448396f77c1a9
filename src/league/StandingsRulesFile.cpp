/*
 * Appends the two-digit competition number to a fixed stem, so 3 gives tabellregler03.txt.
 */
#include "league/StandingsRulesFile.h"

#include "common/TextUtils.h"

namespace ligora::league {

std::string StandingsRulesFileName(int32_t competition) {
  return "tabellregler" + IntToStrZ(competition, 2) + ".txt";
}

}  // namespace ligora::league
