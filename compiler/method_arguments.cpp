// Arguments that name a method: the method found by name or class path and checked against the method
// the parameter gives as template (signature, static flag, embedded methods only as call forms).
#include "base/lang_table.h"
#include "base/name_rules.h"
#include "base/prg_element_kind.h"
#include "compiler/compile_context.h"
#include "compiler/compile_message.h"
#include "compiler/statement_nodes.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"

namespace {

// Past one bracketed group starting at p (nested groups and quoted texts skipped); null when it does not
// close.
const WCHAR* SkipBracketGroup(const WCHAR* p) {
    // The caller must stand on an opening bracket: whatever is neither round nor square is taken
    // as a curly one.
    const WCHAR open = *p;
    const WCHAR close = open == u'(' ? u')' : open == u'[' ? u']' : u'}';
    for (++p; *p; ++p) {
        if (*p == close) return p + 1;
        if (*p == u'"' || *p == u'\'') {
            // Brackets inside a quoted text do not count. The inner loop stops on the closing
            // quote, which the outer loop then steps over; a backslash hides the next character,
            // unless the text ends there.
            const WCHAR quote = *p;
            for (++p; *p && *p != quote; ++p)
                if (*p == u'\\' && p[1]) ++p;
            if (!*p) return nullptr;
        } else if (*p == u'(' || *p == u'[' || *p == u'{') {
            p = SkipBracketGroup(p);
            if (!p) return nullptr;
            // The recursive call returns the place after the inner group, and the loop adds one
            // again. In "(a(b)c)" it returns the c; without the step back, c would be skipped, or
            // the outer bracket if it stood there.
            --p;
        }
    }
    return nullptr;
}

bool IsOpenBracket(WCHAR c) { return c == u'(' || c == u'[' || c == u'{'; }

// Follows an error placed on the argument with a message placed on the method, so that both places
// can be found.
void ReportMethodLocation(CPrgCompileContext& context, CPrgElement* method) {
    ReportCompileMessage(context, method, kCompileMsgMethodLocation, method->GetName());
}

}  // namespace

// Accepts parts joined by dots, each with at most one bracket group, when the last part ends in
// round brackets. "a.b(x).c()" passes; "a.b(x).c" and "a[0]" do not, nor does "f(x)(y)", where a
// second group follows directly.
bool IsCallFormText(const WCHAR* text) {
    const WCHAR* p = text;
    while (*p == u' ' || *p == u'\t') ++p;
    bool endsInCall = false;
    while (*p) {
        const WCHAR* name = SkipNameToken(p);
        // Takes dotted names in one go, but only where a name follows the dot directly; a dot with
        // blanks after it is left to the end of the outer loop.
        while (name != p && *name == u'.' && SkipNameToken(name + 1) != name + 1)
            name = SkipNameToken(name + 1);
        if (name == p) return false;
        p = name;
        while (*p == u' ' || *p == u'\t') ++p;
        // Reset for each part, so that only the brackets of the last one decide.
        endsInCall = false;
        if (IsOpenBracket(*p)) {
            endsInCall = *p == u'(';
            p = SkipBracketGroup(p);
            if (!p) return false;
            while (*p == u' ' || *p == u'\t') ++p;
        }
        if (!*p) return endsInCall;
        if (*p != u'.') return false;
        ++p;
        while (*p == u' ' || *p == u'\t') ++p;
    }
    // Reached by an empty or blank text and by one that ends after a dot.
    return false;
}

// Returns 1 when the method fits and 0 after reporting why not. callFormAllowed tells whether an
// embedded method may pass if its code is a single plain call.
int CPrgCompileContext::CheckMatchedMethod(CPrgElement* node, CPrgElement* provided,
                                           CPrgElement* templateMethod, bool callFormAllowed) {
    if (!provided) {
        ReportCompileMessage(*this, node, kCompileMsgNoMatchMethod);
        return 0;
    }
    const bool go = GetTargetLanguage() == kTargetLanguageGo;
    // With a template, signature and static flag must agree with it; without one, the method has
    // to be static. For Go the static flag is not looked at in either case.
    if (templateMethod) {
        int failure = 0;
        if (!HaveSameSignature(provided, templateMethod))
            failure = kCompileMsgMatchMethodFormatDiffers;
        else if (!go && provided->IsStatic() != templateMethod->IsStatic())
            failure = kCompileMsgMatchMethodStaticDiffers;
        if (failure) {
            ReportCompileMessage(*this, node, failure, provided->GetName(), templateMethod->GetName());
            ReportMethodLocation(*this, provided);
            ReportMethodLocation(*this, templateMethod);
            return 0;
        }
    } else if (!go && !provided->IsStatic()) {
        ReportCompileMessage(*this, node, kCompileMsgMatchMethodNotStatic, provided->GetName());
        ReportMethodLocation(*this, provided);
        return 0;
    }
    const CPrgElementCompilingData* data = provided->GetCompilingData();
    // A method that is not embedded needs no further test.
    if (!data || !data->IsEmbeddedMethod()) return 1;
    const CPrgElementGroup* body = provided->GetChildGroupIfAny(1);
    // A body of several lines cannot be a single call, so line stays null and the method is
    // refused below.
    const CPrgElement* line = body && body->GetCount() == 1 ? body->GetAt(0) : nullptr;
    const CPrgElementCompilingData* lineData = line ? line->GetCompilingData() : nullptr;
    const bool callForm = lineData && (lineData->flags & PECD_EMBEDDED_CODE) &&
                          lineData->Extension().macroName.IsEmpty() && IsCallFormText(line->GetName());
    // Both conditions are needed: a fitting call form is still refused where the caller does not
    // allow it.
    if (callFormAllowed && callForm) return 1;
    ReportCompileMessage(*this, node, kCompileMsgMatchMethodEmbedded, provided->GetName());
    ReportMethodLocation(*this, provided);
    return 0;
}

int CPrgCompileContext::BindMethodArgument(CPrgElement* argument, CPrgElement* templateMethod) {
    if (IsEmptyText(argument->GetName())) {
        ReportCompileMessage(*this, argument, kCompileMsgRequiredArgumentOmitted);
        return 0;
    }
    CWString path;
    if (argument->GetMethodType() == kPrgStatementLeaf && IsValidName(argument->GetName())) {
        path.Assign(argument->GetName());
    } else if (argument->GetMethodType() == kPrgMethodTypeNone && argument->HasName(u".")) {
        const std::int64_t count = argument->GetGroup0Count();
        // A chain needs a class and a method name, hence at least two parts.
        if (count < 2) {
            ReportCompileMessage(*this, argument, kCompileMsgArgumentCountTooFew, u".", 2,
                                 static_cast<int>(count));
            return 0;
        }
        for (std::int64_t i = 0; i < count; ++i) {
            const CPrgElement* part = argument->GetGroup0ElementAt(i);
            // Each part must be a plain name and no word of the language table. Parts A, B and C
            // give the path "A.B.C"; one bad part ends the binding before the node is changed.
            if (part->GetMethodType() != kPrgStatementLeaf || !IsValidName(part->GetName()) ||
                LookupLangTableEntryByKey(part->GetName(), part->GetNameHash(), 0, kLangIdLast)) {
                ReportCompileMessage(*this, argument, kCompileMsgBadTypeNameText, part->GetName());
                return 0;
            }
            if (i > 0) path.AddChar(u'.');
            path.Append(part->GetName());
        }
    } else {
        ReportCompileMessage(*this, argument, kCompileMsgNoStaticMethodName);
        return 0;
    }
    CPrgElement* method = FindMethodByPath(argument->GetDocPackageElement(), argument->GetOwnerClass(),
                                           path.GetText(), false, argument);
    // False for callFormAllowed means that an embedded method is refused here whatever its code
    // looks like.
    if (!method || !CheckMatchedMethod(argument, method, templateMethod, false)) return 0;
    // The node is rewritten only after every check has passed, so a refused argument keeps its
    // operands. The text comes from the local path, not from the parts being replaced.
    argument->ResetWithName(path.GetText());
    CPrgElementCompilingData* data = ResetNodeData(argument, true);
    data->resolvedElement = method;
    // This flag makes QualifyStaticAccess leave the node alone, though it resolves to a method
    // that may be static.
    data->flags |= PECD_METHOD_REFERENCE;
    return 1;
}
