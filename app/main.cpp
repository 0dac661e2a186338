#include "app/GameEntry.h"
#include "engine/core/Singletone.h"
#include "platform/AllocatorTuning.h"
#include "platform/CrashReport.h"

int main(int argc, char** argv)
{
    // Already installed by a static initialiser; the call makes sure the linker keeps it.
    platform::InstallCrashReport();
    platform::TuneAllocator();
    const int code = GameMain(argc, argv);
    // The managers go down here rather than in the static teardown, while every other static
    // object they may reach is still alive.
    SingletoneBase::DestroyAll();
    return code;
}
