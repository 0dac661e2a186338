#pragma once

#include <string>

// A named setting, read and written as text. The kinds are a plain text store, a pair of
// getter and setter delegates, and a variable of the owner's.
class PropertyValue
{
public:
    virtual ~PropertyValue() = default;
    virtual void Set(const std::string& text) = 0;
    virtual void Get(std::string& text) = 0;
};

// The text forms every kind shares: integers as atoi reads and "%i" writes them, floats as
// atof reads and "%f" writes them (always with a decimal point), booleans true exactly for "1"
// and "true" and written "true" or "false". Unparsable numbers read as 0.
void PropertyFromText(const std::string& text, std::string& value);
void PropertyFromText(const std::string& text, int& value);
void PropertyFromText(const std::string& text, bool& value);
void PropertyFromText(const std::string& text, float& value);

void PropertyToText(const std::string& value, std::string& text);
void PropertyToText(int value, std::string& text);
void PropertyToText(bool value, std::string& text);
void PropertyToText(float value, std::string& text);
