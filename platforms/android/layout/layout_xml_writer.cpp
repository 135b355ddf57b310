// Layout files: the group of a window class prepared for writing, and the XML of every layout.
#include "platforms/android/layout/layout_xml_writer.h"

#include "base/folder_files.h"
#include "base/text_escape.h"
#include "model/compile/compiling_data.h"
#include "model/gen_element_facts.h"
#include "model/prg_element.h"
#include "platforms/android/android_class_tests.h"
#include "platforms/android/android_message_table.h"
#include "platforms/android/java_out_name.h"
#include "platforms/android/layout/layout_records.h"
#include "platforms/android/pa_compiler.h"
#include "platforms/android/resource_text.h"
#include "port/os_path.h"
#include "system/plugin_file_helpers.h"

namespace {

// Turns a window class into Android layout XML. BuildLayoutGroup picks the member variables that
// are controls, has BuildLayoutRecords fill the group from them and prepares each layout;
// WriteLayoutFile then takes one prepared layout, WriteLayoutElement recursing through its
// children and WriteAttribute appending each stored value. Problems go to the compiler as messages
// while a bool carries the failure upwards, so a group must be built before its layouts are
// written. MarkLayoutMembers works beside this path: it sets a bit in the compiling data of the
// members, which IsLayoutBoundMember reads later.
constexpr char16_t kAndroidNamespace[] = u"http://schemas.android.com/apk/res/android";
constexpr char16_t kAppNamespace[] = u"http://schemas.android.com/apk/res-auto";

// Changes A to Z alone, so other letters pass as they are. The text must not be null, since a
// string is built from it.
std::u16string LowerAscii(const WCHAR* text) {
    std::u16string out = text;
    for (char16_t& c : out)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
    return out;
}

// A name with a "." that does not begin with "android." belongs to the application's namespace.
bool IsAppName(const std::u16string& name) {
    // The dot belongs to the tested prefix: "android.widget.Button" gives false, "androidx.a.B"
    // gives true, and "text", having no dot, gives false.
    return name.find(u'.') != std::u16string::npos && name.rfind(u"android.", 0) != 0;
}

// Judges by the settings of the descendants, not by the values stored: an attribute that a class
// merely offers is enough. A child without a setting is still searched below.
bool UsesAppNamespace(const CAndroidWinControl& control) {
    for (const auto& child : control.children) {
        if (const CWinControlSetting* setting = child->setting) {
            if (IsAppName(setting->nativeClass)) return true;
            for (const auto& attribute : setting->attributes)
                if (IsAppName(attribute->names.name)) return true;
        }
        if (UsesAppNamespace(*child)) return true;
    }
    return false;
}

// Only the first dot turns into a colon: "app.a.b" becomes "app:a.b", "global.x" becomes "x" and
// "text" becomes "android:text". A bare "global." gives empty text, on which WriteAttribute
// appends nothing.
std::u16string XmlAttributeName(const std::u16string& name) {
    if (name == u"style" || name == u"class" || name == u"id") return name;
    if (name.rfind(u"global.", 0) == 0) return name.substr(7);
    const std::size_t dot = name.find(u'.');
    if (dot != std::u16string::npos) return name.substr(0, dot) + u":" + name.substr(dot + 1);
    return u"android:" + name;
}

// Returns a string of its own, so nothing refers to the local buffer after the call.
std::u16string CEscaped(const std::u16string& value) {
    CMMem buffer;
    return EscapeCText(value.data(), value.data() + value.size(), buffer);
}

// A double quote is left by the escapes as a backslash and the quote, which would end the XML value:
// it is written as a character reference after the backslash, which aapt still reads as a quote.
std::u16string QuotesReferenced(const std::u16string& text) {
    std::u16string out;
    out.reserve(text.size());
    for (char16_t c : text) {
        if (c == u'"')
            out += u"&#34;";
        else
            out += c;
    }
    return out;
}

const CWinControlSetting* SettingOfClass(const CPACompiler& compiler, const CPrgElement* cls) {
    return cls ? compiler.FindControlSetting(cls) : nullptr;
}

// Appends one value; false when it could not be written or no attribute governs its name.
bool WriteAttribute(CAndroidWinControl& control, const std::u16string& name, const std::u16string& value,
                    CWString& text, bool* width, bool* height, CPACompiler& compiler) {
    // A leading "@" marks a value that needs no attribute record: "@app.x" is written as "app:x",
    // with no message, type handling or unit.
    const bool final = !name.empty() && name[0] == u'@';
    const std::u16string valueName = final ? name.substr(1) : name;
    const CWinControlDesignAttr* record = final ? nullptr : FindDesignAttr(control, name);
    // A name without a record is reported and makes the result false, yet the value is still
    // appended below, so the remaining values are also looked at.
    bool written = final || record;
    if (!written)
        OutputCatalogueMessage(&compiler, control.element, kPaMsgLayoutAttributeMissing,
                               control.GetLayoutDisplayName().c_str(), name.c_str());
    const std::u16string xmlName = XmlAttributeName(valueName);
    if (xmlName.empty()) return written;
    // Tested on the finished XML name, so "layout_width" and "@layout_width" both count.
    // WriteLayoutElement then leaves out its default, which would repeat the attribute and make
    // the XML malformed.
    if (xmlName == u"android:layout_width") *width = true;
    if (xmlName == u"android:layout_height") *height = true;
    std::u16string out = xmlName + u"=\"";
    // A value of exactly two quote characters stands for empty text: name="" is written, without a
    // unit.
    if (value != u"\"\"") {
        if (record && record->detailType == kDetailDrawableResFile) {
            std::u16string reference;
            if (compiler.ResolveResourceValue(control.element, control.name.c_str(), value, kRtAndroidResDrawable,
                                              nullptr, &reference, false))
                out += reference;
            else
                written = false;
        } else if (record && record->dataType == kDataString) {
            std::u16string rest = value;
            // Android reads a value beginning with "@" as a reference, so the sign is kept apart
            // from the escapes and written unchanged.
            if (!rest.empty() && rest[0] == u'@') {
                out += u'@';
                rest.erase(0, 1);
            }
            // The quotes come last, so the "&" of their character references is not seen by the
            // two other escapes.
            out += QuotesReferenced(EscapeResourceText(CEscaped(rest)));
        } else {
            out += QuotesReferenced(CEscaped(value));
        }
        // The stored number carries no unit; a dim of 12.5 is written as "12.5dp".
        if (record && record->detailType == kDetailDim) out += u"dp";
        if (record && record->detailType == kDetailFontSize) out += u"sp";
        if (record && record->detailType == kDetailFrac) out += u"%";
    }
    out += u"\"";
    text.Append(out.c_str());
    return written;
}

}  // namespace

// False for null, for a member without compiling data, and as long as MarkLayoutMembers has not
// reached the member.
bool IsLayoutBoundMember(const CPrgElement* member) {
    const CPrgElementCompilingData* data = member ? member->GetCompilingData() : nullptr;
    return data && (data->Declaration().workingWords[0] & kLayoutBoundMember) != 0;
}

std::u16string LayoutFileName(const CPrgElement* windowClass) { return LowerAscii(OutNameOf(windowClass)) + u".xml"; }

bool BuildLayoutGroup(CPACompiler& compiler, CPrgElement* windowClass, CAndroidWinLayoutGroup& group) {
    std::vector<LayoutMemberPair> members;
    const CPrgElementGroup* children = windowClass->GetChildGroupIfAny(1);
    for (std::int64_t i = 0; children && i < children->GetCount(); ++i) {
        CPrgElement* member = children->GetAt(i);
        // Leaves out whatever cannot be a control held by the window object: static members,
        // references, and members without compiling data, on which the mark is later kept.
        if (member->GetKind() != kPrgKindVariable || member->GetMemberCategory() != kPrgCatMemberVariable ||
            member->IsStatic() || (member->GetModifiers() & PRG_MOD_REFERENCE) || !member->GetCompilingData())
            continue;
        const CDataTypeRef type = gen_facts::TypeOf(member);
        // An array of controls gets no class here and so drops out at the test below.
        const CPrgElement* cls = type.IsArray() ? nullptr : type.GetPlainClass();
        const CWinControlSetting* setting = SettingOfClass(compiler, cls);
        if (cls && setting && IsRuntimeClass(cls, kRtAndroidView, false)) members.push_back({member, setting});
    }
    if (group.keyCounter == 0) group.keyCounter = 1;
    if (!BuildLayoutRecords(group, windowClass, compiler.GetLinearLayoutSetting(), compiler.GetFrameLayoutSetting(),
                            members, &compiler))
        return false;
    bool prepared = true;
    // The call stands left of "&&" so that it runs even after a failure; the other way round,
    // later layouts would stay unprepared and unreported.
    for (auto& layout : group.layouts) prepared = PrepareLayoutControl(*layout, compiler) && prepared;
    return prepared;
}

// Works from the parent down and ends at the first refusal, leaving later siblings unprepared. The
// message has two forms, depending on whether an error text came back.
bool PrepareLayoutControl(CAndroidWinControl& control, CPACompiler& compiler) {
    CWString error;
    if (!control.PrepareDesignAttributes(&error)) {
        const std::u16string layoutName = control.GetLayoutDisplayName();
        if (!error.IsEmpty())
            OutputCatalogueMessage(&compiler, control.element, kPaMsgHelperPrepareFailedText, control.name.c_str(),
                                   layoutName.c_str(), error.GetText());
        else
            OutputCatalogueMessage(&compiler, control.element, kPaMsgHelperPrepareFailed, control.name.c_str(),
                                   layoutName.c_str());
        return false;
    }
    for (auto& child : control.children)
        if (!PrepareLayoutControl(*child, compiler)) return false;
    return true;
}

void MarkLayoutMembers(const CAndroidWinControl& control) {
    CPrgElementCompilingData* data = control.element ? control.element->GetCompilingData() : nullptr;
    // The root of a layout has the window class itself as its element, which is no member and gets
    // no mark; its children are walked all the same.
    if (data && control.element->GetKind() != kPrgKindClass)
        data->MakeDeclaration().workingWords[0] |= kLayoutBoundMember;
    for (const auto& child : control.children) MarkLayoutMembers(*child);
}

bool WriteLayoutElement(CAndroidWinControl& control, CWString& text, int depth, CPACompiler& compiler) {
    // Nothing is appended without a native class name, and the false result passes through the
    // parents up to WriteLayoutFile.
    if (!control.setting || control.setting->nativeClass.empty()) return false;
    const std::u16string indent(static_cast<std::size_t>(4 * depth), u' ');
    const std::u16string attributeIndent = u"\r\n" + indent + u"    ";
    const WCHAR* nativeClass = control.setting->nativeClass.c_str();
    text.AppendFormat(u"\r\n%s<%s", indent.c_str(), nativeClass);
    // The element of kind class is the outermost tag. The namespaces are declared there because a
    // declaration covers the tag and all it contains.
    const bool root = control.element && control.element->GetKind() == kPrgKindClass;
    if (root) {
        text.AppendFormat(u" xmlns:android=\"%s\"", kAndroidNamespace);
        if (UsesAppNamespace(control))
            text.AppendFormat(u"%sxmlns:app = \"%s\"", attributeIndent.c_str(), kAppNamespace);
    }
    text.AppendFormat(u"%sandroid:id=\"@+id/%s\"", attributeIndent.c_str(),
                      LowerAscii(control.element ? OutNameOf(control.element) : u"").c_str());
    bool written = true, width = false, height = false;
    const CTableStore* store = control.values.GetStore();
    for (std::int64_t i = 0; i < store->GetCount(); ++i) {
        text.Append(attributeIndent.c_str());
        // Called before "written" is tested, so one bad value does not keep the later ones from
        // being reported. The loop over the children does the same.
        written = WriteAttribute(control, store->GetKeyAt(i), store->GetValueAt(i), text, &width, &height, compiler) &&
                  written;
    }
    // Android requires a width and a height for a view, so a missing one is filled in: the root
    // fills its parent, other controls fit their content.
    const WCHAR* defaultSize = root ? u"match_parent" : u"wrap_content";
    if (!width) text.AppendFormat(u"%sandroid:layout_width=\"%s\"", attributeIndent.c_str(), defaultSize);
    if (!height) text.AppendFormat(u"%sandroid:layout_height=\"%s\"", attributeIndent.c_str(), defaultSize);
    if (control.children.empty()) {
        text.Append(u" />\r\n");
        return written;
    }
    text.Append(u">\r\n");
    for (auto& child : control.children) written = WriteLayoutElement(*child, text, depth + 1, compiler) && written;
    text.AppendFormat(u"\r\n%s</%s>\r\n", indent.c_str(), nativeClass);
    return written;
}

bool WriteLayoutFile(CAndroidWinLayout& layout, const std::u16string& resourceFolder, CPACompiler& compiler) {
    CWString text(u"<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n");
    text.Append(kGeneratedXmlComment);
    text.Append(u"\r\n");
    // The whole text is made before the disk is touched, so one value that cannot be written
    // leaves neither a new folder nor a file.
    if (!WriteLayoutElement(layout, text, 0, compiler)) return false;
    std::u16string folder = resourceFolder + u"layout";
    // The qualifier "land" gives the folder "layout-land"; the default layout, whose qualifier is
    // empty, goes into "layout".
    if (!layout.qualifier.empty()) folder += u"-" + layout.qualifier;
    if (!PathExists(folder.c_str()) && !CreateFolderTree(folder.c_str())) {
        OutputCatalogueMessage(&compiler, layout.element, kPaMsgCreateFolderFailed, folder.c_str());
        return false;
    }
    const std::u16string path = folder + u"\\" + LayoutFileName(layout.element);
    return compiler.WriteGeneratedFile(text.GetText(), path.c_str(), layout.element);
}
