/*
 * Maps type names to functions that construct windows. The constructor registers the built-in
 * types through one template, and Create looks up the name and calls the stored function, so a new
 * type needs only a registration.
 */
#include "engine/gui/GUIFactory.h"

#include "engine/gui/GUIButton.h"
#include "engine/gui/GUICheckBox.h"
#include "engine/gui/GUIEditBox.h"
#include "engine/gui/GUIMenuItem.h"
#include "engine/gui/GUIRadioButton.h"
#include "engine/gui/GUIScroll.h"
#include "engine/gui/GUISlider.h"
#include "engine/gui/GUIStatic.h"
#include "engine/gui/GUIText.h"
#include "engine/gui/GUIWindow.h"

namespace {

// Gives each class a plain function of the Creator signature, since a constructor's address cannot
// be taken. T needs a constructor taking a name and a parent.
template <class T>
GUIWindow* Make(const std::string& name, GUIWindow* parent)
{
    return new T(name, parent);
}

} // namespace

GUIFactory::GUIFactory()
{
    RegisterType("window", &Make<GUIWindow>);
    RegisterType("button", &Make<GUIButton>);
    RegisterType("radiobutton", &Make<GUIRadioButton>);
    RegisterType("checkbox", &Make<GUICheckBox>);
    RegisterType("editbox", &Make<GUIEditBox>);
    RegisterType("scroll", &Make<GUIScroll>);
    RegisterType("slider", &Make<GUISlider>);
    RegisterType("static", &Make<GUIStatic>);
    RegisterType("menuitem", &Make<GUIMenuItem>);
    RegisterType("text", &Make<GUIText>);
}

void GUIFactory::RegisterType(const std::string& type, Creator creator)
{
    m_creators[type] = creator;
}

// A type registered with a null creator gives null, just like an unknown one.
GUIWindow* GUIFactory::Create(const std::string& type, const std::string& name, GUIWindow* parent) const
{
    const auto found = m_creators.find(type);
    return found != m_creators.end() && found->second != nullptr ? found->second(name, parent) : nullptr;
}
