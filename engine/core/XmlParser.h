#pragma once

#include "engine/core/NoCopy.h"
#include "engine/core/XmlNode.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// Reader of the program's XML dialect: a tokenizer with one character of look-ahead under a
// four-state parser. It knows no entities, character references, CDATA, DOCTYPE or
// namespaces, and allows text only before an element's first child.
//
// Malformed text is reported with one line on the standard output (not the log, which may not
// be open yet) and gives no tree. Text that merely stops early is no error: what was read is
// kept and open elements stay open. The last token of the text is never delivered, which a
// well-formed document never notices, since its last token is the final ">".
class XmlParser final : private NoCopy
{
public:
    // The parser reads the bytes in place; they must outlive it.
    explicit XmlParser(std::string_view text);

    // The element tree read from the start of the text, or null on malformed text.
    std::unique_ptr<XmlNode> Parse();

    // Bytes consumed so far.
    std::size_t GetPosition() const { return m_position; }

private:
    enum class State {
        OutsideTags,
        AfterLessThan,
        InEndTag,
        InStartTag,
    };

    bool IsEnd() const { return m_position == m_text.size(); }
    void ReadChar();
    void SkipSpaces();
    bool NextToken();
    // Delivers tokens up to and including the next one equal to `token`; false at the end.
    bool SkipPast(std::string_view token);
    void ReadQuoted();
    void ReadText();
    // The token becomes the bytes from the look-ahead up to the first `stop`, which is left as
    // the look-ahead.
    void ReadUntil(char stop);

    std::string_view m_text;
    std::size_t m_position { 0 };
    std::string m_token;
    // 0 doubles as "nothing pending": it counts as white space, so the next skip reads anew.
    std::uint8_t m_look_ahead { 0 };
};
