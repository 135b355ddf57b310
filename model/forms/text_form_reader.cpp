// Loading a program document from its text form: the header line, the elements, the structure check,
// and the report of what could not be read.
#include "model/forms/text_form_reader.h"

#include <iterator>

#include "base/obj_array.h"
#include "model/compile/compile_message_ids.h"
#include "model/compile/compile_message_texts.h"
#include "model/forms/text_form_attributes.h"
#include "model/forms/text_form_scan.h"
#include "model/forms/text_form_words.h"
#include "model/number_parse.h"
#include "model/prg_doc_data.h"
#include "model/statements/deferred_statements.h"
#include "port/wide_crt.h"

namespace {

constexpr std::int64_t kExcerptLength = 100;
constexpr std::int64_t kListedRejectedElements = 16;

// Names of member categories in the report of rejected elements, from -1 on.
constexpr const WCHAR* kMemberCategoryNames[] = {
    u"无效",         u"注释行",       u"语句",         u"包",       u"类",       u"系统全局类",
    u"用户全局类",   u"系统类",       u"用户类",       u"成员常量", u"局部常量", u"成员变量",
    u"属性成员变量", u"局部变量",     u"方法参数",     u"通常方法", u"静态方法", u"属性读方法",
    u"属性写方法",   u"事件定义方法", u"事件接收方法", u"虚拟方法",
};

const WCHAR* MemberCategoryName(int category) {
    const int index = category + 1;
    if (index < 0 || index >= static_cast<int>(std::size(kMemberCategoryNames)))
        return kMemberCategoryNames[0];
    return kMemberCategoryNames[index];
}

// The header: the tag, then type and version in any order.
void ReadHeader(CPrgDocData& doc, const WCHAR* p, const WCHAR* end, LOAD_ERROR_LIST& errors,
                int* outRecognised, CDeferredStatements& deferred) {
    std::int64_t lineCounter = 1;
    while (p < end && *p <= 0x20) {
        if (*p == u'\n') ++lineCounter;
        ++p;
    }
    if (p >= end) return;
    TEXT_RANGE line;
    ReadLogicalLine(p, end, line, false, lineCounter);
    const WCHAR* at = line.begin;
    CMObjArray items;
    const int result = ParseAttributeList(at, line.end, items);
    if (result != -1) {
        AddLoadError(errors, result, at);
        return;
    }
    const ATTRIBUTE_ITEM* tag = items.GetCount() >= 3 ? GetAttributeItem(items, 0) : nullptr;
    if (!tag || tag->nameQuoted || !tag->value.IsEmpty() ||
        !MatchTextFormWord(tag->name.GetText(), 0, kTextWordHeaderTag)) {
        AddLoadError(errors, kCompileMsgBadDocHeader, at);
        return;
    }
    const ATTRIBUTE_ITEM* type = nullptr;
    const ATTRIBUTE_ITEM* version = nullptr;
    for (std::int64_t i = 1, n = items.GetCount(); i < n; ++i) {
        const ATTRIBUTE_ITEM* item = GetAttributeItem(items, i);
        if (!item->nameQuoted && MatchTextFormWord(item->name.GetText(), 0, kTextWordType)) {
            type = item;
        } else if (!item->nameQuoted && MatchTextFormWord(item->name.GetText(), 0, kTextWordVersion)) {
            version = item;
        } else {
            AddLoadError(errors, kCompileMsgBadAttrName, item->position);
            return;
        }
    }
    std::int64_t number = -1;
    if (!type || !version || !ParseIntegerText(version->value.GetText(), number) || number < 0) {
        AddLoadError(errors, kCompileMsgBadDocHeader, at);
    } else if (!MatchTextFormWord(type->value.GetText(), 0, kTextWordNormal)) {
        AddLoadError(errors, kCompileMsgUnknownDocFormat, at);
    } else if (number >= 2) {
        AddLoadError(errors, kCompileMsgBadDocVersion, at);
    } else {
        *outRecognised = 1;
        ReadTextFormLines(doc.GetTopGroup(), p, end, errors, lineCounter, deferred);
    }
}

// Report head and the first rejected elements, each with its number, name and member category.
void FormatRejectedElements(const CMPtrArray& rejected, CWString& reportOut) {
    const std::int64_t count = rejected.GetCount();
    reportOut.AppendFormat(GetCompileMessageText(kCompileMsgRejectedElements), count);
    for (std::int64_t i = 0; i < count && i < kListedRejectedElements; ++i) {
        const auto* element = static_cast<const CPrgElement*>(rejected.GetAt(i));
        reportOut.AppendFormat(u"\r\n    %d. %s (%s)", i + 1, element->GetName(),
                               MemberCategoryName(element->GetMemberCategory()));
    }
    if (count > kListedRejectedElements) reportOut.Append(u"\r\n    ......");
}

// ParseSourceTextDocument for the text up to textEnd.
void ParseDocumentText(CPrgDocData& doc, const WCHAR* text, const WCHAR* textEnd, LOAD_ERROR_LIST& errors,
                       int* outRecognised, CDeferredStatements& deferred) {
    *outRecognised = 0;
    ReadHeader(doc, text, textEnd, errors, outRecognised, deferred);
}

}  // namespace

void AddLoadError(LOAD_ERROR_LIST& errors, int id, const WCHAR* position) {
    // A hostile text may give an error on every line: the lists grow by their own size.
    if (errors.ids.GetStep() < errors.ids.GetSize()) {
        errors.ids.SetStep(errors.ids.GetSize());
        errors.positions.SetStep(errors.positions.GetSize());
    }
    errors.ids.AppendValue(id);
    errors.positions.Append(position);
}

void ParseSourceTextDocument(CPrgDocData& doc, const WCHAR* text, LOAD_ERROR_LIST& errors, int* outRecognised,
                             CDeferredStatements& deferred) {
    if (!text) text = kEmptyText;
    ParseDocumentText(doc, text, text + wcslen(text), errors, outRecognised, deferred);
}

void FormatLoadErrorList(const WCHAR* text, const LOAD_ERROR_LIST& errors, CWString& reportOut) {
    // Errors come mostly in text order: lines are counted on from the previous error when possible.
    const WCHAR* counted = text;
    std::int64_t line = 1;
    CWString excerpt;
    for (std::int64_t i = 0, n = errors.GetCount(); i < n; ++i) {
        const WCHAR* position = errors.GetPosition(i);
        if (position < counted) {
            counted = text;
            line = 1;
        }
        for (; counted < position; ++counted)
            if (*counted == u'\n') ++line;
        const WCHAR* lineEnd = position;
        while (*lineEnd && *lineEnd != u'\n') ++lineEnd;
        if (lineEnd > position && lineEnd[-1] == u'\r' && *lineEnd == u'\n') --lineEnd;
        excerpt.Free();
        if (lineEnd - position > kExcerptLength) {
            excerpt.AppendText(position, kExcerptLength);
            excerpt.Append(u" ...");
        } else {
            excerpt.AppendText(position, lineEnd - position);
        }
        // The report may run to many lines: its buffer grows by its own size, not by a fixed step.
        if (reportOut.GetStep() < reportOut.GetSize()) reportOut.SetStep(reportOut.GetSize());
        reportOut.AppendFormat(GetCompileMessageText(kCompileMsgLineParseError), line,
                               GetCompileMessageText(errors.GetId(i)), excerpt.GetText());
    }
}

namespace {

// A document's statements are parsed a top-level element at a time, each just before the numbering
// walks it: the walk then finds the element's tree in cache.
class DeferredParse final : public CPrgDocData::TopElementPreparer {
public:
    explicit DeferredParse(CDeferredStatements& deferred) : m_deferred(deferred) {}
    void Prepare(CPrgElement& element) override { ParseDeferredStatementsBelow(element, m_deferred); }

private:
    CDeferredStatements& m_deferred;
};

// The whole-document reader, and the fragment reader when fragment is set. The text ends at textEnd,
// where it is terminated.
bool ReadSourceText(CPrgDocData& doc, const WCHAR* text, const WCHAR* textEnd, bool fragment,
                    CWString* reportOut) {
    CPrgDocLoadScope reading(doc);
    if (reportOut) reportOut->Free();
    CPrgElementGroup& top = doc.GetTopGroup();
    LOAD_ERROR_LIST errors;
    CDeferredStatements deferred;
    int recognised = 0;
    const WCHAR* start = text;
    while (*start && *start <= 0x20) ++start;
    if (fragment && *start != u'<') {
        // A fragment without its header line: the elements from the first line on.
        const WCHAR* cursor = text;
        std::int64_t lineCounter = 1;
        ReadTextFormLines(top, cursor, textEnd, errors, lineCounter, deferred);
    } else {
        ParseDocumentText(doc, text, textEnd, errors, &recognised, deferred);
    }
    if (reportOut) FormatLoadErrorList(text, errors, *reportOut);
    if (errors.GetCount() > 0) {
        deferred.ReturnTextsToStatements();
        return false;
    }

    if (!fragment) {
        std::int64_t emptyLines = 0;
        while (emptyLines < top.GetCount() && top.GetAt(emptyLines)->GetKind() == kPrgKindTextLine &&
               IsEmptyText(top.GetAt(emptyLines)->GetLineText()))
            ++emptyLines;
        top.RemoveElements(0, emptyLines);
        if (top.IsEmpty() || top.GetAt(0)->GetKind() != kPrgKindPackage) top.InsertNewElement(kPrgKindPackage, 0);
    }

    // The blocks were checked as they closed; when anything failed, the whole tree is checked again so
    // that the report lists the rejected elements in tree order.
    CMPtrArray rejected;
    if ((errors.misplacedInBlock || !CheckReadGroup(top, fragment)) &&
        !top.CheckElementsAndFixRunFlags(fragment, reportOut ? &rejected : nullptr)) {
        if (reportOut) FormatRejectedElements(rejected, *reportOut);
        deferred.ReturnTextsToStatements();
        return false;
    }
    if (fragment) {
        ParseDeferredStatements(top, deferred);
    } else {
        DeferredParse parse(deferred);
        doc.RenumberLines(parse);
    }
    return true;
}

}  // namespace

bool CPrgDocData::LoadFromSourceText(const WCHAR* text, CWString* reportOut) {
    if (!text) text = kEmptyText;
    return ReadSourceText(*this, text, text + wcslen(text), false, reportOut);
}

bool CPrgDocData::LoadFromSourceText(const WCHAR* text, std::int64_t length, CWString* reportOut) {
    if (!text) text = kEmptyText, length = 0;
    return ReadSourceText(*this, text, text + length, false, reportOut);
}

bool ReadProgramTextFragment(CPrgDocData& doc, const WCHAR* text, CWString* reportOut) {
    if (!text) text = kEmptyText;
    return ReadSourceText(doc, text, text + wcslen(text), true, reportOut);
}
