#pragma once
// The name of the file holding a competition's standings rules (the tie-breakers after points).
// It lies beside the competition's files in the data directory, so the backup copies it and
// deleting the competition removes it; what it holds is read and written by
// results/StandingsRules.h.
#include <cstdint>
#include <string>

namespace ligora::league {

// "tabellreglerNN.txt", NN = the competition number as two digits.
std::string StandingsRulesFileName(int32_t competition);

}  // namespace ligora::league
