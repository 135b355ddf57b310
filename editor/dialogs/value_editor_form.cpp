/*
 * Turns a stored value into text to edit and the edited text back into a stored value, and
 * computes where the controls go. The constructor settles three facts that Confirm later relies
 * on: whether the value is a text literal, whether it had a carriage return, and whether the
 * project type keeps line ends. The shown text has a carriage return before every line feed, while
 * the text box itself works with bare line feeds. Layout starts from a fixed template at the given
 * scale, which ArrangeControls then fits to the client area.
 */
#include "editor/dialogs/value_editor_form.h"

#include <cmath>

#include "base/lang_table.h"
#include "base/prg_element_kind.h"
#include "base/wstring.h"
#include "editor/dialogs/editor_dialog_host.h"
#include "editor/dialogs/form_text.h"
#include "model/literal_classify.h"
#include "model/prg_attribute.h"
#include "model/prg_data_type.h"
#include "model/prg_element.h"
#include "plugin_api/platform_interfaces.h"
#include "ui/message_box.h"

namespace {

constexpr std::int64_t kKeepLineEndsFlag = 0x10;

// The data-type text names the basic type 文本型, without dimensions when noDimensions is set.
bool NamesTextType(const WCHAR* typeText, bool noDimensions) {
    static const int textId = LookupLangTableEntryByName(u"文本型", nullptr)->id;
    CPrgDataType type;
    return typeText && type.ParseText(typeText) == 0 && type.typeIndex == textId &&
           (!noDimensions || type.dimensionCount == 0);
}

// Rounds the edges, not the sizes: top 34 and height 18 at scale 1.25 give 43 and 65, a height of
// 22, where 18 * 1.25 alone would round to 23.
UiRect Scaled(double scale, int left, int top, int width, int height) {
    auto s = [scale](int v) { return static_cast<std::int32_t>(std::lround(v * scale)); };
    return {s(left), s(top), s(left + width), s(top + height)};
}

// The size is kept; right and bottom are the new lower right corner.
UiRect MovedTo(const UiRect& r, std::int32_t right, std::int32_t bottom) {
    return {right - r.Width(), bottom - r.Height(), right, bottom};
}

}  // namespace

bool HasTextValueType(const CPrgElement& element) {
    const int kind = element.GetKind();
    return (kind == kPrgKindConstant || kind == kPrgKindVariable || kind == kPrgKindMethod) &&
           NamesTextType(element.GetDataTypeText(), true);
}

ValueEditorLayout ValueEditorLayout::Template(double scale) {
    ValueEditorLayout t;
    t.memberLabel = Scaled(scale, 84, 10, 380, 18);
    t.attributeCaption = Scaled(scale, 10, 34, 70, 18);
    t.contentLabel = Scaled(scale, 10, 58, 200, 18);
    t.edit = Scaled(scale, 10, 80, 464, 150);
    t.copyButton = Scaled(scale, 10, 240, 100, 28);
    t.pasteButton = Scaled(scale, 116, 240, 100, 28);
    t.okButton = Scaled(scale, 264, 240, 100, 28);
    t.cancelButton = Scaled(scale, 374, 240, 100, 28);
    return t;
}

CValueEditorForm::CValueEditorForm(CPrgElement& element, std::int64_t attributeIndex, INEDialogHost& host)
    : m_element(element), m_attributeMode(attributeIndex >= 0) {
    const CProjectTypeRecord* record = host.GetProjectTypeInfo();
    m_keepLineEnds = record && (record->targetTraits & kKeepLineEndsFlag) != 0;
    std::u16string value;
    if (m_attributeMode) {
        // An index of 0 or more has to name an existing attribute of the element.
        const CPrgAttribute* attribute = element.GetAttributeAt(attributeIndex);
        m_attributeName = attribute->GetName();
        value = attribute->GetValue();
        m_textValue = DecideTextValue(element, m_attributeName, host);
    } else {
        value = element.GetValueText();
        m_textValue = HasTextValueType(element);
    }
    if (m_textValue) {
        CWString unquoted;
        UnquoteTextLiteral(value.c_str(), static_cast<std::int64_t>(value.size()), unquoted);
        value = unquoted.GetText();
    }
    // Noted before the loop below adds carriage returns of its own, or every value with a line
    // feed would seem to have had one.
    m_hadCr = value.find(u'\r') != std::u16string::npos;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == u'\n' && (i == 0 || value[i - 1] != u'\r')) m_editText += u'\r';
        m_editText += value[i];
    }
}

// An empty name or one starting with // is not a text value. A name starting with @ is judged by
// the host's attribute definition, other names by the type of the variable the host finds; if the
// host finds nothing, the value is edited as it stands, without unquoting.
bool CValueEditorForm::DecideTextValue(CPrgElement& element, const std::u16string& name, INEDialogHost& host) const {
    if (name.empty() || name.compare(0, 2, u"//") == 0) return false;
    if (name[0] == u'@') {
        NEAttributeDefinition definition;
        if (!host.FindAttributeDefinition(element, name.c_str(), definition)) return false;
        return definition.identifier == NEAttributeDefinition::kDefaultValueId
                   ? HasTextValueType(element)
                   : definition.valueKind == NEAttributeDefinition::kTextValue;
    }
    CWString type;
    return host.GetAttributeVariableType(element, name.c_str(), type) && NamesTextType(type.GetText(), true);
}

std::u16string CValueEditorForm::Caption() const { return m_attributeMode ? u"属性值编辑器" : u"初始值编辑器"; }

std::u16string CValueEditorForm::ContentLabel() const { return m_attributeMode ? u"属性值内容:" : u"初始值内容:"; }

std::u16string CValueEditorForm::MemberName() const { return m_element.GetName(); }

std::u16string CValueEditorForm::ToControlText(const std::u16string& text) {
    std::u16string out;
    // Only a CR directly before a LF is dropped; a lone CR stays.
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')) out += text[i];
    return out;
}

// Adds a CR before every LF without looking back, so the input must hold bare line feeds: a CR LF
// pair would become CR CR LF.
std::u16string CValueEditorForm::FromControlText(const std::u16string& text) {
    std::u16string out;
    for (char16_t c : text) {
        if (c == u'\n') out += u'\r';
        out += c;
    }
    return out;
}

std::u16string CValueEditorForm::Confirm(const std::u16string& editText) {
    std::u16string text = editText;
    if (!m_hadCr && !m_keepLineEnds) {
        std::u16string kept;
        // Drops each CR except one that is the very last character: a CR LF b becomes a LF b.
        for (std::size_t i = 0; i < text.size(); ++i)
            if (text[i] != u'\r' || i + 1 == text.size()) kept += text[i];
        text = std::move(kept);
        if (!m_textValue) {
            // Cuts characters up to 0x20 from both ends, line feeds included: two blanks, 12 and a
            // LF give 12. Text values skip this, since their blanks are part of the literal.
            std::size_t first = 0, last = text.size();
            while (first < last && text[first] <= 0x20) ++first;
            while (last > first && text[last - 1] <= 0x20) --last;
            text = text.substr(first, last - first);
        }
    }
    // An empty text stays empty instead of becoming a pair of quotes.
    m_result = text.empty() || !m_textValue ? text : QuotedText(text);
    return m_result;
}

bool CValueEditorForm::MayCancel(bool modified, wxWindow* owner) {
    return !modified || AskYesNoDefaultNo(owner, u"属性值已经被修改,是否确认关闭?");
}

UiSize CValueEditorForm::MinimumSize(double scale) {
    return {static_cast<std::int32_t>(std::lround(kMinWidth * scale)), static_cast<std::int32_t>(std::lround(kMinHeight * scale))};
}

ValueEditorLayout CValueEditorForm::ArrangeControls(UiSize client, double scale) const {
    const std::int32_t m = static_cast<std::int32_t>(std::lround(5 * scale));
    ValueEditorLayout l = ValueEditorLayout::Template(scale);
    l.edit.right = client.cx - l.edit.left;
    l.memberLabel.right = l.edit.right;
    if (!m_attributeMode) {
        // Taken before contentLabel.top changes: 58 - 34 = 24 at scale 1. The edit box moves only
        // its top, so it gains that height.
        const std::int32_t up = l.contentLabel.top - l.attributeCaption.top;
        l.contentLabel.top -= up;
        l.contentLabel.bottom -= up;
        l.edit.top -= up;
    }
    // The buttons hang from the lower edge and the edit box ends above them, so its bottom comes
    // last. At scale 1 in a 484 x 300 client area, m is 5 and bottom 285: cancel spans 369 to 469,
    // OK 249 to 349, both with top 257, and the edit box ends at 242.
    const std::int32_t bottom = client.cy - 3 * m;
    l.cancelButton = MovedTo(l.cancelButton, l.edit.right - m, bottom);
    l.okButton = MovedTo(l.okButton, l.cancelButton.left - 4 * m, bottom);
    l.copyButton = MovedTo(l.copyButton, l.copyButton.right, bottom);
    l.pasteButton = MovedTo(l.pasteButton, l.pasteButton.right, bottom);
    l.edit.bottom = l.okButton.top - 3 * m;
    return l;
}
