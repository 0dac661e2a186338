#include "game/flow/Sand.h"

void Sand::DropSand(float, float, float)
{}
