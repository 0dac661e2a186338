#pragma once

#include "game/board/LevelData.h"

#include <string>

// Builds a level's board from the project's small text description of it:
//
//   board grid <columns> <rows>   a rectangle; column 0 is on the left, row 0 at the top
//   board hex <radius>            a hexagon of cells in vertical columns; cells are addressed
//                                 by column q and row r (|q|, |r| and |q + r| at most radius)
//   board ring <rings> <cells>    closed rings of equal cell counts around a centre, ring 0
//                                 innermost; cells are addressed by ring and position
//   spacing <units>               distance between neighbouring cells (default 56)
//   hole <a> <b>                  no cell there (grid and hex)
//   at <a> <b> <marks>            the first chip there: k key, K double key, i ice, t tough,
//                                 s stone, b bomb, x cross bomb, d discard bomb, 1-4 colour
//   form <name>                   the GUI form drawn over the board
//
// '#' starts a comment. Chips fall down the columns of grids and hexes and inwards along the
// spokes of rings; every move line starts at a root cell that holds no chip, one step beyond
// the board. Links are the rows and columns of a grid, the columns and both diagonals of a
// hex, and the closed rings and the spokes of a ring board; every two consecutive cells of a
// move line or a link are joined by a connection. A level without a key is refused, since it
// could never be won.
//
// False with a message naming the line for a description that cannot be built.
bool BuildLevelFromDescription(const std::string& text, LevelData& out, std::string& error);
