// String helpers: number formatting and parsing in the C locale, ASCII case, and the UTF-8 and
// UTF-16 conversions between names and the text shown to the player.
//
// The localization manager switches the process's C locale to the player's language, which
// would turn the decimal point of "%f" into a comma and break every saved setting and property.
// Formatting therefore runs under a thread-local "C" locale, and parsing uses std::from_chars,
// which ignores the locale altogether.
#include "engine/core/StringUtils.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

namespace {

// Makes the calling thread format in the "C" locale for the lifetime of the scope.
class CLocaleScope final
{
public:
    CLocaleScope()
    {
        static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
        if (cLocale != static_cast<locale_t>(nullptr)) {
            m_previous = uselocale(cLocale);
        }
    }
    ~CLocaleScope()
    {
        if (m_previous != static_cast<locale_t>(nullptr)) {
            uselocale(m_previous);
        }
    }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t m_previous { static_cast<locale_t>(nullptr) };
};

int FormatBounded(char* buffer, std::size_t size, const char* format, va_list arguments)
{
    CLocaleScope cLocale;
    const int wanted = std::vsnprintf(buffer, size, format, arguments);
    if (wanted < 0) {
        buffer[0] = '\0';
        return 0;
    }
    return wanted < static_cast<int>(size) ? wanted : static_cast<int>(size) - 1;
}

bool IsCSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// from_chars reports a number that does not fit a double without giving a value; strtod gives
// infinity for an overflow and zero for an underflow, told apart by the exponent's sign (or,
// without an exponent, by whether the integer part is all zeros).
double OutOfRangeValue(const char* begin, const char* end, bool negative, bool hex)
{
    const char exponentMark = hex ? 'p' : 'e';
    bool underflow = true;
    const char* cursor = begin;
    for (; cursor != end && *cursor != '.' && (*cursor | 0x20) != exponentMark; ++cursor) {
        if (*cursor != '0') {
            underflow = false;
        }
    }
    for (; cursor != end; ++cursor) {
        if ((*cursor | 0x20) == exponentMark) {
            underflow = cursor + 1 != end && cursor[1] == '-';
            break;
        }
    }
    const double magnitude = underflow ? 0.0 : HUGE_VAL;
    return negative ? -magnitude : magnitude;
}

void AppendUtf8(std::string& out, char32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

void AppendUtf16(WString& out, char32_t code)
{
    if (code < 0x10000) {
        out += static_cast<char16_t>(code);
    } else {
        code -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (code >> 10));
        out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
    }
}

constexpr char32_t kReplacement = 0xFFFD;

} // namespace

int FormatString256(char* buffer, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const int length = FormatBounded(buffer, 256, format, arguments);
    va_end(arguments);
    return length;
}

int FormatString200(char* buffer, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const int length = FormatBounded(buffer, 200, format, arguments);
    va_end(arguments);
    return length;
}

int FormatString64(char* buffer, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const int length = FormatBounded(buffer, 64, format, arguments);
    va_end(arguments);
    return length;
}

void IntToString(const int& value, std::string& out)
{
    char buffer[256];
    FormatString256(buffer, "%i", value);
    out = buffer;
}

void FloatToString(const float& value, std::string& out)
{
    char buffer[256];
    FormatString256(buffer, "%f", static_cast<double>(value));
    out = buffer;
}

void UShortToString(const unsigned short& value, std::string& out)
{
    char buffer[256];
    FormatString256(buffer, "%u", static_cast<unsigned int>(value));
    out = buffer;
}

void UIntToString(const unsigned int& value, std::string& out)
{
    char buffer[256];
    FormatString256(buffer, "%u", value);
    out = buffer;
}

template <>
std::string ToString<int>(const int& value)
{
    std::string out;
    IntToString(value, out);
    return out;
}

template <>
std::string ToString<float>(const float& value)
{
    std::string out;
    FloatToString(value, out);
    return out;
}

template <>
std::string ToString<unsigned short>(const unsigned short& value)
{
    std::string out;
    UShortToString(value, out);
    return out;
}

template <>
std::string ToString<unsigned int>(const unsigned int& value)
{
    std::string out;
    UIntToString(value, out);
    return out;
}

template <>
WString ToWString<int>(const int& value)
{
    WString out;
    Utf8ToWide(ToString(value), out);
    return out;
}

int StringToInt(const char* text)
{
    while (IsCSpace(*text)) {
        ++text;
    }
    const bool negative = *text == '-';
    if (*text == '+' || *text == '-') {
        ++text;
    }
    long long value = 0;
    for (; IsDigit(*text); ++text) {
        value = value * 10 + (*text - '0');
        if (value > static_cast<long long>(INT_MAX) + 1) {
            value = static_cast<long long>(INT_MAX) + 1;
        }
    }
    if (negative) {
        value = -value;
    }
    if (value > INT_MAX) {
        return INT_MAX;
    }
    return static_cast<int>(value);
}

int StringToInt(const std::string& text)
{
    return StringToInt(text.c_str());
}

double StringToDouble(const char* text)
{
    while (IsCSpace(*text)) {
        ++text;
    }
    const bool negative = *text == '-';
    if (*text == '+' || *text == '-') {
        ++text;
    }
    // from_chars takes neither a sign of its own here nor the "0x" of a hexadecimal number.
    if (*text == '+' || *text == '-') {
        return 0.0;
    }
    bool hex = false;
    if (text[0] == '0' && (text[1] | 0x20) == 'x') {
        hex = true;
        text += 2;
    }
    const char* end = text;
    while (*end != '\0') {
        ++end;
    }
    double value = 0.0;
    const auto format = hex ? std::chars_format::hex : std::chars_format::general;
    const auto [stop, error] = std::from_chars(text, end, value, format);
    if (error == std::errc::result_out_of_range) {
        return OutOfRangeValue(text, stop, negative, hex);
    }
    if (error != std::errc()) {
        // "0x" without hexadecimal digits is read by atof as the number 0 followed by an 'x'.
        return negative ? -0.0 : 0.0;
    }
    return negative ? -value : value;
}

double StringToDouble(const std::string& text)
{
    return StringToDouble(text.c_str());
}

int StringToFloats(const std::string& text, float* out, int count)
{
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    const char* at = text.c_str();
    int read = 0;
    while (read < count) {
        char* end = nullptr;
        const float value = strtof_l(at, &end, cLocale);
        if (end == at)
            break;
        out[read++] = value;
        at = end;
    }
    return read;
}

bool StringToBool(const std::string& text)
{
    return text == "1" || text == "true";
}

std::string ToLower(const std::string& text)
{
    std::string lowered(text);
    ToLowerInPlace(lowered);
    return lowered;
}

void ToLowerInPlace(std::string& text)
{
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
}

void WideToUtf8(const WString& in, std::string& out)
{
    std::string result;
    result.reserve(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        const char32_t unit = in[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < in.size() && in[i + 1] >= 0xDC00 && in[i + 1] <= 0xDFFF) {
            AppendUtf8(result, 0x10000 + ((unit - 0xD800) << 10) + (in[i + 1] - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            AppendUtf8(result, kReplacement);
        } else {
            AppendUtf8(result, unit);
        }
    }
    out = std::move(result);
}

std::string ToUtf8(const WString& in)
{
    std::string out;
    WideToUtf8(in, out);
    return out;
}

void Utf8ToWide(const std::string& in, WString& out)
{
    // A line break never forms a new backslash-n pair, so one pass replaces them all.
    std::string text;
    text.reserve(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (in[i] == '\\' && i + 1 < in.size() && in[i + 1] == 'n') {
            text += '\n';
            ++i;
        } else {
            text += in[i];
        }
    }

    WString result;
    result.reserve(text.size());
    const std::size_t size = text.size();
    std::size_t i = 0;
    while (i < size) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead == 0) {
            break;
        }
        if (lead < 0x80) {
            result += static_cast<char16_t>(lead);
            ++i;
            continue;
        }
        int trailing = 0;
        char32_t code = 0;
        // The bounds of the first trailing byte shut out overlong forms, surrogates and
        // code points above U+10FFFF.
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            trailing = 1;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            trailing = 2;
            code = lead & 0x0F;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            trailing = 3;
            code = lead & 0x07;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            result += static_cast<char16_t>(kReplacement);
            ++i;
            continue;
        }
        std::size_t next = i + 1;
        int read = 0;
        for (; read < trailing && next < size; ++read, ++next) {
            const auto byte = static_cast<unsigned char>(text[next]);
            if (byte < low || byte > high) {
                break;
            }
            code = (code << 6) | (byte & 0x3F);
            low = 0x80;
            high = 0xBF;
        }
        // A broken sequence is replaced once, and the byte that broke it is read afresh.
        i = next;
        AppendUtf16(result, read == trailing ? code : kReplacement);
    }
    out = std::move(result);
}

WString ToWide(const std::string& in)
{
    WString out;
    Utf8ToWide(in, out);
    return out;
}
