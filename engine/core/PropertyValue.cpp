/*
 * Converts property values to and from text, with the overload chosen by the value's type.
 */
#include "engine/core/PropertyValue.h"

#include "engine/core/StringUtils.h"

void PropertyFromText(const std::string& text, std::string& value)
{
    value = text;
}

void PropertyFromText(const std::string& text, int& value)
{
    value = StringToInt(text);
}

void PropertyFromText(const std::string& text, bool& value)
{
    value = StringToBool(text);
}

void PropertyFromText(const std::string& text, float& value)
{
    value = static_cast<float>(StringToDouble(text));
}

void PropertyToText(const std::string& value, std::string& text)
{
    text = value;
}

void PropertyToText(int value, std::string& text)
{
    IntToString(value, text);
}

void PropertyToText(bool value, std::string& text)
{
    // A flag set as "1" therefore reads back as "true".
    text = value ? "true" : "false";
}

void PropertyToText(float value, std::string& text)
{
    // Six decimals are kept, so 0.0000001 becomes "0.000000" and parses back as 0.
    FloatToString(value, text);
}
