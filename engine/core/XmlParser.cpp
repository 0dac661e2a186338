#include "engine/core/XmlParser.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace {

bool IsSpace(std::uint8_t c)
{
    return c == 0 || c == '\t' || c == '\n' || c == '\r' || c == ' ';
}

// Line breaks are no delimiters: one right after a name becomes part of the name.
bool IsDelimiter(std::uint8_t c)
{
    return c == '\t' || c == ' ' || c == '"' || c == '/' || c == '<' || c == '=' || c == '>';
}

bool IsTrimmed(char c)
{
    return static_cast<std::uint8_t>(c) <= 32;
}

// A UTF-8 byte-order mark before the first less-than arrives as a word of its own.
bool StartsWithByteOrderMark(const std::string& token)
{
    return token.size() >= 3 && token.compare(0, 3, "\xEF\xBB\xBF") == 0;
}

// Malformed text is reported on the standard output, before the log may exist, and the
// caller only sees the missing tree.
std::unique_ptr<XmlNode> Fail(const char* format, ...) __attribute__((format(printf, 1, 2)));

std::unique_ptr<XmlNode> Fail(const char* format, ...)
{
    char message[4096];
    va_list arguments;
    va_start(arguments, format);
    const int length = std::vsnprintf(message, sizeof(message), format, arguments);
    va_end(arguments);
    if (length > 0) {
        std::fwrite(message, 1, std::min<std::size_t>(static_cast<std::size_t>(length), sizeof(message) - 1), stdout);
        std::fflush(stdout);
    }
    return nullptr;
}

} // namespace

XmlParser::XmlParser(std::string_view text)
    : m_text(text)
{
    m_token.reserve(1000);
}

std::unique_ptr<XmlNode> XmlParser::Parse()
{
    auto result = std::make_unique<XmlNode>(std::string());
    XmlNode* current = nullptr;
    State state = State::OutsideTags;
    while (NextToken()) {
        switch (state) {
        case State::OutsideTags:
            if (m_token == "<") {
                state = State::AfterLessThan;
            } else if (!StartsWithByteOrderMark(m_token)) {
                return Fail("XmlError::Open tag waiting, but found :%s\n", m_token.c_str());
            }
            break;

        case State::AfterLessThan:
            if (m_token == "/") {
                state = State::InEndTag;
            } else if (m_token == "?xml") {
                if (!SkipPast(">")) {
                    return result;
                }
                state = State::OutsideTags;
            } else if (m_token == "!--") {
                if (!SkipPast("--") || !SkipPast(">")) {
                    return result;
                }
                state = State::OutsideTags;
            } else {
                // A second top-level element lands on the result again: it takes the new
                // name and gathers the attributes and children of both.
                if (current == nullptr) {
                    result->name = m_token;
                    current = result.get();
                } else {
                    auto* element = new XmlNode(m_token);
                    current->AddChild(element);
                    current = element;
                }
                state = State::InStartTag;
            }
            break;

        case State::InEndTag:
            if (current == nullptr) {
                return Fail("Xml::End tag %s closes no open element\n", m_token.c_str());
            }
            if (m_token != current->name) {
                return Fail("Xml::Looking for name %s but found\n", current->name.c_str());
            }
            current = current->Parent();
            if (!SkipPast(">")) {
                return result;
            }
            state = State::OutsideTags;
            break;

        case State::InStartTag:
            if (m_token == "/") {
                if (!NextToken()) {
                    return result;
                }
                if (m_token != ">") {
                    return Fail("Xml::Missed close branch in node %s\n", current->name.c_str());
                }
                current = current->Parent();
                state = State::OutsideTags;
            } else if (m_token == ">") {
                ReadText();
                current->value = m_token;
                state = State::OutsideTags;
            } else {
                XmlNode* attribute = current->AddAttribute(m_token);
                if (!NextToken()) {
                    return result;
                }
                if (m_token != "=") {
                    return Fail("Xml::Expected '=' but found %s\n", m_token.c_str());
                }
                ReadQuoted();
                attribute->value = m_token;
            }
            break;
        }
    }
    return result;
}

void XmlParser::ReadChar()
{
    // At the end the look-ahead keeps its character, as a failed one-byte read would.
    if (m_position < m_text.size()) {
        m_look_ahead = static_cast<std::uint8_t>(m_text[m_position++]);
    }
}

void XmlParser::SkipSpaces()
{
    while (IsSpace(m_look_ahead)) {
        ReadChar();
        if (IsEnd()) {
            break;
        }
    }
}

bool XmlParser::NextToken()
{
    m_token.clear();
    SkipSpaces();
    const std::uint8_t first = m_look_ahead;
    m_token.push_back(static_cast<char>(first));
    ReadChar();
    if (IsEnd()) {
        return false;
    }
    if (!IsDelimiter(first)) {
        // The look-ahead is the byte before the position; the word runs to the next delimiter,
        // or ends the text with the last byte left unread as the look-ahead.
        const std::size_t from = m_position - 1;
        const std::size_t last = m_text.size() - 1;
        std::size_t to = from;
        while (!IsDelimiter(static_cast<std::uint8_t>(m_text[to]))) {
            if (to + 1 == last) {
                m_token.append(m_text, from, to + 1 - from);
                m_position = m_text.size();
                m_look_ahead = static_cast<std::uint8_t>(m_text[last]);
                return false;
            }
            ++to;
        }
        m_token.append(m_text, from, to - from);
        m_position = to + 1;
        m_look_ahead = static_cast<std::uint8_t>(m_text[to]);
    }
    return true;
}

void XmlParser::ReadUntil(char stop)
{
    m_token.clear();
    if (IsEnd()) {
        return;
    }
    // As with a word, the text's last byte is never taken.
    const std::size_t from = m_position - 1;
    const std::size_t to = std::min(m_text.find(stop, from), m_text.size() - 1);
    m_token.assign(m_text, from, to - from);
    m_position = to + 1;
    m_look_ahead = static_cast<std::uint8_t>(m_text[to]);
}

bool XmlParser::SkipPast(std::string_view token)
{
    while (NextToken()) {
        if (m_token == token) {
            return true;
        }
    }
    return false;
}

void XmlParser::ReadQuoted()
{
    SkipSpaces();
    while (m_look_ahead != '"' && !IsEnd()) {
        ReadChar();
    }
    ReadChar();
    ReadUntil('"');
    // The closing quote is consumed.
    m_look_ahead = 0;
}

void XmlParser::ReadText()
{
    SkipSpaces();
    ReadUntil('<');
    // Bytes of 128 and above are text, so only control characters and spaces go.
    std::size_t end = m_token.size();
    while (end > 0 && IsTrimmed(m_token[end - 1])) {
        --end;
    }
    std::size_t start = 0;
    while (start < end && IsTrimmed(m_token[start])) {
        ++start;
    }
    m_token = m_token.substr(start, end - start);
}
