// Go declarations: local, member and static variables and constants with their initial values, default
// initialisers, value files embedded into the program and property assignments from attributes.
#include <filesystem>
#include <string>
#include <system_error>

#include "model/gen_code_emit.h"
#include "model/prg_element.h"
#include "platforms/server/go_expression_helpers.h"
#include "platforms/server/go_literal.h"
#include "platforms/server/ps_go_class_generator.h"
#include "port/os_path.h"

using namespace go_gen;

namespace {

// Turns a variable or constant of the program into Go source lines. DeclareVariable drives the
// work: it asks EmbedValueFile for an embed directive, picks an initial value with
// DefaultInitialiser as the last resort, writes the declaration and ends with
// WriteAttributeAssignments. The output is spread over the caller's writer, the package-level
// writer and the m_sections writers, because a Go struct field cannot carry an initial value and
// Go has no static locals. The two text helpers return an empty string when there is nothing to
// add.
constexpr WCHAR kValueFileAttribute[] = u"@服务器.值文件";
constexpr WCHAR kTagAttribute[] = u"@服务器.标签";

// Compares whole names exactly and returns the first match; null means that the element lacks the
// attribute.
const CPrgAttribute* FindAttributeByName(const CPrgElement* element, const WCHAR* name) {
    for (std::int64_t i = 0; i < element->GetAttributeCount(); ++i) {
        const CPrgAttribute* attribute = element->GetAttributeAt(i);
        if (std::u16string(attribute->GetName()) == name) return attribute;
    }
    return nullptr;
}

bool IsMember(const CPrgElement* element) {
    const CPrgElement* parent = element->GetParent();
    return parent && parent->GetKind() == kPrgKindClass;
}

// Compares the normalised spelling without touching the disk, so "a/./B.txt" equals "a/b.TXT",
// while two links to one file differ. The cast to unsigned char is needed because tolower is
// undefined for negative values.
bool SamePathNoCase(const std::filesystem::path& a, const std::filesystem::path& b) {
    const std::string x = a.lexically_normal().string();
    const std::string y = b.lexically_normal().string();
    if (x.size() != y.size()) return false;
    for (std::size_t i = 0; i < x.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(x[i])) != std::tolower(static_cast<unsigned char>(y[i])))
            return false;
    return true;
}

}  // namespace

// An empty result means that Go's zero value is enough, as for references, which start as nil. The
// returned pointer belongs to out and follows its lifetime.
const WCHAR* CPSGoClassGenerator::DefaultInitialiser(const CPrgElement* variable, CWString& out) {
    out.Free();
    if (variable->GetModifiers() & PRG_MOD_REFERENCE) return out.GetText();
    const CDataTypeRef type = TypeOf(variable);
    CWString element;
    if (type.dimensionCount >= 1 && type.dimensionCount <= 6) {
        // A basic type id decides first, so Category is consulted only for class types; classes of
        // category 5 and up are built like basic elements.
        const bool basic = type.basicTypeId >= 0 || Category(type.classElement) >= 5;
        if (type.basicTypeId >= 0)
            TypeNameOf(type.basicTypeId, nullptr, false, element);
        else if (type.classElement)
            ClassTypeName(false, type.classElement, true, element);
        // The number of dimensions is part of the function name: a basic element type T with
        // dimensions 3 and 4 gives quarr.MakeBaseSlice2[T](3, 4).
        out.Format(u"quarr.%s%I64d[%s](", basic ? u"MakeBaseSlice" : u"MakeObjSlice", type.dimensionCount,
                   element.GetText());
        for (std::int64_t i = 0; i < type.dimensionCount; ++i)
            out.AppendFormat(i == 0 ? u"%d" : u", %d", type.dimensions[i]);
        out.AddChar(u')');
    } else if (type.dimensionCount == 0 && type.classElement) {
        ClassTypeName(false, type.classElement, true, element);
        // Kind 2 runs QuarrInit on the new object and asserts its result back to the pointer type,
        // kind 3 needs just new, and other kinds leave out empty.
        const int kind = ObjectCreationKind(type.classElement);
        if (kind == 2) out.Format(u"new(%s).QuarrInit().(*%s)", element.GetText(), element.GetText());
        if (kind == 3) out.Format(u"new(%s)", element.GetText());
    }
    return out.GetText();
}

// Returns the go:embed directive for a variable with the value file attribute, after placing a
// copy of the file where Go can reach it. Whenever it returns empty text, DeclareVariable goes on
// as for an ordinary variable.
const WCHAR* CPSGoClassGenerator::EmbedValueFile(CPrgElement* variable, CWString& out) {
    out.Free();
    const CPrgAttribute* attribute = FindAttributeByName(variable, kValueFileAttribute);
    if (!attribute) return out.GetText();
    const CDataTypeRef type = TypeOf(variable);
    // Go embeds a single file into a string or a byte slice, hence a scalar of type 9 or a
    // one-dimensional array of type 0 whose length is given as 0.
    const bool text = type.basicTypeId == 9 && type.dimensionCount == 0;
    const bool bytes = type.basicTypeId == 0 && type.dimensionCount == 1 && type.dimensions[0] == 0;
    if (!text && !bytes) {
        Report(variable, kPsMsgValueFileType);
        return out.GetText();
    }
    // Go rejects an embed directive on a variable that has an initial value, so the two are
    // mutually exclusive.
    if (*variable->GetValueText()) {
        Report(variable, kPsMsgValueFileWithInit);
        return out.GetText();
    }
    CWString value;
    AttributePlainValue(attribute, value);
    const std::u16string resolved =
        m_state.paths ? m_state.paths->ResolveValueFilePath(value.GetText(), m_state.documentFolder.c_str())
                      : std::u16string();
    if (resolved.empty()) return out.GetText();
    const std::filesystem::path source(ToOsPath(resolved.c_str()));
    // An embed pattern cannot leave the directory of its package, so the file is copied into a
    // ValueFiles folder below the output folder.
    const std::filesystem::path folder =
        std::filesystem::path(ToOsPath(m_state.valueFileFolder.c_str())) / "ValueFiles";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        Report(nullptr, kPsMsgFolderNotCreated, FromOsPath(folder.string()).c_str());
        return out.GetText();
    }
    const std::filesystem::path target = folder / source.filename();
    const std::u16string from = FromOsPath(source.string());
    const std::u16string to = FromOsPath(target.string());
    // When the source already is the target there is nothing to copy, and copy_file would fail on
    // two equivalent paths.
    if (!SamePathNoCase(source, target)) {
        // Equal size and equal write time count as unchanged, which spares the copy on repeated
        // runs.
        const bool current =
            std::filesystem::exists(target, error) &&
            std::filesystem::file_size(target, error) == std::filesystem::file_size(source, error) &&
            std::filesystem::last_write_time(target, error) ==
                std::filesystem::last_write_time(source, error);
        if (!current) {
            error.clear();
            // The copy is stamped with the source's write time afterwards; without that the
            // comparison above would not match on the next run and the file would be copied again.
            std::filesystem::copy_file(source, target, std::filesystem::copy_options::overwrite_existing,
                                       error);
            if (!error)
                std::filesystem::last_write_time(target, std::filesystem::last_write_time(source), error);
            if (error) {
                Report(variable,
                       error == std::errc::file_exists ? kPsMsgFileCopyTargetExists : kPsMsgFileCopyFailed,
                       from.c_str(), to.c_str());
                return out.GetText();
            }
        }
    }
    // A source named help.txt gives "//go:embed ValueFiles/help.txt"; embed patterns use forward
    // slashes on every platform.
    out.Format(u"//go:embed ValueFiles/%s", FromOsPath(source.filename().string()).c_str());
    // Go accepts the directive only in a source file that imports embed, and the blank name is
    // needed because no code refers to the package.
    if (m_state.imports) m_state.imports->AddImport(u"embed", u"_", variable);
    // Recorded even when the existing copy was current, so the list does not depend on whether a
    // copy took place.
    m_state.producedFiles.push_back(to);
    return out.GetText();
}

void CPSGoClassGenerator::DeclareVariable(CPrgElement* variable, CGenCodeWriter& writer, std::int64_t indent,
                                          CGenCodeWriter& fileWriter) {
    if (Flags(variable) & PECD_EMITTED) return;
    const int kind = variable->GetKind();
    const bool isStatic = variable->IsStatic();
    const bool member = IsMember(variable);
    // True for locals and instance fields; constants and statics are the other case.
    const bool dynamic = kind == kPrgKindVariable && !isStatic;
    const bool reference = (variable->GetModifiers() & PRG_MOD_REFERENCE) != 0;
    const bool localMember = IsLocalClassMember(variable);
    const CDataTypeRef type = TypeOf(variable);

    CWString directive;
    if (kind == kPrgKindVariable) EmbedValueFile(variable, directive);
    CWString typeText;
    TypeText(true, type, true, localMember && !reference, typeText);
    if (localMember && type.dimensionCount > 1) Report(variable, kPsMsgLocalClassMemberArray);

    // Statics, including those declared inside a method, and class constants go to package level
    // without indent. A constant local to a method stays in the method's own text.
    const bool fileLevel = !dynamic && !(kind == kPrgKindConstant && !member);
    CGenCodeWriter& target = fileLevel ? fileWriter : writer;
    const std::int64_t targetIndent = fileLevel ? 0 : indent;

    CWString initial;
    // The directive has to stand directly above a package-level variable, so nothing else may be
    // written to target before the declaration line. A local or a field instead gets a temporary
    // package-level variable that holds the content and becomes its initial value.
    if (!directive.IsEmpty()) {
        if (fileLevel) {
            EmitCodeLines(target, variable, 0, directive.GetText());
        } else {
            MakeTempName(initial);
            EmitCodeLinesF(fileWriter, variable, u"%s\r\nvar %s %s", directive.GetText(), initial.GetText(),
                           typeText.GetText());
        }
    }
    CWString line;
    if (!dynamic)
        line.Append(kind == kPrgKindConstant ? u"const " : u"var ");
    else if (!member)
        line.Append(u"var ");
    line.AppendFormat(u"%s %s", GoOutName(variable), typeText.GetText());
    // Tags exist in Go for struct fields alone. A tag that cannot be converted is reported and the
    // field is still declared without it.
    if (dynamic && member) {
        const CPrgAttribute* tag = FindAttributeByName(variable, kTagAttribute);
        if (tag) {
            // A quoted value is converted as it stands; a bare one is quoted first.
            CWString quoted;
            CWString literal;
            quoted.Format(tag->GetValue()[0] == u'"' ? u"%s" : u"\"%s\"", tag->GetValue());
            if (ToGoStringLiteral(quoted.GetText(), literal))
                line.AppendFormat(u" %s", literal.GetText());
            else
                Report(variable, kPsMsgInvalidTag, tag->GetValue());
        }
    }

    CWString heldBack;
    // Sources are tried in order: a related constant, text that is already expanded, an array
    // value, a quoted value, a checked number and finally the default. The embedded temporary set
    // above outranks them.
    if (!reference && initial.IsEmpty()) {
        const CPrgElementCompilingData* data = Data(variable);
        const WCHAR* value = variable->GetValueText();
        CWString scratch;
        if (data && data->Declaration().relatedElement &&
            data->Declaration().relatedElement->GetKind() == kPrgKindConstant) {
            initial.Assign(StaticMemberName(data->Declaration().relatedElement, scratch));
        } else if (*value) {
            if (data && (data->flags2 & PECD2_EMBEDDED_VALUE_TEXT)) {
                initial.Assign(value);
            } else if (type.dimensionCount > 0) {
                // Go's composite literals start with their type: type text []int32 and value {1,
                // 2} give []int32{1, 2}.
                initial.Format(u"%s%s", typeText.GetText(), value);
            } else if (value[0] == u'\'' && type.classElement && Category(type.classElement) == 5 &&
                       ToGoStringLiteral(value, scratch)) {
                initial.AppendBuffer(scratch);
            } else {
                CheckNumericLiteral(value, type.basicTypeId, variable, initial);
            }
        } else if (kind == kPrgKindVariable && !localMember) {
            // Members of local classes are left out because an initial value for them ends in an
            // error report below.
            DefaultInitialiser(variable, initial);
            // The default of a static local is created when its declaration is first reached. The
            // code below counts on initial being empty after the move, so the package-level line
            // gets no value.
            if (isStatic && !member) heldBack = std::move(initial);
        }
    }
    if (kind == kPrgKindConstant && initial.IsEmpty()) Report(variable, kPsMsgInvalidConstant);
    if (!initial.IsEmpty()) {
        if (!dynamic || !member) {
            line.AppendFormat(u" = %s", initial.GetText());
        } else if (localMember) {
            Report(variable, kPsMsgLocalClassMemberInit);
        } else {
            // An instance field is set in a separate section, for example "pobjThis.count = 5", as
            // the struct declaration cannot hold the value.
            EmitCodeLinesF(m_sections[0], variable, u"pobjThis.%s = %s", GoOutName(variable),
                           initial.GetText());
        }
    }
    EmitCodeLines(target, variable, targetIndent, line.GetText());

    // The package-level flag starts as false, so the block written at the place of the declaration
    // assigns the default on the first pass and is skipped afterwards.
    if (!heldBack.IsEmpty()) {
        CWString flag;
        MakeTempName(flag);
        EmitCodeLinesF(fileWriter, variable, u"var %s bool", flag.GetText());
        EmitIndentedCodeLinesF(writer, variable, indent,
                               u"if %s == false {\r\n    %s = true\r\n    %s = %s\r\n}", flag.GetText(),
                               flag.GetText(), GoOutName(variable), heldBack.GetText());
    }

    if (kind != kPrgKindVariable || reference) return;
    // Locals are assigned right after their declaration, static variables in section 3 and
    // instance fields in section 2.
    if (!member) {
        WriteAttributeAssignments(variable, isStatic ? m_sections[3] : writer, isStatic ? 0 : indent);
    } else if (isStatic) {
        WriteAttributeAssignments(variable, m_sections[3], 0);
    } else {
        const bool assigned = WriteAttributeAssignments(variable, m_sections[2], 0);
        if (localMember && assigned) Report(variable, kPsMsgLocalClassMemberAttr);
        if (!localMember) AutoHookMember(variable, m_sections[1]);
    }
}

// Writes one assignment for each attribute that was parsed into a chain of members and tells
// whether there was at least one. The chain is followed up to its last member, which receives the
// value.
bool CPSGoClassGenerator::WriteAttributeAssignments(CPrgElement* element, CGenCodeWriter& writer,
                                                    std::int64_t indent) {
    bool wrote = false;
    for (std::int64_t i = 0; i < element->GetAttributeCount(); ++i) {
        const CPrgAttribute* attribute = element->GetAttributeAt(i);
        const auto* data = dynamic_cast<const CAttrCompilingData*>(attribute->GetParsedValue());
        if (!data || data->propertyMembers.GetCount() == 0) continue;
        CWString base;
        if (element->GetKind() == kPrgKindClass)
            base.Assign(u"pobjThis");
        else if (IsMember(element) && !element->IsStatic())
            base.Format(u"pobjThis.%s", GoOutName(element));
        else
            base.Assign(GoOutName(element));
        // Tracks the type of the expression in base, so that a static method can be given the
        // object converted to its own class.
        CDataTypeRef stepType = TypeOf(element);
        const std::int64_t count = data->propertyMembers.GetCount();
        // Steps before the last one read: a field appends ".name", an instance method ".name()",
        // and a static method wraps the path as "name(base)". Field label with chain font, size
        // and value 12 ends as "pobjThis.label.font.size = 12".
        for (std::int64_t k = 0; k + 1 < count; ++k) {
            const auto* step = static_cast<const CPrgElement*>(data->propertyMembers.GetAt(k));
            CWString name;
            if (step->GetKind() == kPrgKindVariable) {
                base.AppendFormat(u".%s", GoOutName(step));
            } else if (!step->IsStatic()) {
                base.AppendFormat(u".%s()", StaticMemberName(step, name));
            } else {
                CWString converted;
                WrapObjectConversion(converted, base.GetText(), step, stepType);
                CWString call;
                call.Format(u"%s(%s)", StaticMemberName(step, name), converted.GetText());
                base = std::move(call);
            }
            stepType = TypeOf(step);
        }
        const auto* last = static_cast<const CPrgElement*>(data->propertyMembers.GetAt(count - 1));
        CWString value;
        CWString scratch;
        // A constant is written by name; a literal is checked against the type the attribute
        // expects.
        if (data->referencedConstant)
            value.Assign(StaticMemberName(data->referencedConstant, scratch));
        else
            CheckNumericLiteral(attribute->GetValue(), static_cast<int>(data->valueBasicType), element,
                                value);
        CWString name;
        CWString line;
        if (last->GetKind() == kPrgKindVariable) {
            line.Format(u"%s.%s = %s", base.GetText(), GoOutName(last), value.GetText());
        } else if (!last->IsStatic()) {
            line.Format(u"%s.%s(%s)", base.GetText(), StaticMemberName(last, name), value.GetText());
        } else {
            CWString converted;
            WrapObjectConversion(converted, base.GetText(), last, stepType);
            line.Format(u"%s(%s, %s)", StaticMemberName(last, name), converted.GetText(), value.GetText());
        }
        EmitCodeLines(writer, element, indent, line.GetText());
        wrote = true;
    }
    return wrote;
}
