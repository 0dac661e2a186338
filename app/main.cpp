#include "app/GameEntry.h"
#include "engine/core/Singletone.h"

int main(int argc, char** argv)
{
    const int code = GameMain(argc, argv);
    // The managers go down here rather than in the static teardown, while every other static
    // object they may reach is still alive.
    SingletoneBase::DestroyAll();
    return code;
}
