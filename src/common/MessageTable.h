#pragma once
#include <cstdint>
#include <string>

namespace ligora {

// The program's numbered texts, cp1252, at most 100 characters. Store codes 9500..10499 carry
// the "Btree: " prefix; unknown numbers give a fallback text, never an error.
std::string GetMessageText(int32_t number);

// Number of texts in the table (for tests).
size_t MessageTableSize();

}  // namespace ligora
