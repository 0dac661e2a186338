#pragma once

#include <string>

// Names, keys, file names and GUI property strings are narrow UTF-8; text shown to the player is
// UTF-16. Numbers reach text only through these helpers, and always in the C locale, whatever
// locale the process runs in.
using WString = std::u16string;

// printf-style formatting into a caller's buffer of 256, 200 or 64 characters. Output that does
// not fit is cut short and still terminated. Returns the number of characters stored.
int FormatString256(char* buffer, const char* format, ...) __attribute__((format(printf, 2, 3)));
int FormatString200(char* buffer, const char* format, ...) __attribute__((format(printf, 2, 3)));
int FormatString64(char* buffer, const char* format, ...) __attribute__((format(printf, 2, 3)));

// "%i", "%f" (six decimals) and "%u".
void IntToString(const int& value, std::string& out);
void FloatToString(const float& value, std::string& out);
void UShortToString(const unsigned short& value, std::string& out);
void UIntToString(const unsigned int& value, std::string& out);

template <class T>
std::string ToString(const T& value);
template <>
std::string ToString<int>(const int& value);
template <>
std::string ToString<float>(const float& value);
template <>
std::string ToString<unsigned short>(const unsigned short& value);
template <>
std::string ToString<unsigned int>(const unsigned int& value);

template <class T>
WString ToWString(const T& value);
template <>
WString ToWString<int>(const int& value);

// Text to numbers as atoi and atof read them: leading white space, then the longest number
// prefix; 0 when there is none. Integers beyond the range of int saturate.
int StringToInt(const char* text);
int StringToInt(const std::string& text);
double StringToDouble(const char* text);
double StringToDouble(const std::string& text);
// True exactly for "1" and "true".
bool StringToBool(const std::string& text);
// Up to `count` numbers separated by white space, read as scanf's "%f %f ..." reads them: the
// first text that is no number ends the list. Returns how many were read; the others keep
// their values.
int StringToFloats(const std::string& text, float* out, int count);

// ASCII letters only: names are UTF-8, and lowering their other bytes would break them.
std::string ToLower(const std::string& text);
void ToLowerInPlace(std::string& text);

// UTF-16 to UTF-8. A surrogate pair becomes one four-byte sequence; a lone surrogate, which
// has no UTF-8 form, becomes U+FFFD.
void WideToUtf8(const WString& in, std::string& out);
std::string ToUtf8(const WString& in);

// UTF-8 to UTF-16. Each backslash followed by the letter n becomes a line break first, so that
// XML texts and string tables can write one; decoding stops at a zero byte. Characters beyond
// the BMP become surrogate pairs; a malformed sequence becomes U+FFFD.
void Utf8ToWide(const std::string& in, WString& out);
WString ToWide(const std::string& in);
