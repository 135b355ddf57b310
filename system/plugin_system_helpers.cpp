// The plug-ins' further system helpers over the base library's folder, text and conversion helpers.
#include "system/plugin_system_helpers.h"

#include <string>

#include "base/common_base.h"
#include "base/file_name_parts.h"
#include "base/text_convert.h"
#include "port/clock.h"
#include "port/file_system.h"
#include "port/heapkit/heapkit.h"
#include "port/os_path.h"
#include "port/text_codec.h"
#include "port/wide_crt.h"

namespace {

// Independent helpers that mostly check their arguments and hand the work to the base and port
// layers. Conversions return text that lives in the caller's buffer or a shared empty text, so
// callers should use the returned pointer and keep the buffer alive. The two unsupported
// operations only fill in this error text, when the caller asked for one, and fail.
void SetError(CWString* error, const WCHAR* text, const WCHAR* subject) {
    if (!error) return;
    error->Assign(text);
    error->Append(subject);
}

}  // namespace

bool CopyFolderTree(const WCHAR* sourceFolder, const WCHAR* targetFolder, int mode, CMTextArray* failures) {
    if (failures) failures->RemoveAll();
    if (!PathExists(sourceFolder) || !PathExists(targetFolder)) return false;
    // The copies get the final backslash, so the caller's paths are not altered.
    CWString source(sourceFolder), target(targetFolder);
    if (!source.EndsWithChar(u'\\')) source.AppendBackslash();
    if (!target.EndsWithChar(u'\\')) target.AppendBackslash();
    return CopyFolderFiles(source.GetText(), target.GetText(), u"*.*", mode, true, failures);
}

std::int64_t ListFolderTreeFiles(const WCHAR* folder, CMTextArray& out, FileNameFilter filter,
                                 const void* filterData) {
    return ListFolderFiles(folder, true, out, filter, filterData);
}

const WCHAR* MakeImportLibraryName(CWString& out, const WCHAR* path) {
    return ReplaceFileExt(out, path, u"lib");
}

const WCHAR* GetFileExtText(const WCHAR* path) {
    const WCHAR* dot = FindFileExt(path);
    // Callers get the empty text, not null, when there is no extension.
    return dot ? dot + 1 : kEmptyText;
}

bool GetFileWriteTime(const WCHAR* path, std::int64_t& fileTime) {
    FileStatus status;
    // On failure fileTime keeps whatever the caller had in it.
    if (IsEmptyText(path) || !GetTargetStatus(ToOsPath(path), status)) return false;
    fileTime = status.writeTime;
    return true;
}

std::uint32_t SecondsSince2017Base(std::int64_t fileTime) {
    if (fileTime < k2017BaseFileTime) return 0;
    // File times count 100 ns units, ten million to a second, and the division drops the rest:
    // 25,000,000 units after the base give 2.
    std::int64_t seconds = (fileTime - k2017BaseFileTime) / 10000000LL;
    // Past 2,147,483,647 the result falls back to 0 rather than staying at the limit, so 0 can
    // mean the base second, an earlier time or one too late.
    return seconds > INT32_MAX ? 0 : static_cast<std::uint32_t>(seconds);
}

std::uint32_t GetSecondsSince2017Base() { return SecondsSince2017Base(GetSystemFileTime()); }

const char* WideToAnsiText(const WCHAR* text, CMMem& buffer, std::int64_t* length) {
    const char* narrow = WideToAnsi(text, buffer);
    if (length) *length = static_cast<std::int64_t>(std::char_traits<char>::length(narrow));
    return narrow;
}

const WCHAR* AnsiToWideText(const char* text, CWString& buffer) {
    std::u16string wide;
    // On these paths buffer keeps its old content, so only the returned pointer tells that nothing
    // was converted.
    if (!text || !*text || !SystemNarrowToUtf16(text, std::char_traits<char>::length(text), wide) ||
        wide.empty())
        return kEmptyText;
    buffer.AssignN(wide.data(), static_cast<std::int64_t>(wide.size()));
    return buffer.GetText();
}

bool RegisterDll(const WCHAR* path, CWString* error) {
    SetError(error, u"DLL self-registration is not available on this system: ", path);
    return false;
}

IUnknown* CreateComObject(const WCHAR* progIdOrClassId, GUID* classId, CWString* error) {
    SetError(error, u"COM objects cannot be activated on this system: ", progIdOrClassId);
    return nullptr;
}

const WCHAR* GuidToText(const GUID& guid, CWString& out) {
    // The first two Data4 bytes form the fourth group and the other six the last, each in array
    // order. The text is 38 characters long, braces included.
    out.Format(u"{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", guid.Data1, guid.Data2, guid.Data3,
               guid.Data4[0], guid.Data4[1], guid.Data4[2], guid.Data4[3], guid.Data4[4], guid.Data4[5],
               guid.Data4[6], guid.Data4[7]);
    return out.GetText();
}

void ReleaseRefSlot(CCommonRefBase** slot) {
    if (!slot || !*slot) return;
    // The slot is emptied before the release, so code that runs during it and looks at the slot
    // finds null instead of an object on its way out. A second call on the same slot then does
    // nothing.
    CCommonRefBase* object = *slot;
    *slot = nullptr;
    object->Release(0);
}

void ReleasePooledText(const WCHAR** slot) {
    if (!slot || !*slot) return;
    // The pointer is saved because the slot is cleared before the pool gives up the text. The slot
    // must hold a pointer obtained from that pool.
    const WCHAR* text = *slot;
    *slot = nullptr;
    gRemoveFromConstTextPool(text);
}
