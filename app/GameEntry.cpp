#include "app/GameEntry.h"

int GameMain(int, char**)
{
    return 1;
}
