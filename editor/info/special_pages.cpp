/*
 * Composes help pages as markup appended to the strings the caller passes in. A keyword or
 * attribute page looks up one table row, writes its head and then, if there are operands or
 * choices, a table. The template analysis instead walks the classes derived from an element's
 * class, works out the type each one gives, and writes a linked row for those whose type can be
 * shown. Text taken from documents or attribute tables goes through CleanMarkupText before it is
 * placed in the markup.
 */
#include "editor/info/special_pages.h"

#include <unordered_set>
#include <vector>

#include "base/attr_table.h"
#include "base/doc_text.h"
#include "base/lang_table.h"
#include "base/ptr_array.h"
#include "base/text_array.h"
#include "editor/info/doc_info_context.h"
#include "model/literal_classify.h"
#include "model/literal_text.h"
#include "model/prg_data_type.h"
#include "model/prg_doc_data.h"
#include "model/prg_doc_data_group.h"
#include "model/prg_element.h"
#include "port/wide_crt.h"

namespace {

// Goes into the third field of a document link, in front of the type index, when a cell names a
// type that has an index instead of a class.
constexpr int kBasicTypePage = 4096;

// A document text prepared for the page: unwrapped and without markup units.
const WCHAR* PageText(const WCHAR* text, CWString& out) {
    CWString unwrapped;
    return CleanMarkupText(UnwrapDocText(text ? text : u"", unwrapped), out);
}

// The variable and immediate marks exclude each other, with variable winning if both bits are set;
// the other marks add up, one line each. An operand with the variable and optional bits gets two
// lines. The string is cleared first, so one buffer can serve operand after operand.
const WCHAR* OperandMarks(std::uint64_t flags, CWString& out) {
    out.Free();
    if (flags & KWOF_VARIABLE)
        AppendMarkup(out, u"[<font color=@text_highlight2>必须提供可写入变量</font>]\r\n"_markup);
    else if (flags & KWOF_IMMEDIATE)
        AppendMarkup(out, u"[<font color=@text_highlight2>必须提供立即数</font>]\r\n"_markup);
    if (flags & KWOF_OPTIONAL) AppendMarkup(out, u"[<font color=@text_highlight2>可以被省略</font>]\r\n"_markup);
    if (flags & 0x10) AppendMarkup(out, u"[<font color=@text_highlight2>需求基本数据类型名称</font>]\r\n"_markup);
    if (flags & KWOF_CLASS_NAME) AppendMarkup(out, u"[<font color=@text_highlight2>需求类数据类型名称</font>]\r\n"_markup);
    if (flags & KWOF_REPEATABLE) AppendMarkup(out, u"[<font color=@text_highlight2>可以被扩展</font>]\r\n"_markup);
    return out.GetText();
}

// The type a class gives the template type at that position, or its parent's.
struct TemplateRow {
    const CPrgElement* cls;
    CWString type;
};

// Position counts from 0, so position 1 in a list of two types picks the second. The inherited
// type is used when the attribute is missing, the list is too short or the item does not parse; a
// subclass that says nothing thus passes on what its parent gave.
void TemplateTypeOf(const CPrgElement& cls, std::int64_t position, const CWString& parentType, CWString& out) {
    CWString value, unquoted;
    CMTextArray items;
    CPrgDataType parsed;
    if (cls.GetAttributeValueTextByName(u"@模板实现类", value)) {
        SplitText(UnquoteTextLiteral(value.GetText(), value.GetLength(), unquoted), items, u",\n", true, true);
        if (position < items.GetCount() && parsed.ParseText(items.GetAt(position)) == 0) {
            out.Assign(items.GetAt(position));
            return;
        }
    }
    out.Assign(parentType.GetText());
}

// The subclasses below the class, depth first in document order, each once, with the type each gives.
std::vector<TemplateRow> CollectTemplateTypeRows(const DocInfoContext& context, const CPrgElement& cls,
                                                 std::int64_t position) {
    std::vector<TemplateRow> rows;
    // The starting class is marked from the outset, so an inheritance loop leading back to it ends
    // there and it gets no row of its own.
    std::unordered_set<const CPrgElement*> visited{&cls};
    struct Pending {
        const CPrgElement* cls;
        std::size_t parentRow;  // SIZE_MAX for the starting class
    };
    std::vector<Pending> stack;
    const auto pushDerived = [&](const CPrgElement& parent, std::size_t parentRow) {
        CMPtrArray derived;
        context.group.FindDerivedClasses(&parent, derived);
        // Pushed last to first, because the stack hands back the newest entry first; the first
        // subclass is then visited first, with its whole subtree before its next sibling.
        for (std::int64_t i = derived.GetCount() - 1; i >= 0; --i) {
            const auto* child = static_cast<const CPrgElement*>(derived.GetAt(i));
            // Marking happens on pushing, not on visiting, so a class reachable by two routes is
            // queued once and inherits from the parent that queued it.
            if (visited.insert(child).second) stack.push_back({child, parentRow});
        }
    };
    pushDerived(cls, SIZE_MAX);
    const CWString none;
    while (!stack.empty()) {
        // Copied before the pop, since the entry is still needed while pushDerived adds to the
        // same stack and may move its storage.
        const Pending next = stack.back();
        stack.pop_back();
        TemplateRow row{next.cls, {}};
        // A class is pushed only after its parent's row is stored, so the index is valid here. An
        // index is kept rather than a pointer because rows may be reallocated as it grows.
        TemplateTypeOf(*next.cls, position, next.parentRow == SIZE_MAX ? none : rows[next.parentRow].type, row.type);
        rows.push_back(std::move(row));
        pushDerived(*next.cls, rows.size() - 1);
    }
    return rows;
}

// The type cell of a row; false when the row is left out.
bool WriteTemplateTypeCell(const DocInfoContext& context, const CPrgElement& cls, std::int64_t key,
                           const CWString& typeText, CWString& cell) {
    CPrgDataType type;
    // ParseText returns 0 on success. Classes for which no type is known and array types get no
    // row.
    if (typeText.IsEmpty() || type.ParseText(typeText.GetText()) != 0 || type.dimensionCount > 0) return false;
    CWString name;
    // A type with an index links to the basic type page under the subclass's own document key; the
    // class lookup below is only for types without one.
    if (type.typeIndex >= 0) {
        AppendMarkup(cell, u"<a href=\"doc://%X.%I64X.%X.%X\">%s</a>"_markup, std::uint32_t(key), cls.GetId(),
                     kBasicTypePage, type.typeIndex, CleanMarkupText(typeText.GetText(), name));
        return true;
    }
    const CPrgElement* found = context.group.FindClassByType(cls.GetDocPackageElement(), type, nullptr, false);
    std::int64_t foundKey = 0;
    // A class that is found but has no document key cannot be linked to. Nothing has been appended
    // to the cell at this point, so the row is dropped whole.
    if (!found || !context.FindDocumentKey(*found, &foundKey)) return false;
    AppendMarkup(cell, u"<a href=\"doc://%X.%I64X\" title=\"跳转到所指定类的定义位置\">%s</a>"_markup, std::uint32_t(foundKey),
                 found->GetId(), CleanMarkupText(typeText.GetText(), name));
    return true;
}

const CPrgAttrDef* FindAttrDefById(const CPrgAttrDef* table, std::uint32_t id) {
    // The table has no count: an entry with an empty name ends it. A null table gives null as
    // well.
    for (; table && !IsEmptyText(table->name); ++table)
        if (table->id == id) return table;
    return nullptr;
}

// Appends without clearing, so the caller supplies an empty string. Each piece begins with a
// semicolon because the result follows the category on the same line.
const WCHAR* AttributeTypeText(const CPrgAttrDef& row, CWString& out) {
    CWString name;
    // A value kind takes precedence; the type name is consulted only when the kind is 0.
    if (row.valueKind != 0)
        AppendMarkup(out, u"; 数据类型: <font color=@text_highlight2>%s</font>"_markup,
                     KeywordInfoTable[BasicTypeOfLiteralKind(row.valueKind)].name);
    else if (!IsEmptyText(row.valueTypeName))
        AppendMarkup(out, u"; 数据类型: <font color=@text_highlight2>%s</font>"_markup,
                     CleanMarkupText(row.valueTypeName, name));
    if (row.reserved1 != 0)
        AppendMarkup(out, u"; 值类别: <font color=@text_highlight2>%s</font>"_markup, GetValueDetailWord(int(row.reserved1)));
    if (row.flags & PRG_ATTR_SUFFIXED_NAME) AppendMarkup(out, u"; <font color=@text_highlight2>可附加后缀</font>"_markup);
    // Either of the two bits is enough, and the mark appears once even if both are set.
    if (row.flags & (0x2 | 0x20)) AppendMarkup(out, u"; <font color=@text_highlight2>不允许提供常量</font>"_markup);
    if (row.flags & PRG_ATTR_REPEATABLE) AppendMarkup(out, u"; <font color=@text_highlight2>允许多个属性设置项</font>"_markup);
    if (row.flags & 0x8) AppendMarkup(out, u"; <font color=@text_highlight2>允许逗号或换行分隔的多个子属性值</font>"_markup);
    return out.GetText();
}

}  // namespace

void WriteKeywordPage(std::int64_t entry, CWString& head, CWString& table) {
    if (entry < 0 || entry >= kLangTableSize) return;
    const KEYWORD_INFO& row = KeywordInfoTable[entry];
    CWString resultType, text;
    if (!IsEmptyText(row.resultType))
        AppendMarkup(resultType, u"; 返回数据类型: <font color=@text_highlight2>%s</font>"_markup, row.resultType);
    AppendMarkup(head, u"<p><b><font size=@big4>%s</font></b><br /></p><p>类型: <font color=@text_highlight2>关键字</font>%s</p><br />"_markup,
                 row.name, resultType.GetText());
    if (!IsEmptyText(PageText(row.description, text))) AppendMarkup(head, u"<p>%s</p><br />"_markup, text.GetText());
    // The head is complete by now; a keyword without operands leaves the table string untouched.
    if (row.operandCount <= 0) return;
    AppendMarkup(table, u"<p><font size=@big1><b>参数表:</b></font></p><br /><blockquote><b><p>参数名<w_div left=20%>数据类型<w_div left=30%>说明</w_div></w_div></p></b>"_markup);
    CWString marks;
    for (std::int64_t i = 0; i < row.operandCount; ++i) {
        const KEYWORD_OPERAND_INFO& operand = row.operands[i];
        // OperandMarks clears the buffer on each round, so it must run before the description is
        // appended. The marks therefore stand above the description in the cell.
        OperandMarks(operand.flags, marks);
        marks.Append(PageText(operand.description, text));
        AppendMarkup(table, u"<hr /><p><b>%d. </b>%s<w_div left=20%%><font color=@text_highlight2>%s</font><w_div left=30%%>%s</w_div></w_div></p>"_markup,
                     int(i + 1), operand.name, operand.typeName, marks.GetText());
    }
    AppendMarkup(table, u"</blockquote><br />"_markup);
}

void AnalyseTemplateType(const DocInfoContext& context, std::int64_t elementId, std::int64_t entry, CWString& head) {
    if (entry < kLangIdFirstTemplateType || entry > kLangIdLastTemplateType) return;
    const CPrgElement* element = context.data.FindElementById(std::uint64_t(elementId));
    const CPrgElement* cls = element ? element->GetOwnerClass() : nullptr;
    if (!element || !element->HasValidName() || !cls || !cls->HasValidName()) return;
    CWString rows, cell, name;
    int number = 0;
    // The distance from the first template entry is the position in the list of types: entry 12,
    // with the first at 10, asks for position 2, the third type.
    for (const TemplateRow& row : CollectTemplateTypeRows(context, *cls, entry - kLangIdFirstTemplateType)) {
        std::int64_t key = 0;
        // WriteTemplateTypeCell appends to the cell, so the previous row's content has to go
        // first.
        cell.Free();
        if (!row.cls->HasValidName() || !context.FindDocumentKey(*row.cls, &key) ||
            !WriteTemplateTypeCell(context, *row.cls, key, row.type, cell))
            continue;
        // The number rises only for rows that are written, which keeps the numbering free of gaps
        // when classes are skipped.
        AppendMarkup(rows, u"<p><hr /><b>%d. </b><a href=\"doc://%X.%I64X\" title=\"跳转到该成员所处类\">%s</a><w_div left=20%%>%s</w_div></p>"_markup,
                     ++number, std::uint32_t(key), row.cls->GetId(), row.cls->GetName(), cell.GetText());
    }
    // The rows are gathered apart from the head so that the introduction can be left out when
    // there are none.
    if (rows.IsEmpty()) return;
    AppendMarkup(head, u"<p>根据此模板数据类型当前所应用到的成员[<a href=\"doc://%X.%I64X\">%s</a>]的所处类[<a href=\"doc://%X.%I64X\" title=\"跳转到该成员所处类\">%s</a>]进行分析,其在相关继承类中所对应的实际数据类型分别为:</p><br /><blockquote><b><p>继承类<w_div left=20%%>实际数据类型</w_div></p></b>"_markup,
                 std::uint32_t(context.documentKey), element->GetId(), element->GetName(),
                 std::uint32_t(context.documentKey), cls->GetId(), cls->GetName());
    head.AppendBuffer(rows);
    AppendMarkup(head, u"</blockquote><br />"_markup);
}

void WriteSpecAttrPage(const DocInfoContext& context, std::int64_t attributeId, CWString& head, CWString& table) {
    const std::uint32_t id = std::uint32_t(attributeId);
    const CPrgAttrDef* row = FindAttrDefById(AttributeInfoTable, id);
    // The built-in table is searched first, so its entry hides a project attribute with the same
    // id.
    if (!row) row = FindAttrDefById(context.projectAttributes, id);
    if (!row) return;
    // The sign of the id, read as 32 bits, selects the category: 0 is user-defined, negative is
    // global, positive is project-specific. An id of 0x80000001 is negative here and so counts as
    // global.
    const std::int32_t signedId = std::int32_t(row->id);
    const WCHAR* category = signedId == 0 ? u"用户定义属性" : signedId < 0 ? u"全局特定属性" : u"项目特定属性";
    // Two buffers are needed because the name and the type text are both arguments of the same
    // call below.
    CWString typeText, text;
    AppendMarkup(head, u"<p><b><font size=@big4>%s</font></b><br /></p><p>类型: <font color=@text_highlight2>%s</font>%s</p><br />"_markup,
                 CleanMarkupText(row->name, text), category, AttributeTypeText(*row, typeText));
    if (!IsEmptyText(PageText(row->description, text))) AppendMarkup(head, u"<p>%s</p><br />"_markup, text.GetText());
    if (!IsEmptyText(row->reserved2))
        AppendMarkup(head, u"<p><font size=@big1><b>附加文本:</b></font></p><br /><blockquote>%s</blockquote><br />"_markup,
                     CleanMarkupText(row->reserved2, text));
    CMTextArray choices;
    // Without choices the page ends with the head alone.
    if (SplitText(row->choices ? row->choices : u"", choices, u"\n", true, true) == 0) return;
    AppendMarkup(table, u"<p><font size=@big1><b>备选文本(序号为对应整数值):</b></font></p><blockquote>"_markup);
    // Numbered from 0, unlike the operand list, because the number shown is the integer value of
    // the choice: three choices appear as 0, 1 and 2.
    for (std::int64_t i = 0; i < choices.GetCount(); ++i)
        AppendMarkup(table, u"<b>%d</b>. <font color=@text_highlight2>%s</font><br />"_markup, int(i),
                     CleanMarkupText(choices.GetAt(i), text));
    AppendMarkup(table, u"</blockquote><br />"_markup);
}
