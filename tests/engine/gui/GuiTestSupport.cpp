/*
 * Feeds layout text to GUI windows and records what reaches them. LoadInto() parses a string and
 * hands its root to a window; once RegisterProbe() has run, the factory can build probes for such
 * a layout. Probes count calls and write their notes to one list shared by the process.
 */
#include "tests/engine/gui/GuiTestSupport.h"

#include "engine/core/XmlDocument.h"
#include "engine/gui/GUIFactory.h"
#include "engine/gui/GUISystem.h"
#include "engine/gui/GUIWindowManager.h"
#include "tests/support/StreamBytes.h"

#include <gtest/gtest.h>

namespace guitest {

void LoadInto(GUIWindow& window, const std::string& xml)
{
    cMemoryStream stream = StreamOf(xml);
    XmlDocument document(stream);
    // A failed ASSERT leaves just this function, so the calling test runs on with an unloaded
    // window.
    ASSERT_FALSE(document.GetRoot().name.empty()) << "the layout does not parse: " << xml;
    window.Load(document.GetRoot());
}

void TearDownGui()
{
    if (GUISystem::Exists())
        delete GUISystem::Instance();
    if (GUIWindowManager::Exists())
        delete GUIWindowManager::Instance();
    if (GUIFactory::Exists())
        delete GUIFactory::Instance();
}

ProbeWindow::ProbeWindow(const std::string& name, GUIWindow* parent)
    : GUIWindow(name, parent)
{
    m_events["on_click"] = Handler();
    GetProperties().BindFunctions<std::string>(
        "note", cSharedPtr<cDelegate<std::string&>>(), MakeDelegate(this, &ProbeWindow::OnNote));
}

bool ProbeWindow::Update()
{
    ++m_updates;
    if (m_on_update)
        m_on_update();
    return GUIWindow::Update();
}

bool ProbeWindow::HandleInput()
{
    ++m_inputs;
    if (m_on_input)
        m_on_input();
    // With m_consumes set, the base class's HandleInput() is not reached at all.
    return m_consumes || GUIWindow::HandleInput();
}

void ProbeWindow::Click()
{
    if (const Handler& handler = m_events["on_click"])
        handler->Invoke(this);
}

void ProbeWindow::OnNote(const std::string& note)
{
    Notes().push_back(GetName() + ":" + note);
}

void RegisterProbe()
{
    GUIFactory::Instance()->RegisterType("probe",
        [](const std::string& name, GUIWindow* parent) -> GUIWindow* { return new ProbeWindow(name, parent); });
}

std::vector<std::string>& Notes()
{
    // Notes outlive a test; one that compares the whole list has to start from a cleared one.
    static std::vector<std::string> notes;
    return notes;
}

} // namespace guitest
