#pragma once

#include "engine/core/PropertyValue.h"

// Keeps a text that was set before anyone bound the name, to hand it over at the binding.
class PropertyValueStore final : public PropertyValue
{
public:
    void Set(const std::string& text) override { m_text = text; }
    void Get(std::string& text) override { text = m_text; }

private:
    std::string m_text;
};
