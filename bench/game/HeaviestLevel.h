#pragma once

#include <optional>
#include <string>

namespace bench {

// The level with the most bodies (then the most rope links) by the solver's table, docs/levels.json, as
// the number of its file in assets/levels; empty when the table cannot be read, with the reason in `error`.
// The table names files, so a reordered list keeps pointing at the right one.
std::optional<int> HeaviestLevel(std::string& error);

}  // namespace bench
