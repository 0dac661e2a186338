/*
 * Loads a form from markup and checks the description tree it yields, the windows built from that
 * tree and the bytes it saves. RecorderWindow is registered with the factory as "recorder" and
 * writes its settings to the shared guitest::Notes() list, so the order in which CreateWindows
 * works can be compared as a list of strings. Each test starts with the form loaded and that list
 * empty. The last two tests feed saved bytes back through FromBytes, whole and then cut short.
 */
#include "engine/gui/GUIFormResource.h"

#include "engine/gui/GUIFactory.h"
#include "engine/gui/GUISystem.h"
#include "engine/gui/GUIWindow.h"
#include "engine/gui/GUIWindowManager.h"
#include "engine/render/RenderObject.h"
#include "tests/engine/gui/FontFixture.h"
#include "tests/engine/gui/GuiTestSupport.h"
#include "tools/ModelSynth.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The attributes of "first" stand in another order than by name, visible before matrix before
// alignment, so a build that followed the markup would leave different notes.
const char* const kForm = R"(<?xml version="1.0" encoding="utf-8"?>
<resources>
  <resource name="gui\windows\main_menu" type="form">
    <models><model name="button"/></models>
    <objects><object model="button" alpha="0,100"/></objects>
    <form>
      <recorder name="first" visible="false" matrix="1 0 0 0 1 0 0 0 1 5 6 0" alignment="cc" model="button"
        text_id="EXIT_TITLE" helper="title"/>
      <window name="box">
        <recorder name="inner" note="x"/>
        <unknown name="skipped"><recorder name="lost" note="lost"/></unknown>
        <window/>
      </window>
    </form>
    <form><recorder name="second" note="y"/></form>
  </resource>
</resources>
)";

// A window type that notes "<name>:<property>" when "alignment", "matrix", "visible" or "note"
// is set, with how many siblings it had then.
class RecorderWindow final : public GUIWindow
{
public:
    RecorderWindow(const std::string& name, GUIWindow* parent)
        : GUIWindow(name, parent)
    {
        using NoGetter = cSharedPtr<cDelegate<std::string&>>;
        // The getters are left empty because the tests look at the notes and do not read these
        // four properties back.
        GetProperties().BindFunctions<std::string>(
            "alignment", NoGetter(), MakeDelegate(this, &RecorderWindow::OnAlignment));
        GetProperties().BindFunctions<std::string>("matrix", NoGetter(), MakeDelegate(this, &RecorderWindow::OnMatrix));
        GetProperties().BindFunctions<std::string>(
            "visible", NoGetter(), MakeDelegate(this, &RecorderWindow::OnVisible));
        GetProperties().BindFunctions<std::string>("note", NoGetter(), MakeDelegate(this, &RecorderWindow::OnNote));
    }

private:
    void Note(const std::string& value, const char* property)
    {
        // Without this return the constructor's bindings would put entries into the list before
        // the form has set anything.
        if (value.empty()) {
            return;
        }
        // The number is the size of the parent's whole child list, the window itself included:
        // "inner" has one sibling and notes 2.
        guitest::Notes().push_back(
            GetName() + ":" + property + "/" + std::to_string(GetParent()->GetChildren().size()));
    }
    // Binding hands the empty value over at once: that is no setting.
    void OnAlignment(const std::string& value) { Note(value, "alignment"); }
    void OnMatrix(const std::string& value) { Note(value, "matrix"); }
    void OnVisible(const std::string& value) { Note(value, "visible"); }
    void OnNote(const std::string& value) { Note(value, "note"); }
};

GUIWindow* CreateRecorder(const std::string& name, GUIWindow* parent)
{
    return new RecorderWindow(name, parent);
}

class GUIFormResourceTest : public FontFixture
{
protected:
    void SetUp() override
    {
        FontFixture::SetUp();
        // The model's folder has to match the resource name, since the form looks for "button" as
        // gui\windows\main_menu\button.
        AddFile("forms/forms.resource", kForm);
        AddFile("gui/windows/main_menu/button.mlf", modelgen::WriteModel(modelgen::QuadModel()));
        OpenResources();
        InitGui();
        // This must come before a test calls CreateWindows: a type the factory does not know is
        // skipped with its whole subtree, and no notes would be written.
        GUIFactory::Instance()->RegisterType("recorder", &CreateRecorder);
        // The list is reached through a free function and not held by the fixture, so it is
        // emptied here to keep out entries of an earlier test.
        guitest::Notes().clear();
        m_form.Load("gui\\windows\\main_menu");
        ASSERT_FALSE(m_form.IsEmpty());
    }

    // Undoes SetUp in reverse: the windows go first, then the form they were built from, then the
    // resources below both.
    void TearDown() override
    {
        guitest::TearDownGui();
        m_form.Reset();
        FontFixture::TearDown();
    }

    static GUIWindow* User() { return GUIWindowManager::Instance()->GetWindow("user"); }

    // Gives a form that is not loaded yet; the caller calls Load. The source receives a pointer to
    // the stream, so declare the stream before the form, as both callers do, and it will be
    // destroyed after it.
    static std::unique_ptr<GUIFormResource> FromBytes(const std::string& name, cMemoryStream& bytes)
    {
        return std::make_unique<GUIFormResource>(
            name, cResourceDataSource::FromPackEntry(&bytes, 0, bytes.GetSize(), ""));
    }

    cResourcePtr<GUIFormResource> m_form;
};

TEST_F(GUIFormResourceTest, TheMarkupGivesTheWindowDescription)
{
    const GUIFormElement& root = m_form->GetRoot();
    EXPECT_TRUE(root.m_name.empty());
    EXPECT_TRUE(root.m_type.empty());
    EXPECT_TRUE(root.m_properties.empty());
    // Two "form" children append to one root.
    ASSERT_EQ(root.m_children.size(), 3u);
    const GUIFormElement& first = root.m_children[0];
    EXPECT_EQ(first.m_type, "recorder");
    EXPECT_EQ(first.m_name, "first");
    // The name attribute moves to m_name and is not kept among the properties.
    EXPECT_EQ(first.m_properties.count("name"), 0u);
    // Model and helper names are completed with the resource's own name, while text_id stays as
    // written.
    EXPECT_EQ(first.m_properties.at("model"), "gui\\windows\\main_menu\\button");
    EXPECT_EQ(first.m_properties.at("helper"), "gui\\windows\\main_menu\\title");
    EXPECT_EQ(first.m_properties.at("text_id"), "EXIT_TITLE");
    // The unknown type still counts here, next to "inner" and the nameless window. It is dropped
    // only when windows are built.
    EXPECT_EQ(root.m_children[1].m_children.size(), 3u);
    EXPECT_EQ(root.m_children[1].m_children[2].m_name, "");
    EXPECT_EQ(root.m_children[2].m_name, "second");
    // The scene part is the form's too, and a form is found among scenes.
    EXPECT_EQ(m_form->GetPrototypes().size(), 1u);
    EXPECT_NE(GUISystem::Instance()->FindModel("gui\\windows\\main_menu\\button"), nullptr);
    cResourcePtr<SceneResource> scene("gui\\windows\\main_menu");
    EXPECT_EQ(scene.Get(), m_form.Get());
}

TEST_F(GUIFormResourceTest, WindowsGetTheirPropertiesInNameOrderOnceTheirSiblingsExist)
{
    m_form->CreateWindows(User());
    // Descendants first (inner with its one sibling, the unknown type and its subtree skipped);
    // then each window's properties by name, with all three siblings there.
    const std::vector<std::string> expected
        = { "inner:note/2", "first:alignment/3", "first:matrix/3", "first:visible/3", "second:note/3" };
    // In name order "first" has alignment, helper, matrix, model, text_id and visible; only three
    // of these are bound to the recorder, which gives its three notes. A built "lost" would have
    // added a note of its own.
    EXPECT_EQ(guitest::Notes(), expected);
    GUIWindow* box = User()->FindChild("box");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->FindChild("skipped"), nullptr);
    EXPECT_NE(box->FindChild(""), nullptr);
    GUIWindow* first = User()->FindChild("first");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetProperty("text_id"), "EXIT_TITLE");
    EXPECT_EQ(first->GetVisual().GetModel(), GUISystem::Instance()->FindModel("gui\\windows\\main_menu\\button"));
}

TEST_F(GUIFormResourceTest, TwoBuildsGiveIndependentTrees)
{
    auto* one = new GUIWindow("one", User());
    auto* two = new GUIWindow("two", User());
    m_form->CreateWindows(one);
    m_form->CreateWindows(two);
    GUIWindow* first = one->FindChild("first");
    GUIWindow* other = two->FindChild("first");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_NE(first, other);
    first->SetProperty("text_id", "changed");
    EXPECT_EQ(other->GetProperty("text_id"), "EXIT_TITLE");
    // Deleting one tree must leave the other with its three top windows and their descendants.
    delete one;
    ASSERT_EQ(two->GetChildren().size(), 3u);
    EXPECT_NE(two->FindChild("box")->FindChild("inner"), nullptr);
}

TEST_F(GUIFormResourceTest, SavedAndReadBackTheFormBuildsTheSameTree)
{
    cMemoryStream bytes;
    m_form->Save(bytes);
    m_form->CreateWindows(User());
    // This has to be a copy, because the shared list is cleared before the second build.
    const std::vector<std::string> described = guitest::Notes();
    m_form.Reset();

    std::unique_ptr<GUIFormResource> again = FromBytes("gui\\windows\\main_menu", bytes);
    ASSERT_TRUE(again->Load());
    // Asks for the form by name again, which gives the markup's version to compare with the one
    // read from bytes.
    const cResourcePtr<GUIFormResource> original("gui\\windows\\main_menu");
    EXPECT_EQ(again->GetRoot(), original->GetRoot());
    EXPECT_EQ(again->GetObjectEntries(), original->GetObjectEntries());
    ASSERT_EQ(again->GetModels().size(), 1u);
    EXPECT_EQ(again->GetModels()[0].m_name, "button");
    guitest::Notes().clear();
    auto* copy = new GUIWindow("copy", User());
    again->CreateWindows(copy);
    // The notes contain child counts, so they match only because "copy" starts without children,
    // as the user window did.
    EXPECT_EQ(guitest::Notes(), described);
    delete copy;
    again->Unload();
    // The description outlives the unload.
    EXPECT_EQ(again->GetRoot(), original->GetRoot());
}

TEST_F(GUIFormResourceTest, ADamagedDescriptionIsDroppedWholeAndTheSceneStays)
{
    cMemoryStream scenePart;
    // The qualified call skips the form's own Save and writes the scene part alone. Its size marks
    // where the window description begins in the full data.
    m_form->SceneResource::Save(scenePart);
    cMemoryStream whole;
    m_form->Save(whole);
    const std::string saved(reinterpret_cast<const char*>(whole.GetData()), whole.GetSize());
    // Tries every proper prefix, from one byte to one byte short of the whole.
    for (std::size_t length = 1; length < saved.size(); ++length) {
        cMemoryStream cut;
        cut.Write(saved.data(), static_cast<std::uint32_t>(length));
        std::unique_ptr<GUIFormResource> form = FromBytes("cut", cut);
        bool loaded = true;
        const std::string log = CaptureLog([&] { loaded = form->Load(); });
        if (length == scenePart.GetSize()) {
            // A scene with nothing behind it is a form without windows.
            EXPECT_TRUE(loaded);
            EXPECT_TRUE(form->GetRoot().m_children.empty());
            form->Unload();
            continue;
        }
        EXPECT_FALSE(loaded) << length;
        EXPECT_TRUE(form->GetRoot().m_children.empty()) << length;
        // A cut inside the scene part leaves no prototypes. A cut behind it loses the windows but
        // keeps the scene's single prototype, although Load fails.
        EXPECT_EQ(form->GetPrototypes().size(), length >= scenePart.GetSize() ? 1u : 0u) << length;
        // The damage must be logged exactly once for each failed load.
        EXPECT_EQ(CountOf(log, "Incorrect \"cut\" file format"), 1u) << length << log;
        form->Unload();
    }
}

} // namespace
