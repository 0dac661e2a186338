// The window tree without a display: layouts, properties, events, placement, colour and the
// update and input recursions.

#include "engine/gui/GUIWindow.h"

#include "engine/gui/GUIFactory.h"
#include "tests/engine/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

using guitest::ProbeWindow;

namespace {

// Tests build their trees under m_root. Windows on the stack are destroyed at the end of the test
// body, before TearDown, and take themselves out of their parent's list; those made with new are
// left to the tree.
class GUIWindowTest : public testing::Test
{
protected:
    void SetUp() override
    {
        guitest::RegisterProbe();
        // The notes are shared by all tests of the process and must start empty; the probes add
        // entries of the form "name:note".
        guitest::Notes().clear();
    }

    void TearDown() override
    {
        // The tree must go before the GUI objects that TearDownGui removes.
        m_root.reset();
        guitest::TearDownGui();
    }

    std::vector<std::string> ChildNames(const GUIWindow& window) const
    {
        std::vector<std::string> names;
        for (const GUIWindow* child : window.GetChildren())
            names.push_back(child->GetName());
        return names;
    }

    std::unique_ptr<GUIWindow> m_root { std::make_unique<GUIWindow>("root", nullptr) };
};

TEST_F(GUIWindowTest, LayoutConfiguresChildrenBeforeTheWindowsOwnAttributes)
{
    ProbeWindow outer("outer", m_root.get());
    guitest::LoadInto(outer, R"(<probe note="outer" size="10 20 30">
        <probe name="a" note="a"><probe name="b" note="b"/></probe>
        <unknown name="u"><probe name="hidden" note="hidden"/></unknown>
        <Probe name="letters" note="letters"/>
        <probe note="unnamed"/>
    </probe>)");

    // Depth first, each window's children before its own attributes; unknown tags (letter case
    // counts) skip their whole subtree without a window.
    EXPECT_EQ(guitest::Notes(), (std::vector<std::string> { "b:b", "a:a", "default:unnamed", "outer:outer" }));
    // An element without a name becomes "default", while "u" and "letters" have left no window
    // behind.
    EXPECT_EQ(ChildNames(outer), (std::vector<std::string> { "a", "default" }));
    ASSERT_NE(outer.FindChild("a"), nullptr);
    EXPECT_NE(outer.FindChild("a")->FindChild("b"), nullptr);
    // Only direct children are found.
    EXPECT_EQ(outer.FindChild("b"), nullptr);
    EXPECT_FLOAT_EQ(outer.GetSize().x, 10.0f);
    // The third number of a size is not taken: 30 was given and z is still 1.
    EXPECT_FLOAT_EQ(outer.GetSize().z, 1.0f);
    // "name" is applied too, and only stored.
    EXPECT_EQ(outer.FindChild("a")->GetProperty("name"), "a");
}

TEST_F(GUIWindowTest, OfTwoEqualNamesTheEarlierIsFound)
{
    // FindChild goes through the children in list order and returns the first match, so the second
    // twin can't be reached by name while the first exists.
    GUIWindow first("twin", m_root.get());
    GUIWindow second("twin", m_root.get());
    EXPECT_EQ(m_root->FindChild("twin"), &first);
    EXPECT_EQ(m_root->FindChild("Twin"), nullptr);
}

TEST_F(GUIWindowTest, FactoryReplacesATypeAndKnowsNoOtherLetterCase)
{
    GUIFactory* factory = GUIFactory::Instance();
    // An unknown type gives null and leaves the parent's list untouched.
    EXPECT_EQ(factory->Create("Window", "w", m_root.get()), nullptr);
    EXPECT_TRUE(m_root->GetChildren().empty());

    factory->RegisterType("window",
        [](const std::string& name, GUIWindow* parent) -> GUIWindow* { return new ProbeWindow(name, parent); });
    // The outer element configures m_root itself and creates nothing; only the inner one goes
    // through the factory, where it now becomes a probe and leaves a note.
    guitest::LoadInto(*m_root, R"(<window><window name="replaced" note="n"/></window>)");
    EXPECT_EQ(guitest::Notes(), (std::vector<std::string> { "replaced:n" }));
}

TEST_F(GUIWindowTest, AttributeOnClickStaysATextAndSetEventBindsOnlyExistingEvents)
{
    guitest::LoadInto(*m_root, R"(<window><probe name="button" on_click="OnPlay"/></window>)");
    auto* button = static_cast<ProbeWindow*>(m_root->FindChild("button"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetProperty("on_click"), "OnPlay");

    // Static because a lambda turned into a plain function pointer cannot capture; the count is
    // therefore reset before use.
    static int clicks = 0;
    static GUIWindow* clicked = nullptr;
    clicks = 0;
    button->Click(); // no handler yet
    EXPECT_EQ(clicks, 0);

    const GUIWindow::Handler handler = MakeDelegate(+[](GUIWindow* window) {
        ++clicks;
        clicked = window;
    });
    // A plain window and an event the probe does not have ignore the handler.
    m_root->SetEvent("on_click", handler);
    // An event name the window does not know is ignored without an error, so the click below still
    // reaches no handler.
    button->SetEvent("on_change", handler);
    button->Click();
    EXPECT_EQ(clicks, 0);
    button->SetEvent("on_click", handler);
    button->Click();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(clicked, button);
}

TEST_F(GUIWindowTest, MoveToFrontBothWays)
{
    GUIWindow a("a", m_root.get());
    GUIWindow b("b", m_root.get());
    GUIWindow c("c", m_root.get());
    // Update clears a window's changed flag. It is called on each window so that every step starts
    // with no flags set.
    const auto clearFlags = [&] {
        for (GUIWindow* window : { m_root.get(), &a, &b, &c })
            window->Update();
    };

    clearFlags();
    c.SetProperty("move_to_front", "true");
    // Front means the start of the list, which is also where input arrives first. Both the parent
    // and the moved window are flagged.
    EXPECT_EQ(ChildNames(*m_root), (std::vector<std::string> { "c", "a", "b" }));
    EXPECT_TRUE(m_root->AreChildrenChanged());
    EXPECT_TRUE(c.AreChildrenChanged());

    // Already first, already last: nothing moves and nothing is flagged.
    clearFlags();
    c.SetProperty("move_to_front", "true");
    b.SetProperty("move_to_front", "false");
    EXPECT_EQ(ChildNames(*m_root), (std::vector<std::string> { "c", "a", "b" }));
    EXPECT_FALSE(m_root->AreChildrenChanged());
    EXPECT_FALSE(c.AreChildrenChanged());

    // "false" is a move as well: it sends the window to the end of the list.
    c.SetProperty("move_to_front", "false");
    EXPECT_EQ(ChildNames(*m_root), (std::vector<std::string> { "a", "b", "c" }));
    EXPECT_TRUE(m_root->AreChildrenChanged());

    // Without a parent nothing happens.
    m_root->SetMoveToFront(true);
}

TEST_F(GUIWindowTest, AlignmentPlacesAChildInItsParent)
{
    struct Case {
        const char* letters;
        Vector3 offset;
    };
    // The parent is 400 x 300 and the child 100 x 50, with y counted from the bottom. Right is 400
    // - 100 = 300, centre is 150 across and 125 up, and top is 300 - 50 = 250. Missing or unknown
    // letters mean right and bottom.
    const Case cases[] = {
        { "rb", { 300, 0, 0 } },
        { "ct", { 150, 250, 0 } },
        { "c", { 150, 0, 0 } }, // centre, bottom
        { "lc", { 0, 125, 0 } },
        { "", { 300, 0, 0 } },
        { "xy", { 300, 0, 0 } },
    };
    // The sizes of both windows have to be set before the alignment, because the offset is
    // computed when the alignment is set.
    m_root->SetProperty("size", "400 300 1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.letters);
        GUIWindow child("child", m_root.get());
        child.SetProperty("size", "100 50 1");
        child.SetProperty("alignment", c.letters);
        EXPECT_FLOAT_EQ(child.GetAlignmentOffset().x, c.offset.x);
        EXPECT_FLOAT_EQ(child.GetAlignmentOffset().y, c.offset.y);
        EXPECT_FLOAT_EQ(child.GetAlignmentOffset().z, 0.0f);
    }

    // The offset is added to the placement; a later parent size moves nothing.
    GUIWindow child("child", m_root.get());
    child.SetProperty("size", "100 50 1");
    child.SetProperty("alignment", "ct");
    // Twelve numbers in rows of three, the last row being the translation. With the offset (150,
    // 250) it gives the world position (160, 270) checked below.
    child.SetProperty("matrix", "1 0 0 0 1 0 0 0 1 10 20 0");
    m_root->SetProperty("size", "800 600 1");
    m_root->UpdateTransform();
    EXPECT_FLOAT_EQ(child.GetAlignmentOffset().x, 150.0f);
    EXPECT_FLOAT_EQ(child.GetWorldMatrix()(3, 0), 160.0f);
    EXPECT_FLOAT_EQ(child.GetWorldMatrix()(3, 1), 270.0f);

    // A window without parent is never offset.
    m_root->SetProperty("alignment", "ct");
    EXPECT_FLOAT_EQ(m_root->GetAlignmentOffset().x, 0.0f);
    EXPECT_FLOAT_EQ(m_root->GetAlignmentOffset().y, 0.0f);
}

TEST_F(GUIWindowTest, FloatListsReadMissingNumbersAsZero)
{
    GUIWindow window("w", m_root.get());
    // Only eleven of the twelve numbers are given, so the last translation value reads as 0. The
    // fourth column is not part of the list, which is why (3, 3) stays 1.
    window.SetProperty("matrix", "2 0 0 0 3 0 0 0 1 5 6");
    EXPECT_FLOAT_EQ(window.GetLocalMatrix()(0, 0), 2.0f);
    EXPECT_FLOAT_EQ(window.GetLocalMatrix()(3, 0), 5.0f);
    EXPECT_FLOAT_EQ(window.GetLocalMatrix()(3, 1), 6.0f);
    EXPECT_FLOAT_EQ(window.GetLocalMatrix()(3, 2), 0.0f);
    EXPECT_FLOAT_EQ(window.GetLocalMatrix()(3, 3), 1.0f);
    window.SetProperty("size", "30");
    EXPECT_FLOAT_EQ(window.GetSize().x, 30.0f);
    EXPECT_FLOAT_EQ(window.GetSize().y, 0.0f);
    EXPECT_FLOAT_EQ(window.GetSize().z, 1.0f);
    window.SetProperty("color", "1 0.5");
    EXPECT_FLOAT_EQ(window.GetColor().g, 0.5f);
    EXPECT_FLOAT_EQ(window.GetColor().b, 0.0f);
    // A colour given without alpha is fully transparent, not opaque.
    EXPECT_FLOAT_EQ(window.GetColor().a, 0.0f);
}

TEST_F(GUIWindowTest, ChildrenAreNeverMoreOpaqueThanTheirParent)
{
    GUIWindow parent("parent", m_root.get());
    GUIWindow opaque("opaque", &parent);
    GUIWindow faint("faint", &parent);
    faint.SetProperty("color", "1 1 1 0.3");
    opaque.SetVisible(false); // reached all the same

    // Setting the parent's colour passes its alpha down as an upper limit: min(1, 0.5) = 0.5 for
    // one child and min(0.3, 0.5) = 0.3 for the other. The limit goes into the visual's colour,
    // while GetAlpha returns the window's own.
    parent.SetProperty("color", "1 1 1 0.5");
    EXPECT_FLOAT_EQ(opaque.GetVisual().GetColor().a, 0.5f);
    EXPECT_FLOAT_EQ(faint.GetVisual().GetColor().a, 0.3f);
    // Their own colours stay as they were.
    EXPECT_FLOAT_EQ(opaque.GetAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(faint.GetAlpha(), 0.3f);
}

TEST_F(GUIWindowTest, FadeCurveOverridesTheColourAndReachesTheChildren)
{
    GUIWindow fading("fading", m_root.get());
    GUIWindow child("child", &fading);
    fading.SetProperty("color", "1 0 0 1");
    // Without a model the curve is read at frame 0.
    fading.SetProperty("alpha", "0,40");
    // Each "frame,percent" value adds a point to the curve and does not replace the one before, so
    // frame 0 still gives 40 percent.
    fading.SetProperty("alpha", "10,100");
    m_root->Update();
    const Color shown = fading.GetVisual().GetColor();
    // The curve shows the window in white with its own alpha, so the red set above is gone. Unlike
    // a limit from a parent, the curve also changes what GetAlpha returns.
    EXPECT_FLOAT_EQ(shown.r, 1.0f);
    EXPECT_FLOAT_EQ(shown.g, 1.0f);
    EXPECT_FLOAT_EQ(shown.a, 0.4f);
    EXPECT_FLOAT_EQ(fading.GetAlpha(), 0.4f);
    EXPECT_FLOAT_EQ(child.GetVisual().GetColor().a, 0.4f);
}

TEST_F(GUIWindowTest, AChildThatDeletesASiblingEndsThatFramesLoops)
{
    auto* killer = new ProbeWindow("killer", m_root.get());
    auto* victim = new ProbeWindow("victim", m_root.get());
    auto* after = new ProbeWindow("after", m_root.get());
    // The exchange leaves null behind, so when the hook runs again in the second Update it deletes
    // nothing and the loop reaches "after".
    killer->m_on_update = [&] { delete std::exchange(victim, nullptr); };
    m_root->Update();
    EXPECT_EQ(victim, nullptr);
    EXPECT_EQ(after->m_updates, 0);
    m_root->Update();
    EXPECT_EQ(after->m_updates, 1);

    auto* second = new ProbeWindow("second", m_root.get());
    killer->m_on_update = nullptr;
    // This time the deleted window stands behind "after" in the list, and "after" is still
    // skipped: it is the change to the list that ends the loop, wherever it happens.
    killer->m_on_input = [&] { delete std::exchange(second, nullptr); };
    EXPECT_FALSE(m_root->HandleInput());
    EXPECT_EQ(after->m_inputs, 0);
    killer->m_on_input = nullptr;
    EXPECT_FALSE(m_root->HandleInput());
    EXPECT_EQ(after->m_inputs, 1);
}

TEST_F(GUIWindowTest, InputGoesInListOrderUntilConsumedAndSkipsHiddenAndDisabled)
{
    auto* hidden = new ProbeWindow("hidden", m_root.get());
    auto* disabled = new ProbeWindow("disabled", m_root.get());
    auto* taker = new ProbeWindow("taker", m_root.get());
    auto* last = new ProbeWindow("last", m_root.get());
    hidden->SetProperty("visible", "false");
    disabled->SetProperty("enable", "0");
    taker->m_consumes = true;
    // The result tells that some window consumed the input; "last" is never asked.
    EXPECT_TRUE(m_root->HandleInput());
    EXPECT_EQ(hidden->m_inputs, 0);
    EXPECT_EQ(disabled->m_inputs, 0);
    EXPECT_EQ(taker->m_inputs, 1);
    EXPECT_EQ(last->m_inputs, 0);
    m_root->Update();
    // A hidden window gets neither input nor updates, while a disabled one loses only its input.
    EXPECT_EQ(hidden->m_updates, 0);
    EXPECT_EQ(disabled->m_updates, 1);
}

TEST_F(GUIWindowTest, CaptureChainRunsToTheRootAndYieldsWhileTheChildCannotTakeInput)
{
    GUIWindow screen("screen", m_root.get());
    auto* other = new ProbeWindow("other", m_root.get());
    GUIWindow panel("panel", &screen);
    auto* modal = new ProbeWindow("modal", &panel);
    auto* sibling = new ProbeWindow("sibling", &panel);

    // Setting a capture on one window also makes each ancestor capture the child that leads to it,
    // so "other", outside that path, gets no input.
    panel.SetCapture(modal);
    EXPECT_EQ(m_root->GetCapturedChild(), &screen);
    EXPECT_EQ(screen.GetCapturedChild(), &panel);
    EXPECT_EQ(panel.GetCapturedChild(), modal);
    m_root->HandleInput();
    EXPECT_EQ(modal->m_inputs, 1);
    EXPECT_EQ(sibling->m_inputs, 0);
    EXPECT_EQ(other->m_inputs, 0);

    for (const char* property : { "visible", "enable" }) {
        SCOPED_TRACE(property);
        modal->SetProperty(property, "false");
        // The count grows across both rounds, so the increase is checked and not the total.
        const int before = sibling->m_inputs;
        // Only the panel falls back to its other children. The root still sends input to "screen"
        // alone, which is why "other" has received nothing before the capture is released.
        m_root->HandleInput();
        EXPECT_EQ(sibling->m_inputs, before + 1);
        modal->SetProperty(property, "true");
    }

    // Deleting the captured child releases the whole chain.
    delete modal;
    EXPECT_EQ(panel.GetCapturedChild(), nullptr);
    EXPECT_EQ(screen.GetCapturedChild(), nullptr);
    EXPECT_EQ(m_root->GetCapturedChild(), nullptr);
    m_root->HandleInput();
    EXPECT_EQ(other->m_inputs, 1);

    // Releasing from the middle clears upwards only.
    panel.SetCapture(sibling);
    // Clears the capture of "screen" and of the root above it, but the panel below keeps its own.
    screen.SetCapture(nullptr);
    EXPECT_EQ(panel.GetCapturedChild(), sibling);
    EXPECT_EQ(screen.GetCapturedChild(), nullptr);
    EXPECT_EQ(m_root->GetCapturedChild(), nullptr);
}

TEST_F(GUIWindowTest, DeleteWindowsDeletesEachAndEmptiesTheList)
{
    // A null entry is allowed and skipped. The vector is emptied by the call, so no pointers to
    // deleted windows remain in it.
    std::vector<GUIWindow*> windows { new GUIWindow("one", m_root.get()), nullptr, new GUIWindow("two", m_root.get()) };
    GUIWindow keep("keep", m_root.get());
    DeleteWindows(windows);
    EXPECT_TRUE(windows.empty());
    EXPECT_EQ(ChildNames(*m_root), (std::vector<std::string> { "keep" }));
}

} // namespace
