// Declaration step 7: a template implementation class ("@模板实现类" listing replacement types) takes
// the members of its template base classes, nearest first, with the template types replaced; it takes
// their attributes it lacks and the first ordinary base class above them; and the constructors and
// destructors of the chain are chained into its own.
#include <unordered_set>
#include <vector>

#include "base/attr_words.h"
#include "base/lang_table.h"
#include "base/prg_element_kind.h"
#include "base/text_array.h"
#include "compiler/compile_context.h"
#include "compiler/compile_message.h"
#include "compiler/element_helpers.h"
#include "compiler/template_copy.h"
#include "model/literal_classify.h"
#include "model/literal_text.h"
#include "model/prg_data_type.h"
#include "model/prg_doc_data.h"
#include "model/prg_doc_data_group.h"
#include "model/prg_element.h"

namespace {

// Walks the class declarations of the documents and fills template implementation classes from the
// chain of template bases above them. InstantiateTemplateClass checks the class, stores its
// replacement list and then climbs the chain, taking members, attributes and base-class text at
// each step. The list has to be read first, because the copy callback and both text steps look
// types up in it. Constructors and destructors met on the way are collected and joined only after
// the climb. One copy counter runs through each document, which keeps the ids of separate copies
// apart.
constexpr std::uint64_t kMaxCopyNumber = 0xFFFF;

// The first constructor and destructor among the class's members.
struct LifecycleMethods {
    // Ordered with the class's own method first, if it has one, then the copies from the nearest
    // base outwards. ChainMethods depends on this order: entry 0 keeps its name and calls the
    // others.
    std::vector<CPrgElement*> constructors;
    std::vector<CPrgElement*> destructors;
};

// Entry for each replacement type listed in the value; every item gives one entry, {整数} after errors.
void ReadReplacementTypes(CPrgCompileContext& context, CPrgElement* cls, CPrgElementCompilingData* data,
                          const WCHAR* value) {
    CWString text;
    UnquoteTextLiteral(value, std::char_traits<char16_t>::length(value), text);
    CMTextArray items;
    SplitText(text.GetText(), items, u",\n", true, true);
    // Emptied first, so that reading the attribute again replaces the list and does not extend it.
    data->MakeExtension().replacementTypes.Free();
    for (std::int64_t i = 0; i < items.GetCount(); ++i) {
        const WCHAR* item = items.GetAt(i);
        // The default keeps positions aligned with type numbers when an item is rejected. For "整数,
        // 文本型[], 小数" the second item is reported as an array and stored as 整数, and 模板类型3 still
        // finds 小数.
        TEMPLATE_REPLACEMENT entry{kLangIdInt, nullptr};
        CPrgDataType type;
        // ParseText answers 0 on success and otherwise a message number, whose text becomes part
        // of the report.
        if (const int id = type.ParseText(item)) {
            ReportCompileMessage(context, cls, kCompileMsgTemplateTypeParseFailed, item,
                                 GetCompileMessageText(id));
        } else if (type.dimensionCount > 0) {
            ReportCompileMessage(context, cls, kCompileMsgTemplateTypeIsArray, item);
        } else if (type.typeIndex == -1) {
            // The name is looked up from the implementation class's package, not the template
            // base's, since that is where the list is written. If nothing is found the entry keeps
            // its default.
            if (CPrgElement* replacement = context.ResolveClass(cls->GetDocPackageElement(), type, cls, true))
                entry = {-1, replacement};
        } else if (context.ReadVariableInteger(type.typeIndex) > kLangIdLastBasicType) {
            ReportCompileMessage(context, cls, kCompileMsgBadTemplateType, item);
        } else {
            entry.basicTypeId = context.ReadVariableInteger(type.typeIndex);
        }
        data->MakeExtension().replacementTypes.Append(&entry, sizeof entry);
    }
}

// Accepts null, so the result of ResolveBaseClass can be passed on without a test of its own.
bool IsTemplateBase(const CPrgElement* cls) {
    const CPrgElementCompilingData* data = cls ? cls->GetCompilingData() : nullptr;
    return data && data->IsTemplateBase();
}

// The method among the members from position first on that was copied from source.
CPrgElement* FindCopyOf(const CPrgElement* cls, std::int64_t first, const CPrgElement* source) {
    // Matching goes by the source element that SetUpCopiedElement recorded and not by name,
    // because the class's own methods and earlier copies may share the name. Starting at first
    // limits the search to the latest batch, and a null source finds nothing.
    const CPrgElementGroup* members = cls->GetChildGroupIfAny(1);
    for (std::int64_t i = first; source && members && i < members->GetCount(); ++i) {
        CPrgElement* member = members->GetAt(i);
        const CPrgElementCompilingData* data = member->GetCompilingData();
        if (member->GetKind() == kPrgKindMethod && data && data->sourceElement == source) return member;
    }
    return nullptr;
}

// The template base's attributes the class lacks: "@别名" and "@外部基础类" with their template types
// replaced, everything else as it is.
void CopyTemplateAttributes(CPrgCompileContext& context, CPrgElement* cls, CPrgElementCompilingData* data,
                            CPrgElement* templateBase) {
    for (std::int64_t i = 0; i < templateBase->GetAttributeCount(); ++i) {
        const CPrgAttribute* record = templateBase->GetAttributeAt(i);
        // The mark that makes a class a template base is not handed down. An attribute already
        // present wins, and because bases are visited nearest first, a nearer base also wins over
        // a farther one.
        if (record->HasName(kAttrNameTemplateBaseClass.text, kAttrNameTemplateBaseClass.hash) ||
            cls->FindAttribute(record->GetName(), record->GetNameHash()))
            continue;
        const bool alias = record->HasName(kAttrNameAlias.text, kAttrNameAlias.hash);
        const bool externalBase =
            record->HasName(kAttrNameExternalBaseClass.text, kAttrNameExternalBaseClass.hash);
        const WCHAR* value = record->GetValue();
        const std::int64_t length = std::char_traits<char16_t>::length(value);
        // Only a text literal can be searched for template types. Values of another form fall
        // through to the plain copy below.
        if ((alias || externalBase) &&
            ClassifyLiteralText(value, length, 0, nullptr, nullptr, nullptr) == kLiteralText) {
            CWString native, substituted;
            CMPtrArray classes;
            UnquoteTextLiteral(value, length, native);
            if (!native.IsEmpty() &&
                context.SubstituteNativeNames(native.GetText(), cls, templateBase, classes, substituted)) {
                cls->AppendAttributeRecord(record->GetName())->SetValueQuoted(substituted.GetText());
                CMPtrArray& list =
                    alias ? data->MakeExtension().aliasClasses : data->MakeExtension().externalBases;
                // The placeholders in the new text pair with this list by position. Entries left
                // from before would shift that pairing, so the list is emptied before it is filled
                // again.
                list.EmptyKeepingBlock();
                for (std::int64_t c = 0; c < classes.GetCount(); ++c) list.Append(classes.GetAt(c));
                continue;
            }
        }
        // Also reached when substitution changed nothing or gave up on a type, in which case the
        // base's value is taken over unaltered. For an alias the flag records that.
        cls->AppendAttributeRecord(record->GetName())->CopyFrom(*record);
        if (alias) data->flags2 |= PECD2_ALIAS_VERBATIM;
    }
}

// The class's base-class text becomes the template base's. A template type there names the replacement
// class; false when the chain ends here.
bool TakeBaseClassText(CPrgCompileContext& context, CPrgElement* cls, CPrgElementCompilingData* data,
                       CPrgElement* templateBase) {
    const WCHAR* text = templateBase->GetValueText();
    // Written at each step of the climb, so the last write counts. With a class over template base
    // 甲, 甲 over template base 乙 and 乙 over an ordinary class 丙, the text becomes 乙 and then 丙.
    cls->SetValueText(text);
    if (IsEmptyText(text)) return false;
    const std::int64_t length = std::char_traits<char16_t>::length(text);
    const KEYWORD_INFO* word =
        LookupLangTableEntry(text, length, kLangIdFirstTemplateType, kLangIdLastTemplateType);
    if (!word) return true;
    const int number = static_cast<int>(word->id) - kLangIdFirstTemplateType + 1;
    const TEMPLATE_REPLACEMENT* replacement = GetTemplateReplacement(data, number);
    // The qualified name is used because the replacement may belong to another package. The climb
    // ends here, so the replacement class stays a base class and its members are not copied.
    if (replacement && replacement->classElement) {
        CWString name;
        replacement->classElement->GetQualifiedClassName(name);
        cls->SetValueText(name.GetText());
        return false;
    }
    // Unlike member types, a base class has no 整数 fallback. Both failures are reported and leave
    // the template type's name as the base-class text.
    if (!replacement) {
        ReportCompileMessage(context, cls, kCompileMsgTemplateBaseTypeNotReplaced, cls->GetName(),
                             templateBase->GetName(), word->name);
    } else {
        CWString typeName;
        ReportCompileMessage(context, cls, kCompileMsgTemplateBaseReplacementNotClass, cls->GetName(),
                             templateBase->GetName(), word->name,
                             CDataTypeRef{replacement->basicTypeId}.GetName(typeName));
    }
    ReportCompileMessage(context, templateBase, kCompileMsgTemplateTypeUseLocation, templateBase->GetName(),
                         word->name);
    return false;
}

// The later methods of the list are renamed after the class that defines them and called, in list order,
// at the end of the first one's body.
void ChainMethods(const std::vector<CPrgElement*>& methods) {
    // A lone method, own or copied, keeps its name and needs no calls.
    if (methods.size() < 2) return;
    CPrgElement* first = methods[0];
    CPrgElementGroup* body = first->GetChildGroup(1);
    for (std::size_t i = 1; i < methods.size(); ++i) {
        CPrgElement* method = methods[i];
        const CPrgElementCompilingData* data = method->GetCompilingData();
        // The copy itself now belongs to the implementation class, so the prefix comes from the
        // owner of its source. A method 初始化 copied from 列表 becomes 列表_初始化, which leaves the plain
        // name to the first method.
        const CPrgElement* owner =
            data && data->sourceElement ? data->sourceElement->GetOwnerClass() : nullptr;
        CWString name(owner ? owner->GetName() : u"");
        name.AddChar(u'_');
        name.Append(method->GetName());
        method->SetName(name.GetText());
        // The calls follow the first method's own statements and run from the nearest base
        // outwards, for constructors and destructors alike.
        CPrgElement* call = AppendStatement(body);
        call->ResetWithName(name.GetText());
        call->SetMethodType(kPrgMethodTypeNone);  // a call without arguments, not a name on its own
        call->SetCompilingData(new CPrgElementCompilingData);
    }
    first->ReleaseEmptyChildGroup(1);
}

int InstantiateTemplateClassCallback(CPrgCompileContext& context, CPrgElement* cls,
                                     CPrgElementCompilingData* data, std::int64_t, std::int64_t*,
                                     void* counter, void*) {
    // The walk continues whatever happens to this class, so one rejected class does not keep later
    // ones from being filled.
    if (data) context.InstantiateTemplateClass(cls, data, static_cast<std::uint64_t*>(counter));
    return kWalkContinue;
}

}  // namespace

// A class without the attribute is passed over silently. The checks that follow each report and
// return before anything is changed, so a rejected class keeps its members, attributes and
// base-class text.
void CPrgCompileContext::InstantiateTemplateClass(CPrgElement* cls, CPrgElementCompilingData* data,
                                                  std::uint64_t* counter) {
    const WCHAR* value =
        cls->FindAttributeText(kAttrNameTemplateImplClass.text, kAttrNameTemplateImplClass.hash);
    if (!value) return;
    if (ClassifyLiteralText(value, std::char_traits<char16_t>::length(value), 0, nullptr, nullptr, nullptr) !=
        kLiteralText) {
        CWString textType;
        ReportCompileMessage(*this, cls, kCompileMsgAttrValueTypeMismatch, cls->GetName(),
                             kAttrNameTemplateImplClass.text, CDataTypeRef{9}.GetName(textType));
        return;
    }
    if (data->Declaration().constClassType != -1) {
        ReportCompileMessage(*this, cls, kCompileMsgTemplateImplIsConstantClass, cls->GetName());
        return;
    }
    if (data->IsTemplateBase()) {
        ReportCompileMessage(*this, cls, kCompileMsgTemplateImplIsTemplateBase, cls->GetName());
        return;
    }
    CPrgElement* templateBase = ResolveBaseClass(cls, false);
    if (!IsTemplateBase(templateBase)) {
        ReportCompileMessage(*this, cls, kCompileMsgTemplateImplWithoutBase, cls->GetName());
        return;
    }
    ReadReplacementTypes(*this, cls, data, value);
    LifecycleMethods lifecycle;
    CPrgElement* own[2];
    // Looked up before any member is copied in, so what is found here is the class's own and not
    // one taken from a template base.
    FindConstructorAndDestructor(cls, &own[0], &own[1], false);
    if (own[0]) lifecycle.constructors.push_back(own[0]);
    if (own[1]) lifecycle.destructors.push_back(own[1]);
    // Guards against a circular chain: with 甲 above 乙 and 乙 above 甲 the climb would never end. A
    // base already in the set stops it.
    std::unordered_set<const CPrgElement*> visited{templateBase};
    while (templateBase) {
        data->MakeExtension().templateBases.Append(templateBase);
        if (templateBase->GetChildGroupCount(1) > 0) {
            // Numbers are used up by bases with members, not by classes: a class over three such
            // bases takes three. Only 16 bits of the id are free for them, so 65535 is the last.
            // Beyond it the climb stops, and the class keeps what it has taken so far.
            if (*counter > kMaxCopyNumber) {
                ReportCompileMessage(*this, cls, kCompileMsgTooManyTemplateImpls,
                                     static_cast<int>(kMaxCopyNumber));
                break;
            }
            TEMPLATE_COPY_CONTEXT copy{this, cls, templateBase, (*counter)++};
            CPrgElementGroup* members = cls->GetChildGroup(1);
            // Remembers where this batch starts. It is both the insertion position, behind the
            // existing members, and the point from which FindCopyOf searches.
            const std::int64_t first = members->GetCount();
            CPrgElementGroup* source = templateBase->GetChildGroup(1);
            // A failed copy is reported but does not end the climb; attributes and base-class text
            // are still taken from this base.
            if (!members->CopyElementsFrom(source, source->GetCount(), first, &TemplateCopyCallback, &copy)) {
                ReportCompileMessage(*this, cls, kCompileMsgTemplateCopyFailed, templateBase->GetName(),
                                     cls->GetName());
            } else {
                CPrgElement* inherited[2];
                // The methods are identified in the template base and then traced to their copies,
                // so copies from different bases are not confused with one another.
                FindConstructorAndDestructor(templateBase, &inherited[0], &inherited[1], false);
                if (CPrgElement* method = FindCopyOf(cls, first, inherited[0]))
                    lifecycle.constructors.push_back(method);
                if (CPrgElement* method = FindCopyOf(cls, first, inherited[1]))
                    lifecycle.destructors.push_back(method);
            }
            cls->ReleaseEmptyChildGroup(1);
        }
        CopyTemplateAttributes(*this, cls, data, templateBase);
        if (!TakeBaseClassText(*this, cls, data, templateBase)) break;
        // Resolved from the template base and not from cls, because the base's own surroundings
        // decide what its base-class text means.
        CPrgElement* next = ResolveBaseClass(templateBase, false);
        templateBase = IsTemplateBase(next) && visited.insert(next).second ? next : nullptr;
    }
    // Runs after an early break as well, so methods already copied are still called from the first
    // one.
    ChainMethods(lifecycle.constructors);
    ChainMethods(lifecycle.destructors);
}

void CPrgCompileContext::InstantiateTemplateClasses() {
    for (std::int64_t i = 0; i < documents->GetCount(); ++i) {
        CPrgDocData* document = documents->GetAt(i).data;
        if (walker.skipExcluded && (document->GetFlags() & PRG_DOC_FLAG_NOT_COMPILED)) continue;
        // Starts at 1 because a copy number of 0 would give a copy the low bits of its source's id
        // unchanged, which could clash with an element of the same document.
        std::uint64_t counter = 1;
        if (walker.WalkGroup(&document->GetTopGroup(), kPrgKindClass, WALK_DECLARATIONS_ONLY,
                             &InstantiateTemplateClassCallback, &counter, nullptr) == kWalkStop ||
            IsAborted())
            return;
    }
}
