// The names of the token files the two stage programs pass between them, in the current
// directory: exprlex writes the first, exprpfx reads it and writes the second.
#pragma once

namespace exprlex {

inline constexpr char kTokenFileName[] = "lexKif.txt";
inline constexpr char kPolishFileName[] = "pfKif.txt";

}  // namespace exprlex
