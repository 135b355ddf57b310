// The stream records of layout controls: the save record that the designer's clipboard and stream forms
// carry (outside input, checked as such), the in-process record of its undo data, and the class
// reference of the save record. Numbers are little-endian; a text is its byte count with the
// terminator (0 for the empty text), then its UTF-16 units and the terminator.
#include "platforms/android/layout/control_records.h"

#include <cstdint>
#include <memory>
#include <string>

#include "base/input_stream.h"
#include "base/output_stream.h"
#include "base/text_property_table.h"
#include "model/nesting_limit.h"
#include "model/prg_doc_data.h"
#include "model/prg_element.h"
#include "model/stored_text.h"
#include "platforms/android/android_message_table.h"
#include "platforms/android/layout/android_win_control.h"
#include "platforms/android/layout/control_setting_set.h"

namespace {

constexpr std::int32_t kNamedClass = 0;
constexpr std::int32_t kNoClass = 1;
// The fewest bytes a record can take (empty texts, no values, no children), so that a count read from
// the stream is held against what remains before anything is made for it.
constexpr std::int64_t kMinSaveRecord = 4 + 4 + 4 + 4 + 4 + 8 + 4 + 4;
constexpr std::int64_t kMinMemoryRecord = 4 + 4 + 4 + 4 + 8 + 8 + 8 + 4;
constexpr std::int64_t kMinText = 4;

bool Malformed(CBaseStream& stream) {
    if (stream.GetErrorCode() == kStreamOk) stream.SetErrorCode(kStreamMalformed);
    return false;
}

bool WriteText(CBaseOutputStream& stream, const WCHAR* text) {
    return WriteStoredText(stream, text, static_cast<std::int64_t>(std::char_traits<char16_t>::length(text)));
}

// Checked by the stored-text reader: even, ending in a zero unit, no longer than what remains.
bool ReadText(CBaseInputStream& stream, std::u16string& out) {
    CWString text;
    if (!ReadStoredText(stream, text)) return false;
    out = text.GetText();
    return true;
}

// A count that is not negative and whose items, each at least minimumBytes long, fit what remains.
bool ReadCount(CBaseInputStream& stream, std::int64_t minimumBytes, std::int32_t* count) {
    if (!stream.ReadInt32(count)) return false;
    if (*count < 0 || *count > stream.GetRemainingBytes() / minimumBytes) return Malformed(stream);
    return true;
}

// The head both forms share: flags, the name and its hash, the control key's low 32 bits.
bool WriteHead(const CAndroidWinControl& control, CBaseOutputStream& stream) {
    return stream.WriteInt32(control.flags) && WriteText(stream, control.name.c_str()) &&
           stream.WriteUInt32(control.nameHash) && stream.WriteUInt32(static_cast<std::uint32_t>(control.controlKey));
}

// The stored hash is not trusted: the name's own hash is kept with it.
bool ReadHead(CAndroidWinControl& control, CBaseInputStream& stream) {
    std::int32_t flags = 0;
    std::u16string name;
    std::uint32_t hash = 0, key = 0;
    if (!stream.ReadInt32(&flags) || !ReadText(stream, name) || !stream.ReadUInt32(&hash) || !stream.ReadUInt32(&key))
        return false;
    control.flags = flags;
    control.SetName(name);
    control.controlKey = key;
    return true;
}

// Read in stream order and set one by one, so that keys out of order or repeated cannot break the
// order of the control's unique table.
bool ReadValues(CAndroidWinControl& control, CBaseInputStream& stream) {
    CNotSortedTextPropertyTable read;
    if (!read.GetStore()->ReadFrom(stream)) return false;
    const CTableStore* store = read.GetStore();
    for (std::int64_t i = 0; i < store->GetCount(); ++i)
        control.values.GetStore()->Set(store->GetKeyAt(i), store->GetValueAt(i));
    return true;
}

bool WritePointer(CBaseOutputStream& stream, const void* pointer) {
    return stream.WriteInt64(static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(pointer)));
}

template <typename T>
bool ReadPointer(CBaseInputStream& stream, T** pointer) {
    std::int64_t value = 0;
    if (!stream.ReadInt64(&value)) return false;
    *pointer = reinterpret_cast<T*>(static_cast<std::intptr_t>(value));
    return true;
}

// One writer for both forms; memory selects the in-process one.
class CControlRecordWriter {
public:
    CControlRecordWriter(CBaseOutputStream& stream, bool memory) : m_stream(stream), m_memory(memory) {}

    bool Write(const CAndroidWinControl& control, int depth) {
        if (depth > kMaxNestingDepth) return Malformed(m_stream);
        if (!WriteHead(control, m_stream)) return false;
        const bool body = m_memory ? WritePointer(m_stream, control.element) && WritePointer(m_stream, control.setting) &&
                                         control.values.GetStore()->WriteTo(m_stream)
                                   : WriteControlClassRef(control.setting, m_stream) &&
                                         control.values.GetStore()->WriteTo(m_stream) && WriteOtherAttributes(control);
        if (!body || !m_stream.WriteInt32(static_cast<std::int32_t>(control.children.size()))) return false;
        for (const auto& child : control.children)
            if (!Write(*child, depth + 1)) return false;
        return true;
    }

private:
    bool WriteOtherAttributes(const CAndroidWinControl& control) {
        if (!m_stream.WriteInt32(static_cast<std::int32_t>(control.otherAttributes.size()))) return false;
        for (const std::u16string& text : control.otherAttributes)
            if (!WriteText(m_stream, text.c_str())) return false;
        return true;
    }

    CBaseOutputStream& m_stream;
    bool m_memory;
};

// One reader for both forms: without settings it reads the in-process form.
class CControlRecordReader {
public:
    CControlRecordReader(CBaseInputStream& stream, const CAutoDestroyWinControlSettingArray* settings, CWString* error)
        : m_stream(stream), m_settings(settings), m_error(error) {}

    // The control keeps its parent; it and its subtree join the layout.
    bool Read(CAndroidWinControl& control, CAndroidWinLayout* layout, int depth) {
        CAndroidWinControl* const parent = control.parent;
        control.Reset();
        control.parent = parent;
        control.layout = layout;
        if (!ReadHead(control, m_stream)) return false;
        const bool body = m_settings ? ReadControlClassRef(*m_settings, m_stream, m_error, &control.setting) &&
                                           ReadValues(control, m_stream) && ReadOtherAttributes(control)
                                     : ReadPointer(m_stream, &control.element) &&
                                           ReadPointer(m_stream, &control.setting) && ReadValues(control, m_stream);
        std::int32_t count = 0;
        if (!body || !ReadCount(m_stream, m_settings ? kMinSaveRecord : kMinMemoryRecord, &count)) return false;
        if (count > 0 && depth >= kMaxNestingDepth) {
            SetFirstError(m_error, GetAndroidMessageText(kPaMsgLayoutTooDeep), kMaxNestingDepth);
            return Malformed(m_stream);
        }
        for (std::int32_t i = 0; i < count; ++i)
            if (!Read(*control.AddChild(std::make_unique<CAndroidWinControl>()), layout, depth + 1)) return false;
        return true;
    }

private:
    // Names and values alternate, so an odd count is damaged data.
    bool ReadOtherAttributes(CAndroidWinControl& control) {
        std::int32_t count = 0;
        if (!ReadCount(m_stream, kMinText, &count)) return false;
        if (count % 2 != 0) return Malformed(m_stream);
        for (std::int32_t i = 0; i < count; ++i) {
            std::u16string text;
            if (!ReadText(m_stream, text)) return false;
            control.otherAttributes.push_back(std::move(text));
        }
        return true;
    }

    CBaseInputStream& m_stream;
    const CAutoDestroyWinControlSettingArray* m_settings;
    CWString* m_error;
};

}  // namespace

bool WriteControlClassRef(const CWinControlSetting* setting, CBaseOutputStream& stream) {
    if (!setting) return stream.WriteInt32(kNoClass);
    const CPrgElement* cls = setting->classElement;
    const CPrgDocData* document = cls ? cls->GetDocument() : nullptr;
    const CPrgElement* package = document ? document->GetPackageElement() : nullptr;
    if (!cls || !IsValidComponentClassName(cls->GetName()) || !package || !IsLayoutPackageName(package->GetName()))
        return false;
    return stream.WriteInt32(kNamedClass) && WriteText(stream, package->GetName()) && WriteText(stream, cls->GetName());
}

bool ReadControlClassRef(const CAutoDestroyWinControlSettingArray& settings, CBaseInputStream& stream,
                         CWString* error, const CWinControlSetting** setting) {
    *setting = nullptr;
    std::int32_t form = 0;
    if (!stream.ReadInt32(&form)) return false;
    if (form == kNoClass) return true;
    if (form != kNamedClass) return Malformed(stream);
    std::u16string package, className;
    if (!ReadText(stream, package) || !ReadText(stream, className)) return false;
    *setting = settings.FindByClassRef(package, className);
    if (*setting) return true;
    SetFirstError(error, u"\r\n错误: 未找到所指定的窗口组件类\"%s.%s\",请确认当前程序是否加入了相关界面模块.", package.c_str(),
                  className.c_str());
    return false;
}

bool CAndroidWinControl::WriteRecord(CBaseOutputStream& stream) const {
    return CControlRecordWriter(stream, false).Write(*this, 1);
}

bool CAndroidWinControl::ReadRecord(CBaseInputStream& stream, const CAutoDestroyWinControlSettingArray& settings,
                                    CWString* error) {
    return CControlRecordReader(stream, &settings, error).Read(*this, layout, 1);
}

bool CAndroidWinControl::WriteMemoryRecord(CBaseOutputStream& stream) const {
    return CControlRecordWriter(stream, true).Write(*this, 1);
}

bool CAndroidWinControl::ReadMemoryRecord(CBaseInputStream& stream, CAndroidWinLayout* owner) {
    return CControlRecordReader(stream, nullptr, nullptr).Read(*this, owner, 1);
}
