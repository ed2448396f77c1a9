#pragma once
// The registers' and picks' view of the league files: navigation as FixtSelect asks for it,
// and an index lookup that leaves every record buffer alone (the edit forms check keys while
// the record being edited sits in its buffer).
#include <cstdint>
#include <string>

#include "league/LeagueDb.h"
#include "registers/Register.h"

namespace ligora::registers {

// FindRtn: the key (cut to 30); NextRtn: the next key, FileEnd at the end; ClearRtn: before
// the first key, Rc 0; RcRtn: record Rc. Exst: the record is in its buffer and in use.
void LeagueFixt(league::LeagueDb& db, league::FileKind kind, FixtRtnTypes rtn,
                const std::string& key, int32_t& Rc, bool& Exst, bool& FileEnd);

// Whether the index of `kind` leads from `key` to a record in use; its number goes to *ref.
bool KeyInUse(league::LeagueDb& db, league::FileKind kind, const std::string& key,
              int32_t* ref = nullptr);

// Makes `rec` the file's current reference without touching the record buffer, so that a
// following put stores the buffer at that number.
[[nodiscard]] bool SetCurrentRef(league::LeagueDb& db, league::FileKind kind, int32_t rec);

// The numeric edits of the register forms: digits only, 0..32767 (empty is 0).
bool ParseField(const std::string& text, int& value);

}  // namespace ligora::registers
