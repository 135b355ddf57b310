/*
 * Writes the wrapper program as a tree of elements: a public class per type record, whose methods
 * call the COM members by name. CollectWrapperRecords fills the record list from the library's
 * coclasses, and BuildWrapperProgram then generates a class for each entry. Naming a referenced
 * type can append its record, so the list grows during generation and the loop also reaches the
 * types added on the way. Each class has a CWrapperWriter of its own, which holds the names
 * already used and the member ids left to the base class. Reading failures gather in one list and
 * end up as text lines ahead of the classes.
 */
#include "platforms/windows/plugin/pw_com_wrapper_program.h"

#include <set>

#include "base/prg_element_kind.h"
#include "model/literal_text.h"
#include "model/prg_doc_data.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"
#include "platforms/windows/build/win_message_table.h"
#include "platforms/windows/plugin/pw_message_box.h"
#include "system/plugin_system_helpers.h"

namespace {

// Formats a text of the message catalogue. Calls can be nested, as in Text(19, Text(31).c_str(),
// ...), because temporaries in the argument list live until the outer call has returned. The
// trailing FormatArg(0) keeps the array non-empty and is not counted.
template <typename... A>
std::u16string Text(int id, const A&... values) {
    const FormatArg list[] = {FormatArg(values)..., FormatArg(0)};
    CWString out;
    FormatCatalogueMessageV(id, FormatArgs(list, sizeof...(A)), out);
    return out.GetText();
}

std::u16string Quoted(const std::u16string& text) {
    CWString out;
    QuoteTextLiteral(text.c_str(), out);
    return out.GetText();
}

std::u16string GuidText(const GUID& guid) {
    CWString text;
    GuidToText(guid, text);
    return text.GetText();
}

std::u16string NumberText(std::int64_t value) {
    CWString text;
    text.AssignInt64(value);
    return text.GetText();
}

// Relies on object, font and picture being consecutive codes, 12 to 14.
bool IsObjectType(int code) { return code >= kComProgObject && code <= kComProgPicture; }

// Everything one class's generation shares.
class CWrapperWriter {
public:
    // Keeps references to the records, library and failures, which must outlive the writer. A
    // writer serves a single class, since Generate does not clear m_inherited.
    CWrapperWriter(COMTypeRecordList& records, const TLIBATTR& library, bool outputNames,
                   std::vector<std::u16string>& failures)
        : m_records(records), m_library(library), m_outputNames(outputNames), m_failures(failures) {}

    void Generate(CPrgElement& element, std::size_t index);

private:
    // Can append to m_records, so no reference into that list may be held across a call.
    std::u16string TypeName(const COMTypeDesc& type, bool plain) {
        return ProgramTypeName(type, plain, m_records, &m_library, &m_failures);
    }
    // name can carry a number added by UniqueName; the attribute keeps the COM name as it was.
    void SetWrapperName(CPrgElement& element, const std::u16string& name, const std::u16string& comName) {
        element.SetName(name.c_str());
        if (m_outputNames) element.AddAttribute(u"@输出名", Quoted(comName).c_str());
    }
    // Tries the name itself, then the name with 1, 2 and so on until the insert succeeds: with
    // Open and Open1 taken, the result is Open2. The insert also reserves the result.
    std::u16string UniqueName(const std::u16string& name) {
        std::u16string unique = name;
        for (int n = 1; !m_taken.insert(unique).second; ++n) unique = name + NumberText(n);
        return unique;
    }
    // Child group 1 holds the members of a class and, in AddLine, the statements of a method;
    // group 0 holds a method's parameters. New members go to the end, so the order of generation
    // is the order in the class.
    CPrgElement& NewMember(int kind) {
        CPrgElementGroup* members = m_class->GetChildGroup(1);
        return *members->InsertNewElement(kind, members->GetCount());
    }
    // An empty returnType leaves the data type unset, as for setters and methods without a result.
    CPrgElement& NewMethod(const std::u16string& name, const std::u16string& comName, int methodType,
                           const std::u16string& doc, const std::u16string& returnType) {
        CPrgElement& method = NewMember(kPrgKindMethod);
        SetWrapperName(method, name, comName);
        method.SetModifiers(PRG_MOD_PUBLIC);
        method.SetMethodType(methodType);
        method.SetLineText(doc.c_str());
        if (!returnType.empty()) method.SetDataTypeText(returnType.c_str());
        return method;
    }
    CPrgElement& AddParam(CPrgElement& method, const std::u16string& name, const std::u16string& comName,
                          const std::u16string& type, const std::u16string& comment) {
        CPrgElementGroup* params = method.GetChildGroup(0);
        CPrgElement& param = *params->InsertNewElement(kPrgKindVariable, params->GetCount());
        SetWrapperName(param, name, comName);
        param.SetDataTypeText(type.c_str());
        param.SetLineText(comment.c_str());
        return param;
    }
    // The text goes in as an argument of %s, so a percent sign in it is not read as a format. The
    // returned element can own further lines, which is how branches are nested.
    static CPrgElement& AddLine(CPrgElement& owner, const std::u16string& text) {
        return *owner.GetChildGroup(1)->AddStatementFormat(u"%s", text.c_str());
    }
    std::u16string EnumClass(const COMTypeDesc& type) { return TypeName(type, true); }

    void GenerateEnum(const COMTypeRecord& record);
    void NoteInherited(const std::shared_ptr<CTypeInfo>& interface, int depth);
    void GenerateIdentity(const COMTypeRecord& record, const COMTypeRecord* events,
                          const std::u16string& baseName);
    void GenerateInitializer(const COMTypeRecord& record, const COMTypeRecord* events,
                             const std::u16string& baseName);
    void GenerateEvents(const COMTypeRecord& events, CPrgElement& receiver);
    void GenerateProperty(const COMMemberRecord& member);
    void GenerateFunction(const COMMemberRecord& member);
    std::u16string DefaultValue(const COMParamRecord& param, bool trailingOptional);

    COMTypeRecordList& m_records;
    const TLIBATTR& m_library;
    bool m_outputNames;
    std::vector<std::u16string>& m_failures;
    CPrgElement* m_class = nullptr;
    std::set<std::u16string> m_taken;
    // Member ids the base class already offers; Generate leaves them out of this class.
    std::set<MEMBERID> m_inherited;
    std::u16string m_prefix;  // "组件接口." for an OCX control
};

// Fills one class. An enumeration gets constants and nothing else; other types get their base,
// event handling and initializer first and then their own members. The helper names are thus
// claimed before the members' names, and on a clash it is the COM member that gets a number.
void CWrapperWriter::Generate(CPrgElement& element, std::size_t index) {
    m_class = &element;
    const COMTypeRecord record = m_records[index];  // the list may grow below
    SetWrapperName(element, record.name, record.name);
    element.SetLineText(record.doc.c_str());
    element.SetModifiers(PRG_MOD_PUBLIC);
    m_taken = {record.name};
    if (record.flags & kComRecordEnum) {
        GenerateEnum(record);
        return;
    }
    const bool ocx = (record.flags & kComRecordOcx) != 0;
    std::u16string baseName;
    // A control has its members written out here and calls them through m_prefix; other types
    // inherit them from the class of their default interface.
    if (record.defaultInterface && !ocx) {
        const int base = TypeRecordFor(record.defaultInterface, m_records, &m_library, &m_failures);
        if (base >= 0) {
            baseName = m_records[static_cast<std::size_t>(base)].name;
            NoteInherited(record.defaultInterface, 0);
        }
    }
    COMTypeRecord events;
    // The event interface is read with its retval parameters kept and is not added to m_records
    // here. A failed read is passed over, and the class is then written without events.
    const bool hasEvents =
        record.eventInterface && ReadType(record.eventInterface, false, &m_library, events, nullptr, true);
    m_prefix = ocx ? Text(15) + u"." : u"";
    GenerateIdentity(record, hasEvents ? &events : nullptr, baseName);
    for (const COMMemberRecord& member : record.members) {
        if (member.isConstant || m_inherited.count(member.memberId)) continue;
        // INVOKE_FUNC is 1, so another bit marks an accessor. Records with parameters are written
        // as methods in either case.
        const bool property = (member.invokeKind & ~INVOKE_FUNC) != 0 && member.params.empty();
        if (property)
            GenerateProperty(member);
        else
            GenerateFunction(member);
    }
    for (int which : {0, 1}) element.ReleaseEmptyChildGroup(which);
    // Comes after the members exist, because event branches are written before the handler methods
    // they call.
    element.ReparseFlaggedStatements();
}

// Also serves modules that hold only constants. The values are the integers that ReadVariable
// stored as default values.
void CWrapperWriter::GenerateEnum(const COMTypeRecord& record) {
    m_class->AddAttribute(u"@常量类", u"整数");
    for (const COMMemberRecord& member : record.members) {
        CPrgElement& constant = NewMember(kPrgKindConstant);
        SetWrapperName(constant, UniqueName(member.name), member.name);
        constant.SetModifiers(PRG_MOD_PUBLIC);
        constant.SetLineText(member.doc.c_str());
        constant.SetValueText(NumberText(member.returnType.defaultValue.integer).c_str());
    }
}

// The member ids of an interface and of its bases, which its wrapper class (the base class) carries.
// Bases that cannot be wrapped (IDispatch itself) are no failure of the library.
void CWrapperWriter::NoteInherited(const std::shared_ptr<CTypeInfo>& interface, int depth) {
    // The depth limit ends a chain of bases that leads back to itself; levels 0 to 16 are visited.
    if (!interface || depth > 16) return;
    // This call can append the interface to the records, so bases that can be read get classes of
    // their own too.
    const int index = TypeRecordFor(interface, m_records, &m_library, depth == 0 ? &m_failures : nullptr);
    if (index < 0) return;
    // Finished before the recursion, which can grow m_records and so invalidate a reference into
    // it.
    for (const COMMemberRecord& member : m_records[static_cast<std::size_t>(index)].members)
        m_inherited.insert(member.memberId);
    HREFTYPE href = 0;
    // Climbs through the first implemented type alone; a type without one ends the climb.
    if (interface->GetRefTypeOfImplType(0, href)) NoteInherited(interface->GetRefTypeInfo(href), depth + 1);
}

// Sets the base class and attributes that tie the class to its COM type, then adds event support.
// A control takes its base from the catalogue and has a receiver with four parameters. Other types
// derive from their default interface's class, or from COM对象类 when there is none, and with events
// get a manager variable and a receiver with six parameters.
void CWrapperWriter::GenerateIdentity(const COMTypeRecord& record, const COMTypeRecord* events,
                                      const std::u16string& baseName) {
    const std::u16string clsid = GuidText(record.guid);
    if (record.flags & kComRecordOcx) {
        m_class->SetValueText(Text(1).c_str());
        m_class->AddAttribute(Text(2).c_str(), Quoted(clsid).c_str());
        m_class->AddAttribute(u"@视窗.窗口组件", Quoted(Text(17)).c_str());
        if (!events) return;
        CPrgElement& receiver =
            NewMethod(UniqueName(Text(10)), Text(10), kPrgMethodEventReceiver, u"", u"整数");
        AddParam(receiver, Text(34), Text(34), Text(1), u"");
        AddParam(receiver, Text(35), Text(35), u"整数", u"");
        AddParam(receiver, Text(37), Text(37), u"整数", u"");
        AddParam(receiver, Text(38), Text(38), Text(8), u"");
        GenerateEvents(*events, receiver);
        return;
    }
    m_class->SetValueText((baseName.empty() ? std::u16string(u"COM对象类") : baseName).c_str());
    if (events) {
        CPrgElement& manager = NewMember(kPrgKindVariable);
        manager.SetName(UniqueName(Text(32)).c_str());
        manager.SetDataTypeText(Text(3).c_str());
    }
    if (record.flags & kComRecordCreatable) GenerateInitializer(record, events, baseName);
    if (!events) return;
    CPrgElement& receiver = NewMethod(UniqueName(Text(7)), Text(7), kPrgMethodEventReceiver, u"", u"整数");
    AddParam(receiver, Text(34), Text(34), Text(3), u"");
    AddParam(receiver, Text(35), Text(35), u"整数", u"");
    AddParam(receiver, Text(36), Text(36), u"COM对象类", u"");
    AddParam(receiver, Text(37), Text(37), u"整数", u"");
    AddParam(receiver, Text(38), Text(38), Text(8), u"");
    AddParam(receiver, Text(39), Text(39), Text(9), u"");
    GenerateEvents(*events, receiver);
}

// Writes the method that creates the object from its class id. Without events one statement is
// enough; with events the statement also receives the manager's name and the event interface's id.
void CWrapperWriter::GenerateInitializer(const COMTypeRecord& record, const COMTypeRecord* events,
                                         const std::u16string& baseName) {
    const std::u16string clsid = GuidText(record.guid);
    CPrgElement& init = NewMethod(UniqueName(Text(33)), Text(33), kPrgMethodTypeNone, Text(51), u"逻辑型");
    if (!events) {
        AddLine(init, Text(5, clsid.c_str()));
        return;
    }
    const std::u16string iid = GuidText(events->guid);
    const std::u16string create = Text(6, clsid.c_str(), Text(32).c_str(), iid.c_str());
    if (baseName.empty()) {
        AddLine(init, create);
        return;
    }
    // With a base class the method takes a parameter of that class, which callers may omit because
    // it defaults to 空对象. The create statement is nested under the test of this parameter; the two
    // statements that follow stand beside the test.
    CPrgElement& param = AddParam(init, Text(42), Text(42), baseName, Text(52));
    param.AddAttribute(u"@默认值", u"空对象");
    CPrgElement& test = AddLine(init, Text(18, Text(42).c_str()));
    AddLine(test, create);
    AddLine(init, Text(19, Text(31).c_str(), Text(42).c_str()));
    AddLine(init, Text(4, Text(32).c_str(), iid.c_str()));
}

// Per event a branch of the receiver that calls the event method with the converted arguments, and
// the event method itself.
void CWrapperWriter::GenerateEvents(const COMTypeRecord& events, CPrgElement& receiver) {
    // Cleared only when a branch is written, so skipped constants do not change the keywords: the
    // first event gets 如果, later ones 否则.
    bool first = true;
    for (const COMMemberRecord& event : events.members) {
        if (event.isConstant) continue;
        const int count = static_cast<int>(event.params.size());
        const std::u16string branch = first ? u"如果" : u"否则";
        first = false;
        // The text receives the event's member id and, for an event with parameters, also their
        // number.
        const std::u16string condition =
            count > 0 ? Text(11, branch.c_str(), Text(37).c_str(), static_cast<int>(event.memberId),
                             Text(38).c_str(), count)
                      : Text(43, branch.c_str(), Text(37).c_str(), static_cast<int>(event.memberId));
        const std::u16string method = Text(41) + event.name;
        std::u16string call = method + u" (";
        for (int j = 0; j < count; ++j) {
            const COMTypeDesc& type = event.params[static_cast<std::size_t>(j)].type;
            if (j > 0) call += u", ";
            // Enumerations must be tested first: their program type is integer (3), which would
            // also satisfy the range from byte (1) to text (10). Variants, and with them arrays,
            // fall through to the last case, which needs no type name.
            if (type.flags & kComTypeEnum) {
                call += Text(16, EnumClass(type).c_str(), Text(38).c_str(), j);
            } else if (type.programType >= kComProgByte && type.programType <= kComProgText) {
                call += Text(12, Text(38).c_str(), j, TypeName(type, true).c_str());
            } else if (IsObjectType(type.programType)) {
                call += Text(13, Text(38).c_str(), j, TypeName(type, true).c_str());
            } else {
                call += Text(14, Text(38).c_str(), j);
            }
        }
        call += u")";
        // The call is nested under its branch, while the handler becomes a method of the class
        // next to the receiver.
        CPrgElement& test = AddLine(receiver, condition);
        AddLine(test, call);
        CPrgElement& handler =
            NewMethod(UniqueName(method), method, kPrgMethodEventDefinition, event.doc, u"整数");
        for (const COMParamRecord& param : event.params)
            AddParam(handler, param.name, param.name, TypeName(param.type, true), param.doc);
    }
    AddLine(receiver, Text(49, u"返回"));
}

void CWrapperWriter::GenerateProperty(const COMMemberRecord& member) {
    // Asked for once, because getter and setter must share the name; a second call would give the
    // setter a number.
    const std::u16string name = UniqueName(member.name);
    const std::u16string type = TypeName(member.returnType, true);
    const bool isEnum = (member.returnType.flags & kComTypeEnum) != 0;
    if (member.invokeKind & INVOKE_PROPERTYGET) {
        CPrgElement& getter = NewMethod(name, member.name, kPrgMethodPropertyGetter, member.doc, type);
        // Object results are read through a different caller than simple values. The text for
        // enumerations takes the class name ahead of the call.
        const std::u16string reader = Text(IsObjectType(member.returnType.programType) ? 22 : 24);
        AddLine(getter,
                isEnum
                    ? Text(47, u"返回", type.c_str(), m_prefix.c_str(), reader.c_str(), member.name.c_str())
                    : Text(44, u"返回", m_prefix.c_str(), reader.c_str(), member.name.c_str(), type.c_str()));
    }
    if (member.invokeKind & (INVOKE_PROPERTYPUT | INVOKE_PROPERTYPUTREF)) {
        CPrgElement& setter = NewMethod(name, member.name, kPrgMethodPropertySetter, member.doc, u"");
        // The second test leaves out arrays of OLE_COLOR, which carry the colour flag but are
        // mapped to variant.
        const bool colour =
            (member.returnType.flags & kComTypeOleColor) && member.returnType.programType == kComProgInteger;
        if (colour) setter.AddAttribute(u"@值细节类型", u"颜色");
        AddParam(setter, Text(40), Text(40), type, colour ? Text(46) : u"");
        AddLine(setter,
                isEnum ? Text(48, m_prefix.c_str(), Text(20).c_str(), member.name.c_str(), Text(40).c_str())
                       : Text(45, m_prefix.c_str(), Text(20).c_str(), member.name.c_str(), Text(40).c_str()));
    }
}

// The default value in the parameter's own type, or for a trailing optional parameter without one the
// type's empty value; empty when there is none.
std::u16string CWrapperWriter::DefaultValue(const COMParamRecord& param, bool trailingOptional) {
    // A declared default comes first, then the empty value for a trailing optional parameter.
    // Enumeration parameters skip their declared default and take the second way, which gives 0
    // when they are optional.
    const COMTypeDesc& type = param.type;
    const int code = type.programType;
    if ((type.flags & kComTypeHasDefault) && !(type.flags & kComTypeEnum)) {
        const CTypeLibValue& value = type.defaultValue;
        // A decimal parameter may have its default stored as an integer, which is converted here.
        const double real =
            value.kind == CTypeLibValue::kReal ? value.real : static_cast<double>(value.integer);
        CWString text;
        // Must come before the narrowing to 32 bits at the end, which would cut large values.
        if (code == kComProgLong) return NumberText(value.integer);
        if (code >= kComProgSingle && code <= kComProgDate) {
            text.AssignDouble(real);
            return text.GetText();
        }
        if (code == kComProgBool)
            return (value.kind == CTypeLibValue::kText ? !value.text.empty() : value.integer != 0) ? u"真"
                                                                                                   : u"假";
        if (code == kComProgText) return Quoted(value.text);
        // The narrowing is signed, so a stored 4294967295 is written as -1.
        return NumberText(static_cast<std::int32_t>(value.integer));
    }
    if (!trailingOptional) return u"";
    if (code >= kComProgByte && code <= kComProgDate) return u"0";
    if (code == kComProgBool) return u"假";
    if (code == kComProgText) return u"\"\"";
    if (code >= kComProgVariant) return u"空对象";
    return u"";
}

// Writes a method that hands its arguments on to a caller named by the catalogue. For a member
// Item with parameter n and a text result the line reads 返回 (caller ("Item", 文本型, n)). An
// enumeration result is requested as 整数 and cast to its class in front of the caller. Without a
// result neither 返回 nor a type appears.
void CWrapperWriter::GenerateFunction(const COMMemberRecord& member) {
    const COMTypeDesc& result = member.returnType;
    const bool returns = result.programType != 0;
    const std::u16string type = returns ? TypeName(result, true) : u"";
    CPrgElement& method =
        NewMethod(UniqueName(member.name), member.name, kPrgMethodTypeNone, member.doc, type);
    const std::size_t count = member.params.size();
    std::u16string arguments;
    for (std::size_t i = 0; i < count; ++i) {
        const COMParamRecord& param = member.params[i];
        const bool colour =
            (param.type.flags & kComTypeOleColor) && param.type.programType == kComProgInteger;
        std::u16string comment = colour ? Text(46) : u"";
        // The line break separates the colour note from the parameter's own text, so it is added
        // only when both exist.
        if (colour && !param.doc.empty()) comment += u"\r\n";
        comment += param.doc;
        // plain is false here, so output parameters get the class form of their type, such as 整数类.
        CPrgElement& element = AddParam(method, param.name, param.name, TypeName(param.type, false), comment);
        // optionalCount counts from the end: with 3 parameters and 1 optional, only i = 2
        // satisfies i + 1 >= 3.
        const bool trailingOptional = i + static_cast<std::size_t>(member.optionalCount) >= count;
        const std::u16string value = DefaultValue(param, trailingOptional);
        if (!value.empty()) element.AddAttribute(u"@默认值", value.c_str());
        // Each argument brings its own comma, because the member name or the result type stands
        // before the list.
        arguments += u", ";
        if (param.type.flags & kComTypeEnum) arguments += u"(整数)";
        arguments += param.name;
    }
    const bool object = IsObjectType(result.programType);
    // Chooses by result, arguments and object type: with arguments a text result takes 25 and an
    // object 26, while a method with neither result nor arguments takes 30.
    const int caller =
        returns ? (count > 0 ? (object ? 26 : 25) : (object ? 29 : 28)) : (count > 0 ? 27 : 30);
    std::u16string line;
    if (returns) {
        const bool isEnum = (result.flags & kComTypeEnum) != 0;
        line = u"返回 (" + (isEnum ? u"(" + type + u")" : u"") + m_prefix + Text(caller) + u" (\"" +
               member.name + u"\", " + (isEnum ? u"整数" : type) + arguments + u"))";
    } else {
        line = m_prefix + Text(caller) + u" (\"" + member.name + u"\"" + arguments + u")";
    }
    AddLine(method, line);
}

}  // namespace

void GenerateWrapperClass(CPrgElement& element, COMTypeRecordList& records, std::size_t index,
                          const TLIBATTR& library, bool outputNames, std::vector<std::u16string>& failures) {
    CWrapperWriter(records, library, outputNames, failures).Generate(element, index);
}

// failures is taken by value: texts added during generation go into this copy, and the caller's
// list stays as it was. The document's former content is cleared.
void BuildWrapperProgram(CPrgDocData& document, COMTypeRecordList& records, const TLIBATTR& library,
                         bool outputNames, const std::u16string& manifestFile,
                         std::vector<std::u16string> failures) {
    document.Clear();
    CPrgElementGroup& top = document.GetTopGroup();
    CPrgElement* package = top.InsertNewElement(kPrgKindPackage, 0);
    package->SetName(Text(54, records.empty() ? u"" : records.front().name.c_str()).c_str());
    if (!manifestFile.empty()) package->AddAttribute(u"@视窗.外部清单文件", Quoted(manifestFile).c_str());
    // The size is read anew each turn. Wrapping a single coclass can append its default interface
    // at index 1, which the next turn wraps; the loop ends once no new records appear.
    for (std::size_t i = 0; i < records.size(); ++i) {
        CPrgElement* element = top.InsertNewElement(kPrgKindClass, top.GetCount());
        GenerateWrapperClass(*element, records, i, library, outputNames, failures);
    }
    if (failures.empty()) return;
    // Position 0 is the package, so the failure count and the numbered texts are inserted between
    // it and the first class.
    std::int64_t at = 1;
    top.InsertNewElement(kPrgKindTextLine, at++)
        ->SetLineText(Text(kPwMsgComFailureCount, static_cast<int>(failures.size())).c_str());
    for (std::size_t i = 0; i < failures.size(); ++i) {
        const std::u16string line = NumberText(i + 1) + u". " + failures[i];
        top.InsertNewElement(kPrgKindTextLine, at++)->SetLineText(line.c_str());
    }
}

// Starts the list with coclasses alone; interfaces and enumerations join later, when the generated
// code refers to them.
void CollectWrapperRecords(CTypeLib& library, const ComWrapperOptions& options, COMTypeRecordList& records,
                           std::vector<std::u16string>& failures) {
    for (int i = 0; i < library.GetTypeInfoCount(); ++i) {
        if (library.GetTypeInfoType(i) != TKIND_COCLASS) continue;
        std::shared_ptr<CTypeInfo> type = library.GetTypeInfo(i);
        const std::uint16_t flags = type->GetTypeAttr().wTypeFlags;
        // Each option lifts one exclusion, and a type must pass all three tests: a hidden coclass
        // that is not creatable needs both keepHidden and keepNonCreatable.
        if (((flags & TYPEFLAG_FRESTRICTED) && !options.keepInternal) ||
            ((flags & TYPEFLAG_FHIDDEN) && !options.keepHidden) ||
            (!(flags & TYPEFLAG_FCANCREATE) && !options.keepNonCreatable))
            continue;
        COMTypeRecord record;
        CWString error;
        if (ReadTypeWithError(type, false, &library.GetLibAttr(), record, error)) {
            records.push_back(std::move(record));
        } else if (error.GetLength() > 0) {
            failures.push_back(error.GetText());
        }
    }
}
