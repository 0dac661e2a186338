#pragma once

#include "engine/core/BoundingBox.h"
#include "engine/core/Matrix4.h"
#include "engine/core/StringUtils.h"
#include "engine/gui/GUIWindow.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class GUIFont;
class RenderObject;

// "text": several lines of localized text laid out in the box of a model. The model (named by
// "model") only lends its geometry: its box over all frames is the layout area, and every frame
// the laid-out text is mapped onto its current box, so the text follows the model's animation.
// Lines wrap at the layout width and are aligned, or justified with "border_fix"; "angle_z"
// turns the text about the box's minimum corner.
class GUIText : public GUIWindow
{
public:
    GUIText(const std::string& name, GUIWindow* parent);
    ~GUIText() override;

    // The layout box's size.
    Vector3 GetReferenceSize() const override;
    const char* GetTypeName() const override { return "text"; }
    // False while the font id names no font and a layout waits.
    bool Update() override;
    // Draws the text only, never the model or the children; always true, so that owners that
    // stop drawing at a false child go on.
    bool Render() override;

    // Measures the named registry model over all its frames without moving its animation.
    void SetModel(const std::string& name);
    // l, c or anything else (right); t, c or anything else (bottom). A missing letter is left
    // or top.
    void SetAlignment(const std::string& letters);

    const WString& GetText() const { return m_text; }
    const BoundingBox& GetLayoutBox() const { return m_layout_box; }
    const Matrix4& GetTextMatrix() const { return m_text_matrix; }
    RenderObject* GetTextModel() const { return m_text_model.get(); }
    bool IsRebuildPending() const { return m_rebuild; }

    // What one layout pass makes, kept so that it can be looked at: per line, the pen position
    // of each written piece in layout box coordinates and the piece itself.
    struct Piece {
        float x { 0.0f };
        float y { 0.0f };
        WString text;
    };
    const std::vector<Piece>& GetPieces() const { return m_pieces; }

private:
    struct Token {
        WString text;
        float width { 0.0f };
        bool line_break { false };
        bool space { false };
    };
    struct Line {
        std::vector<Token> tokens;
        std::uint32_t words { 0 };
        float words_width { 0.0f };
        float width { 0.0f };
        bool paragraph_start { false };
        bool paragraph_end { false };
    };

    // Takes a run of blanks, one line break (CR LF and LF CR count as one), or a word off the
    // front of `rest`.
    static Token NextToken(WString& rest, const GUIFont& font);
    std::vector<Line> BuildLines(const GUIFont& font, float width) const;
    void WriteLines(const GUIFont& font, const std::vector<Line>& lines, float width, float height);
    void Write(const GUIFont& font, float x, float y, const WString& text);
    void UpdateTextMatrix();

    void SetText(const std::string& text);
    void GetTextText(std::string& text) { text = ToUtf8(m_text); }
    void OnTextId(const std::string& id);
    void GetEmpty(std::string& text) { text.clear(); }
    void OnFontId(const int& id);
    void GetFontId(int& id) { id = m_font_id; }
    void OnModel(const std::string& name) { SetModel(name); }
    void OnBorderFix(const bool& on);
    void OnAlignment(const std::string& letters) { SetAlignment(letters); }

    WString m_text;
    std::int32_t m_font_id { 0 };
    BoundingBox m_layout_box;
    std::unique_ptr<RenderObject> m_text_model;
    Matrix4 m_text_matrix;
    bool m_rebuild { true };
    bool m_border_fix { false };
    float m_angle_z { 0.0f };
    std::vector<Piece> m_pieces;
    // Set in a layout pass once a piece has found the text model full.
    bool m_overflowed { false };
};
