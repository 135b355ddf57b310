// Setting the attribute pass's bits of classes and members from their attribute records, restoring base
// classes and method types, and running a step again on the compiled program.
#include "compiler/tests/step_rerun.h"

#include <string>
#include <vector>

#include "base/attr_words.h"
#include "base/prg_element_kind.h"
#include "model/prg_doc_data.h"
#include "model/prg_element.h"

namespace {

// An absent attribute and an empty value both come back as an empty text, so callers cannot tell
// them apart and treat both as not set.
std::u16string AttributeText(const CPrgElement* element, const WCHAR* name) {
    CWString text;
    return element->GetAttributeValueTextByName(name, text) ? std::u16string(text.GetText()) : u"";
}

// Bits are only added, so one that is already set stays whatever the attribute says. An element
// without compiling data is passed over, not given new data.
void SetBits(CPrgElement* element) {
    CPrgElementCompilingData* data = element->GetCompilingData();
    if (!data) return;
    // Values as written or as the attribute pass leaves them: a boolean word, a choice index.
    const std::u16string global = AttributeText(element, u"@全局类");
    if (global == u"真" || global == u"true" || global == u"1") data->flags |= PECD_GLOBAL_CLASS;
    const std::u16string virtualText = AttributeText(element, u"@虚拟方法");
    // Overridable implies virtual: "可覆盖" or index 0 sets both bits, "不可覆盖" or index 1 the virtual
    // bit alone, and any other text neither.
    if (virtualText == u"可覆盖" || virtualText == u"0") data->flags |= PECD_VIRTUAL | PECD_OVERRIDABLE;
    if (virtualText == u"不可覆盖" || virtualText == u"1") data->flags |= PECD_VIRTUAL;
    // The presence of the attribute decides here, not its value.
    if (element->GetKind() == kPrgKindMethod && element->HasAttribute(kAttrNameInlineMethod))
        data->flags |= PECD_EMBEDDED_METHOD;
    // The name is read for every element but stored for classes alone; an empty one leaves an
    // earlier altOutName in place.
    const std::u16string alias = AttributeText(element, kAttrNameAlias.text);
    if (element->GetKind() == kPrgKindClass && !alias.empty())
        data->MakeExtension().altOutName.Assign(alias.c_str());
}

}  // namespace

// Reaches the top-level elements and their direct members; parameters and locals are not visited.
void SetAttributeBits(CPrgDocData* document) {
    CPrgElementGroup& top = document->GetTopGroup();
    for (std::int64_t i = 0; i < top.GetCount(); ++i) {
        CPrgElement* cls = top.GetAt(i);
        SetBits(cls);
        const CPrgElementGroup* members = cls->GetChildGroupIfAny(1);
        for (std::int64_t m = 0; members && m < members->GetCount(); ++m) SetBits(members->GetAt(m));
    }
}

CPrgDocData* LoadPackageText(CTestProject& project, const std::u16string& package,
                             const std::u16string& program, const std::u16string& path) {
    return project.LoadDocumentText(
        u"<Quarr程序 类型 = \"通常\" 版本 = 1 />\n\n包 " + package + u"\n" + program, path);
}

namespace {

// Holds the document and the element's id instead of a pointer, so that after the compile the
// method is looked up afresh and one that no longer exists is simply skipped.
struct MethodTypeRecord {
    CPrgDocData* document;
    std::uint64_t id;
    int methodType;
};

// The method types of every class member, which a later step may change (an event receiver that does
// not match its event becomes an ordinary method).
std::vector<MethodTypeRecord> RecordMethodTypes(CTestProject& project) {
    std::vector<MethodTypeRecord> records;
    for (std::int64_t d = 0; d < project.documents.GetCount(); ++d) {
        CPrgDocData* document = project.documents.GetAt(d).data;
        CPrgElementGroup& top = document->GetTopGroup();
        for (std::int64_t i = 0; i < top.GetCount(); ++i) {
            const CPrgElementGroup* members = top.GetAt(i)->GetChildGroupIfAny(1);
            for (std::int64_t m = 0; members && m < members->GetCount(); ++m)
                if (members->GetAt(m)->GetKind() == kPrgKindMethod)
                    records.push_back(
                        {document, members->GetAt(m)->GetId(), members->GetAt(m)->GetMethodType()});
        }
    }
    return records;
}

}  // namespace

// The order matters: unused elements are kept and method types recorded before the compile, while
// bits, base classes and method types are restored after it, since the compile is what may change
// them.
std::vector<std::u16string> RerunStep(CTestProject& project, void (CPrgCompileContext::*step)()) {
    project.KeepUnused();
    const std::vector<MethodTypeRecord> methodTypes = RecordMethodTypes(project);
    // The result is not looked at, so a program that fails to compile still gets its step run
    // again.
    project.Compile();
    for (const MethodTypeRecord& record : methodTypes)
        if (CPrgElement* method = record.document->FindElementById(record.id))
            method->SetMethodType(record.methodType);
    for (std::int64_t d = 0; d < project.documents.GetCount(); ++d) {
        CPrgDocData* document = project.documents.GetAt(d).data;
        SetAttributeBits(document);
        // A step may have dropped base classes the first time.
        CPrgElementGroup& top = document->GetTopGroup();
        for (std::int64_t i = 0; i < top.GetCount(); ++i)
            if (CPrgElementCompilingData* data = top.GetAt(i)->GetCompilingData())
                if (top.GetAt(i)->GetKind() == kPrgKindClass)
                    data->MakeDeclaration().baseClass = project.context.ResolveBaseClass(top.GetAt(i), true);
    }
    // Cleared last before the step, so that messages of the compile and of resolving the base
    // classes stay out of the result.
    project.helper.messages.clear();
    (project.context.*step)();
    std::vector<std::u16string> shown;
    for (const RecordedMessage& message : project.helper.messages) {
        const CPrgElement* cls = message.element ? message.element->GetOwnerClass() : nullptr;
        // A member is shown with its class in front, as "甲.做"; a class, or a message without an
        // element, gets no prefix.
        std::u16string where = cls && cls != message.element ? std::u16string(cls->GetName()) + u"." : u"";
        shown.push_back(where + message.elementName + u": " + message.text);
    }
    return shown;
}
