/*
 * Turns a name, as seen from a program element, into a filled NameLookupResult. ResolveNameText
 * picks the route by the first character: an "@" name is looked up in the attribute tables, other
 * text is walked part by part through property members, where the type of one property gives the
 * class searched for the next. A caller that already knows the class can enter at
 * FindPropertyMember. Both routes build a CAttrValueDescription and store it with the holder and
 * the document it belongs to. On failure the result is left untouched, and nothing is kept between
 * calls.
 */
#include "editor/view/ne_name_resolution.h"

#include <string_view>
#include <utility>

#include "base/attr_table.h"
#include "base/file_path.h"
#include "base/hashed_text.h"
#include "base/lang_table.h"
#include "model/attr_applies.h"
#include "model/name_lookup_result.h"
#include "model/prg_data_type.h"
#include "model/prg_doc_data_group.h"
#include "model/prg_element.h"
#include "model/prg_element_group.h"

namespace {

// The value kind of a built-in type by its place in the language's table: 5 (long integer) gives 2,
// 0 to 4 give 1, 6 and 7 give 3, 8 gives 4, 9 gives 5; other types 0.
std::int32_t ValueKindOfBuiltinType(std::int32_t index) {
    if (index == kLangIdLong) return 2;
    if (index >= 0 && index <= 4) return 1;
    if (index == 6 || index == 7) return 3;
    if (index == 8) return 4;
    if (index == 9) return 5;
    return 0;
}

// The parameter of a property-write method that takes the value: the only one, or the second when static.
const CPrgElement* ValueParameter(const CPrgElement& setter) {
    const CPrgElementGroup* parameters = setter.GetChildGroupIfAny(0);
    // The index depends on static because parameter 0 of a static method is not the value. With
    // too few parameters the answer is null, which the callers turn into empty text.
    const std::int64_t at = setter.IsStatic() ? 1 : 0;
    return parameters && parameters->GetCount() > at ? parameters->GetAt(at) : nullptr;
}

// The data-type text of a property's value.
const WCHAR* PropertyTypeText(const CPrgElement& member) {
    // A setter's own data type says nothing about the property, so the type is read from its value
    // parameter. Variables and getters carry it themselves.
    if (member.GetKind() == kPrgKindMethod && member.GetMethodType() == kPrgMethodPropertySetter) {
        const CPrgElement* value = ValueParameter(member);
        return value ? value->GetDataTypeText() : kEmptyText;
    }
    return member.GetDataTypeText();
}

// A property variable serves for reading and writing, so the getter flag counts for methods only.
// The extra parameter of a static method is taken off first: a static setter with 2 parameters
// counts as 2 - 1 = 1 and matches, a non-static one with 2 does not.
bool IsPropertyOfKind(const CPrgElement& member, bool getter) {
    if (member.GetKind() == kPrgKindVariable) return member.IsPropertyVariable();
    if (member.GetKind() != kPrgKindMethod) return false;
    const std::int64_t parameters = member.GetChildGroupCount(0) - (member.IsStatic() ? 1 : 0);
    return getter ? member.GetMethodType() == kPrgMethodPropertyGetter && parameters == 0
                  : member.GetMethodType() == kPrgMethodPropertySetter && parameters == 1;
}

// A name that never names a property: empty, commented out, or one of the language's own names.
bool CanNameProperty(const WCHAR* name, std::uint32_t hash) {
    // The order of the tests matters: name[0] is read only once the text is known not to be empty,
    // and name[1] only after a slash, so reading stops at the terminator at the latest.
    return !IsEmptyText(name) && !(name[0] == u'/' && name[1] == u'/') &&
           !LookupLangTableEntryByKey(name, hash, 0, kLangTableSize - 1);
}

// The property member of the class or its base classes, or null.
CPrgElement* FindProperty(const CPrgDocDataGroup& group, CPrgElement* cls, const WCHAR* name, bool getter) {
    const std::uint32_t hash = HashWideText(name);
    if (!CanNameProperty(name, hash)) return nullptr;
    CMPtrArray chain;  // the classes passed, against cycles
    // The search goes from the class to its bases, so a member of the derived class wins over one
    // of the same name in a base. A member of the wrong kind does not end it: a class with only
    // the setter still lets a base class supply the getter.
    for (; cls; cls = group.ResolveBaseClass(cls, chain)) {
        const CPrgElementGroup* members = cls->GetChildGroupIfAny(1);
        for (std::int64_t i = 0, n = members ? members->GetCount() : 0; i < n; ++i) {
            CPrgElement* member = members->GetAt(i);
            if (member->HasName(name, hash) && IsPropertyOfKind(*member, getter)) return member;
        }
    }
    return nullptr;
}

// The class a property's value is an object of, or null for a built-in type.
CPrgElement* PropertyClass(const CPrgDocDataGroup& group, const CPrgElement& member) {
    // The type text is looked up from the package of the member itself, not of the class the
    // search began in, since an inherited member may sit in another document.
    return group.FindClassByTypeText(member.GetDocPackageElement(), PropertyTypeText(member), false, nullptr, true);
}

// The description of a property: its value's type, remark, choices, extra text and the folder of the
// document that declares it.
CAttrValueDescription DescribeProperty(const CPrgDocDataGroup& group, const CPrgElement& member) {
    CAttrValueDescription d;
    CPrgDataType type;
    // ParseText gives 0 on success. A negative typeIndex then means the type is not built in, and
    // only in that case is a class looked for.
    const bool parsed = type.ParseText(PropertyTypeText(member)) == 0;
    const CPrgElement* typeClass = parsed && type.typeIndex < 0 ? PropertyClass(group, member) : nullptr;
    // A class that was found is shown by its qualified name. Built-in types, texts that do not
    // parse and classes not found keep the text as declared.
    if (typeClass) typeClass->GetQualifiedClassName(d.typeText);
    else d.typeText.Assign(PropertyTypeText(member));
    d.valueType = parsed && type.typeIndex >= 0 ? ValueKindOfBuiltinType(type.typeIndex) : 0;
    int detail = 0;
    member.GetPropertyValueDetail(typeClass, &detail, &d.choices, nullptr, &d.extraText);
    d.detailType = detail;
    if (member.GetKind() == kPrgKindMethod && member.GetMethodType() == kPrgMethodPropertySetter) {
        const CPrgElement* value = ValueParameter(member);
        // A setter's remark gets a second line for its value parameter, such as "Sets the width"
        // followed by "size: in pixels".
        d.remark.Format(u"%s\r\n%s: %s", member.GetLineText(), value ? value->GetName() : kEmptyText,
                        value ? value->GetLineText() : kEmptyText);
    } else {
        d.remark.Assign(member.GetLineText());
    }
    // The folder stays empty when the declaring document has no entry in the group or its entry
    // has no path.
    const CPrgDocDataGroupEntry* entry = group.FindEntryByDocData(member.GetDocument());
    if (entry && !IsEmptyText(entry->path)) ExtractFolderPath(entry->path, d.moduleFolder);
    return d;
}

// The description of an attribute row.
CAttrValueDescription DescribeAttribute(const CPrgAttrDef& row) {
    CAttrValueDescription d;
    d.valueType = row.valueKind;
    // Here reserved1 carries the detail type and reserved2 the extra text, so neither field is
    // free for other use.
    d.detailType = static_cast<std::int32_t>(row.reserved1);
    d.multipleValues = (row.flags & 0x8) != 0;
    d.typeText.Assign(row.valueTypeName);
    d.remark.Assign(row.description);
    d.choices.Assign(row.choices);
    d.extraText.Assign(row.reserved2);
    return d;
}

// Gives -1 for a null element and for a document that is not in the group.
std::int64_t DocumentIndexIn(const CPrgDocDataGroup& group, const CPrgElement* element) {
    const CPrgDocDataGroupEntry* entry = element ? group.FindEntryByDocData(element->GetDocument()) : nullptr;
    return entry ? entry->index : -1;
}

}  // namespace

const CPrgAttrDef* FindAttributeDescriptionIn(const CPrgAttrDef* table, const CPrgElement& element,
                                              const WCHAR* name, bool globalTable) {
    if (!table || IsEmptyText(name) || name[0] != u'@') return nullptr;
    if (!globalTable && std::u16string_view(name).find(u'.') == std::u16string_view::npos) return nullptr;
    const std::uint32_t hash = HashWideText(name);
    // The first matching row wins. A row that has the name but does not apply to the element is
    // passed over, so one name may have several rows for different elements. Only a row with an
    // empty name ends the loop, so a table must have one.
    for (const CPrgAttrDef* row = table; !IsEmptyText(row->name); ++row)
        if (row->name[0] == u'@' && row->IsWellFormed() && row->MatchName(name, hash) &&
            AttrDefAppliesToElement(*row, &element, nullptr))
            return row;
    return nullptr;
}

// The project's row is used when no row of the language's table both matches and applies, not
// merely when the name is absent there.
const CPrgAttrDef* FindAttributeDescription(const CPrgAttrDef* projectTable, const CPrgElement& element,
                                            const WCHAR* name) {
    const CPrgAttrDef* row = FindAttributeDescriptionIn(AttributeInfoTable, element, name, true);
    return row ? row : FindAttributeDescriptionIn(projectTable, element, name, false);
}

bool FindPropertyMember(const CPrgDocDataGroup& group, CCommonRefBase* list, CPrgElement* holder,
                        CPrgElement* cls, const WCHAR* name, NameLookupResult& result, bool getter) {
    CPrgElement* member = cls ? FindProperty(group, cls, name, getter) : nullptr;
    if (!member) return false;
    // Document and index are taken from the member, not the holder, because a base class may be
    // declared elsewhere.
    result.SetAttribute(DescribeProperty(group, *member), holder, member, list, member->GetDocument(),
                        DocumentIndexIn(group, member));
    return true;
}

bool ResolveNameText(const CPrgDocDataGroup& group, CCommonRefBase* list, const CPrgAttrDef* projectTable,
                     CPrgElement& element, const WCHAR* text, NameLookupResult& result, bool getter) {
    if (IsEmptyText(text)) return false;
    // An "@" text is settled here and never falls through to the property path.
    if (text[0] == u'@') {
        const CPrgAttrDef* row = FindAttributeDescription(projectTable, element, text);
        if (!row) return false;
        result.SetAttribute(DescribeAttribute(*row), &element, nullptr, list, element.GetDocument(),
                            DocumentIndexIn(group, &element));
        return true;
    }
    CPrgElement* cls = nullptr;
    if (element.GetKind() == kPrgKindClass) cls = &element;
    else if (element.GetKind() == kPrgKindVariable && !element.IsParameter())
        cls = group.FindClassByTypeText(element.GetDocPackageElement(), element.GetDataTypeText(), false, nullptr, true);
    std::u16string_view rest(text);
    CWString name;
    // For "a.b.c" the loop reads a, then b, and leaves "c" in rest. A step that finds no property,
    // or one whose type is not a known class, sets cls to null, which ends the loop and fails the
    // lookup. An empty part, as in "a..b", is refused by CanNameProperty.
    for (std::size_t dot; cls && (dot = rest.find(u'.')) != std::u16string_view::npos; rest.remove_prefix(dot + 1)) {
        name.AssignN(rest.data(), std::int64_t(dot));
        CPrgElement* member = FindProperty(group, cls, name.GetText(), true);
        cls = member ? PropertyClass(group, *member) : nullptr;
    }
    if (!cls) return false;
    name.AssignN(rest.data(), std::int64_t(rest.size()));
    return FindPropertyMember(group, list, &element, cls, name.GetText(), result, getter);
}
