// What a class is built on: its base class with the rules that constant classes, sealed classes and
// aliases impose, cycles of base classes, and its constructor and destructor methods with their names in
// generated code.
#include <unordered_map>
#include <vector>

#include "base/attr_words.h"
#include "base/hashed_text.h"
#include "base/lang_table.h"
#include "base/prg_element_kind.h"
#include "compiler/compile_context.h"
#include "compiler/compile_message.h"
#include "model/prg_data_type.h"
#include "model/prg_element.h"

namespace {

// Works out what a class derives from and which methods set it up and clean it up.
// ResolveBaseClass turns the base text of a class into a class, or null with the rule breaches
// reported, and only returns the result. BreakBaseClassCycle follows the base links kept in the
// declarations, so these have to be filled in before it is called. The constructor and destructor
// are found by method name, and NameConstructorAndDestructor then changes those names, so other
// look-ups of the pair belong before it.
constexpr HASHED_TEXT kAttrNameNotInheritable = MakeHashedText(u"@禁止继承");

// The message that forbids deriving cls from base, or 0.
int CheckBaseCompatibility(const CPrgElement* cls, const CPrgElement* base) {
    const bool constant = cls->IsConstantClass();
    const bool baseConstant = base->IsConstantClass();
    if (!constant && baseConstant) return kCompileMsgConstantClassAsBase;
    if (constant && !baseConstant) return kCompileMsgConstantClassBaseNotConstant;
    // Past the two tests above, both classes are constant or neither is, so testing one is enough.
    if (constant) {
        // All four start at -1, so a type left unset on both sides compares as equal.
        int type = -1, literalType = -1, baseType = -1, baseLiteralType = -1;
        cls->GetConstClassType(&type, &literalType);
        base->GetConstClassType(&baseType, &baseLiteralType);
        if (type != baseType || literalType != baseLiteralType)
            return kCompileMsgConstantClassBaseTypeMismatch;
    }
    bool sealed = false;
    const CPrgElementCompilingData* baseData = base->GetCompilingData();
    // Two cases lift the ban on deriving: a base that is a template base, and a pair in which both
    // classes are aliases.
    if (base->GetBoolAttribute(kAttrNameNotInheritable.text, &sealed) && sealed &&
        !(baseData && baseData->IsTemplateBase()) &&
        !(cls->HasAttribute(kAttrNameAlias) && base->HasAttribute(kAttrNameAlias)))
        return kCompileMsgClassNotInheritable;
    return 0;
}

// The method is a constructor or destructor the class may have; reports why not when report is set.
bool IsValidInitOrCleanup(CPrgCompileContext& context, CPrgElement* cls, CPrgElement* method, bool report) {
    // The tests form a chain, so a method that breaks several rules is reported for the first one
    // only. The answer is the same whether or not report is set.
    int id = 0;
    if (!IsEmptyText(method->GetDataTypeText()))
        id = kCompileMsgInitCleanupHasReturnType;
    else if (method->HasGroup0Children())
        id = kCompileMsgInitCleanupHasParameters;
    else if (method->HasAttribute(kAttrNameInlineMethod))
        id = kCompileMsgInitCleanupEmbedded;
    if (id && report) ReportCompileMessage(context, method, id, cls->GetName(), method->GetName());
    return id == 0;
}

}  // namespace

CPrgElement* CPrgCompileContext::ResolveBaseClass(CPrgElement* cls, bool excludeTemplateBases) {
    // Without this exit the default base class, which has no base text, would be given itself as
    // its base below.
    if (cls == defaultBaseClass) return nullptr;
    const WCHAR* text = cls->GetValueText();
    CPrgElement* base = nullptr;
    if (IsEmptyText(text)) {
        // Constant classes and classes with a purpose get no implied base; they have one only when
        // they name it.
        if (cls->IsConstantClass() || cls->GetClassPurpose() != 0) return nullptr;
        base = defaultBaseClass;
    } else {
        CPrgDataType type;
        if (const int id = type.ParseText(text)) {
            ReportCompileMessage(*this, cls, id, text);
            return nullptr;
        }
        if (type.typeIndex == kLangIdVint)
            type.typeIndex = environment->wideIntegers ? kLangIdLong : kLangIdInt;
        // An index of 0 or more means the text named a type from the language table, and a base
        // has to be a class.
        if (type.typeIndex >= 0) {
            ReportCompileMessage(*this, cls, kCompileMsgBadBaseClassName, cls->GetName(), text);
            return nullptr;
        }
        base = ResolveClass(cls->GetDocPackageElement(), type, cls, excludeTemplateBases);
    }
    if (!base) return nullptr;
    const int id = CheckBaseCompatibility(cls, base);
    // These two messages take only the name of the base, the others take the class and the base.
    if (id == kCompileMsgConstantClassAsBase || id == kCompileMsgClassNotInheritable)
        ReportCompileMessage(*this, cls, id, base->GetName());
    else if (id)
        ReportCompileMessage(*this, cls, id, cls->GetName(), base->GetName());
    // A base that breaks a rule is not handed out, so the class goes on as one without a base.
    return id ? nullptr : base;
}

void CPrgCompileContext::FindConstructorAndDestructor(CPrgElement* cls, CPrgElement** constructor,
                                                      CPrgElement** destructor, bool report) {
    *constructor = *destructor = nullptr;
    CPrgElementGroup* members = cls->GetChildGroupIfAny(1);
    // Going backwards makes the earliest valid method win: with constructors at 2 and 5, the one
    // at 5 is stored first and then replaced. A null group starts at -1 and skips the loop.
    for (std::int64_t i = members ? members->GetCount() - 1 : -1; i >= 0; --i) {
        CPrgElement* method = members->GetAt(i);
        if (method->GetKind() != kPrgKindMethod) continue;
        CPrgElement** slot = method->IsSameName(kClassInitMethodName)      ? constructor
                             : method->IsSameName(kClassCleanupMethodName) ? destructor
                                                                           : nullptr;
        // An invalid method leaves the slot as it was, so a valid one elsewhere in the class still
        // counts.
        if (slot && IsValidInitOrCleanup(*this, cls, method, report)) *slot = method;
    }
}

void CPrgCompileContext::NameConstructorAndDestructor(CPrgElement* cls) {
    CPrgElement* methods[2];
    // Reporting is off, because this call only renames and should add no messages about invalid
    // methods.
    FindConstructorAndDestructor(cls, &methods[0], &methods[1], false);
    for (CPrgElement* method : methods) {
        if (!method) continue;
        // A class A with a method named init gets A_init.
        CWString name(cls->GetName());
        name.AddChar(u'_');
        name.Append(method->GetName());
        method->SetName(name.GetText());
    }
}

// ended collects classes whose chains are known to end and is shared between calls. Reaching one
// of them stops the walk, so common bases are not walked again.
void CPrgCompileContext::BreakBaseClassCycle(CPrgElement* cls, CClassSet& ended) {
    std::vector<CPrgElement*> chain;
    std::unordered_map<const CPrgElement*, std::size_t> passed;
    for (CPrgElement* c = cls; c && !ended.count(c);) {
        // A failed insert means c was met before. For A to B to C to A, chain holds A, B, C and c
        // is A again.
        if (!passed.emplace(c, chain.size()).second) {
            // The report starts at the class asked about, which may only lead into the cycle. A
            // class that is its own base has a chain of one and is named twice.
            ReportCompileMessage(*this, chain[0], kCompileMsgBaseClassCycle, chain[0]->GetName(),
                                 chain.size() > 1 ? chain[1]->GetName() : chain[0]->GetName());
            for (std::size_t i = 1; i < chain.size(); ++i)
                ReportCompileMessage(*this, chain[i], kCompileMsgBaseClassCycleStep, chain[i]->GetName(),
                                     (i + 1 < chain.size() ? chain[i + 1] : c)->GetName());
            // Cutting the last link opens the cycle. In the example C loses its base, while A and
            // B keep theirs.
            chain.back()->GetCompilingData()->MakeDeclaration().baseClass = nullptr;
            break;
        }
        chain.push_back(c);
        const CPrgElementCompilingData* data = c->GetCompilingData();
        c = data ? data->Declaration().baseClass : nullptr;
    }
    // After the cut these chains do end, so a later call that starts at B stops at once and the
    // cycle is reported once.
    ended.insert(chain.begin(), chain.end());
}
