// The mechanism frame file (".fra"): the placement of the assembly's
// components frame by frame, read into the plug-in's animation table.
#pragma once

#include "core/path_tables.h"

#include <cstdint>
#include <cstdio>

class CreoPlugin;

// Reads the whole stream from its start into `table` and `frameCount`.
//
// The file is whitespace-separated text; tokens are taken 255 characters at a
// time and match a keyword only exactly. After the token "parts:" and its
// number, "frames:" gives the frame count; part records are looked for after
// the first "MaFrame" and its number:
//
//   Part: N (ID1 ... IDN) R11 R12 R13 R21 R22 R23 R31 R32 R33 T1 T2 T3
//
// N from 1 to 25 ids, the closing parenthesis right after the last; the
// twelve numbers are read in single precision into the first three columns
// of the matrix rows, the fourth column is 0 0 0 1. Each record appends one
// matrix to its path's list, in file order. A record whose count, ids or
// numbers do not parse (the end of the file inside it included) is dropped
// whole, and the scan goes on at the next token. Every other token is skipped.
//
// A read replaces the table: it is emptied first, and at the end every
// component whose matrices all compare equal (one frame only, or never
// moving) is removed. frameCount changes only when a count after "frames:"
// parses: it becomes that count (0 for a negative one), or the number of
// "MaFrame" sections after it when the file holds fewer frames than it
// announces. A null stream empties the table.
void readFrameFile(std::FILE* stream, AnimationMap& table, int32_t& frameCount);

// The same into the plug-in's animationMap and frameCount. The caller opens
// the stream (text mode) and closes it.
void readFrameFile(CreoPlugin& plugin, std::FILE* stream);
