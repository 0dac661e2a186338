/*
 * Keeps a property's text intact while the object behind it is replaced.
 */
#include "engine/core/PropertyEntry.h"

#include "engine/core/PropertyValueStore.h"

void PropertyEntry::SetText(const std::string& text)
{
    if (!m_value) {
        m_value.Reset(new PropertyValueStore());
    }
    m_value->Set(text);
}

const std::string& PropertyEntry::GetText()
{
    if (m_value) {
        m_value->Get(m_text);
    }
    return m_text;
}

void PropertyEntry::Bind(const cSharedPtr<PropertyValue>& value)
{
    if (!m_value) {
        m_value = value;
        return;
    }
    // Read before m_value changes, since GetText would afterwards ask the new object.
    const std::string current = GetText();
    m_value = value;
    SetText(current);
}
