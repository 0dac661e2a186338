#include "platform/DDrawTesting.h"

#include "platform/gl/DirectDrawDisplay.h"

#include <array>
#include <optional>
#include <vector>

namespace platform {

namespace {

// With skip 2 and times 1, two calls pass, the third gets the code and the entry is then removed.
struct Injection {
    HRESULT code { DD_OK };
    std::uint32_t skip { 0 };
    std::uint32_t times { 0 };
};

struct LayerState {
    std::array<std::vector<Injection>, static_cast<std::size_t>(DDrawCall::Count)> injections;
    std::optional<TestDisplay> testDisplay;
    DDrawTrace trace;
};

// Never destroyed: a render manager deleted by the singleton registry at exit, after the
// other statics are gone, still releases its display objects through the injected results,
// the trace and the test display here.
LayerState& L()
{
    static auto* state = new LayerState();
    return *state;
}

} // namespace

std::size_t g_injections_listed = 0;

void InjectResult(DDrawCall call, HRESULT code, std::uint32_t skip, std::uint32_t times)
{
    L().injections[static_cast<std::size_t>(call)].push_back({ code, skip, times });
    ++g_injections_listed;
}

void ClearInjectedResults()
{
    for (auto& list : L().injections)
        list.clear();
    g_injections_listed = 0;
}

HRESULT TakeListedResult(DDrawCall call)
{
    auto& list = L().injections[static_cast<std::size_t>(call)];
    HRESULT result = DD_OK;
    // Each pending skip counts down on every call, but once a failure code is taken, later entries
    // that are ready keep their times for the next call.
    for (auto& injection : list) {
        if (injection.skip > 0) {
            --injection.skip;
        } else if (injection.times > 0 && result == DD_OK) {
            --injection.times;
            result = injection.code;
        }
    }
    g_injections_listed -= std::erase_if(list, [](const Injection& i) { return i.times == 0; });
    return result;
}

void SetTestDisplay(const TestDisplay& display)
{
    L().testDisplay = display;
}

void SetTestDesktop(const TestDisplayMode& desktop)
{
    // A desktop can be set without a full test display; a default one is made to hold it.
    if (!L().testDisplay)
        L().testDisplay = TestDisplay {};
    L().testDisplay->desktop = desktop;
}

void ClearTestDisplay()
{
    L().testDisplay.reset();
}

const TestDisplay* FindTestDisplay()
{
    // Points into the shared state, so it is good only until ClearTestDisplay.
    return L().testDisplay ? &*L().testDisplay : nullptr;
}

const DDrawTrace& GetDDrawTrace()
{
    return L().trace;
}

DDrawTrace& MutableTrace()
{
    return L().trace;
}

void ResetDDrawTrace()
{
    L().trace = DDrawTrace {};
}

} // namespace platform
