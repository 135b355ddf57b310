// Measuring the editor's text metrics, and scaling layout values.
#include "editor/editor_text_metrics.h"

#include <algorithm>
#include <initializer_list>

#include "port/wide_crt.h"
#include "ui/text_metrics.h"

// A text's position is its label number: NELabel picks entries of this table and of labelWidths by
// index, so inserting or moving a text here needs the same change there.
const WCHAR* const kNELabelTexts[kNELabelCount] = {
    u"包名",     u"部件包名", u"类名",   u"部件类名",   u"类型",   u"公开",        u"属性名",
    u"属性值",   u"备注",     u"常量名", u"局部常量名", u"初始值", u"成员变量名",  u"局部变量名",
    u"静态",     u"参考",     u"方法名", u"部件方法名", u"类别",   u"返回值类型:", u"返回值备注:",
    u"参数名",   u"基础类",   u"[隐藏]", u"[多行备注]", u"通常",   u"属性读",      u"属性写",
    u"定义事件", u"接收事件", u"真",     u"假",
};

namespace {

std::int64_t TextWidth(ITextMetrics& device, const WCHAR* text) {
    return device.MeasureText(text, static_cast<std::int64_t>(wcslen(text))).cx;
}

// The widest character: the device offers no such measure, so the widest of a wide Latin letter and a
// full-width ideograph (the editor's names are mostly Chinese) stands for it.
std::int64_t WidestCharWidth(ITextMetrics& device) {
    return std::max(TextWidth(device, u"W"), TextWidth(device, u"中"));
}

std::int64_t WidestLabel(const EditorTextMetrics& m, std::initializer_list<int> labels) {
    std::int64_t widest = 0;
    for (int label : labels) widest = std::max(widest, m.labelWidths[label]);
    return widest;
}

void Widen(std::int64_t& width, std::int64_t atLeast) { width = std::max(width, atLeast); }

}  // namespace

void MeasureEditorTextMetrics(EditorTextMetrics& m, ITextMetrics& device, bool lineNumbers,
                              std::int32_t gap) {
    m.maxCharWidth = WidestCharWidth(device);
    m.charHeight = device.MeasureText(u"", 0).cy;
    // Five digits set the width, so longer line numbers do not widen the column.
    m.lineNumberColWidth = lineNumbers ? TextWidth(device, u"99999") + 4 : 0;
    for (int i = 0; i < kNELabelCount; ++i) m.labelWidths[i] = TextWidth(device, kNELabelTexts[i]);
    std::int64_t* label = m.labelWidths;

    m.categoryColWidth = WidestLabel(m, {kLabelCategory, kLabelCategoryNormal, kLabelPropertyGet,
                                         kLabelPropertySet, kLabelDefineEvent, kLabelReceiveEvent}) +
                         20;
    m.methodNameColWidth =
        WidestLabel(m, {kLabelMethodName, kLabelComMethodName, kLabelReturnType, kLabelParamName});
    m.flagColsWidth = label[kLabelPublic] + 4 * gap + m.categoryColWidth + label[kLabelStatic] + 2;
    // The type label must fit in the flag columns. When it is wider, the static column takes the
    // shortfall, so the parts still add up to the total: with parts of 90 and a type label of 100,
    // static grows by 10.
    if (label[kLabelType] > m.flagColsWidth) {
        label[kLabelStatic] += label[kLabelType] - m.flagColsWidth;
        m.flagColsWidth = label[kLabelType];
    }

    Widen(label[kLabelAttrValue], m.maxCharWidth + 24);
    // The name and value columns must also hold the hidden text. This has to come before the
    // return remark is widened, which adds up the final name and value widths.
    Widen(label[kLabelAttrName], label[kLabelHidden]);
    Widen(label[kLabelAttrValue], label[kLabelHidden]);
    Widen(label[kLabelRemark], label[kLabelMultiLineRemark]);
    Widen(label[kLabelInitialValue], 26);
    Widen(label[kLabelReturnRemark], label[kLabelAttrName] + label[kLabelAttrValue] + 2 * gap + 1);
    // Width the return remark has to spare goes to the value: with gap 4, name 40, value 40 and a
    // remark label of 100, the value gets 100 - 8 - 40 - 1 = 51.
    m.attrValueWidth =
        std::max(label[kLabelAttrValue], label[kLabelReturnRemark] - 2 * gap - label[kLabelAttrName] - 1);
}

std::int32_t ScaleLayoutValue(std::int32_t value, double scale, double cap) {
    if (scale < 1.1) return value;
    // At scale 2 and cap 1.5, a value of 5 gives 7.5 + 0.5 = 8.
    return static_cast<std::int32_t>(value * std::min(scale, cap) + 0.5);
}
