// The value editor without its window: whether the value is a text literal edited without its quotes,
// the text shown and the line ends kept, the result of a confirm, the question before a cancel and the
// positions of the controls at a size.
#pragma once

#include <cstdint>
#include <string>

#include "editor/dialogs/editor_dialog_script.h"
#include "ui/ui_geometry.h"

class CPrgElement;
class INEDialogHost;
class wxWindow;

// Where the value editor's controls are, in pixels of the client area.
struct ValueEditorLayout {
    UiRect memberLabel;    // 1001
    UiRect attributeCaption;  // 1004 "属性名:"
    UiRect contentLabel;   // 1005
    UiRect edit;           // 1003
    UiRect copyButton;     // 3
    UiRect pasteButton;    // 4
    UiRect okButton;       // 1
    UiRect cancelButton;   // 2

    // The controls' places as built, at the scale.
    static ValueEditorLayout Template(double scale);
};

class CValueEditorForm : public CEditorDialogForm {
public:
    enum ControlId {
        kIdMemberName = 1001,
        kIdAttributeName = 1002,
        kIdEdit = 1003,
        kIdAttributeCaption = 1004,
        kIdContentLabel = 1005,
        kIdCopy = 3,
        kIdPaste = 4
    };
    static constexpr std::int32_t kMinWidth = 500, kMinHeight = 300;

    // attributeIndex: the attribute whose value is edited, -1 for the element's initial value. The
    // project type's line-end flag (0x10) keeps carriage returns.
    CValueEditorForm(CPrgElement& element, std::int64_t attributeIndex, INEDialogHost& host);

    bool IsAttributeMode() const { return m_attributeMode; }
    bool IsTextValue() const { return m_textValue; }
    bool KeepsLineEnds() const { return m_keepLineEnds; }
    bool HadCarriageReturn() const { return m_hadCr; }
    std::u16string Caption() const;
    std::u16string ContentLabel() const;
    std::u16string MemberName() const;
    const std::u16string& AttributeName() const { return m_attributeName; }
    // The text shown, every line feed with a carriage return before it.
    const std::u16string& EditText() const { return m_editText; }

    // The toolkit's text control holds bare line feeds: these convert between it and the shown text.
    static std::u16string ToControlText(const std::u16string& text);
    static std::u16string FromControlText(const std::u16string& text);

    // The value for the edited text (line ends and blanks as the value had them, quoted again for a text
    // value; empty for an empty text): the result of a confirm.
    std::u16string Confirm(const std::u16string& editText);
    const std::u16string& Result() const { return m_result; }
    void SetResult(std::u16string result) { m_result = std::move(result); }

    // Whether a cancel may close: at once when nothing was modified, else after a Yes to the question.
    static bool MayCancel(bool modified, wxWindow* owner);
    // The smallest window size: 500 x 300 times the scale.
    static UiSize MinimumSize(double scale);
    // The controls' places for a client size, from the template at the scale.
    ValueEditorLayout ArrangeControls(UiSize client, double scale) const;

private:
    bool DecideTextValue(CPrgElement& element, const std::u16string& name, INEDialogHost& host) const;

    CPrgElement& m_element;
    bool m_attributeMode;
    bool m_textValue = false;
    bool m_keepLineEnds;
    bool m_hadCr = false;
    std::u16string m_attributeName;
    std::u16string m_editText;
    std::u16string m_result;
};

// A constant, variable or method whose data type is the basic type "文本型" (no array: an array's
// value is a list, not one text literal).
bool HasTextValueType(const CPrgElement& element);
