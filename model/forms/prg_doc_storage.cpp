// Loading and saving program documents by kind: the text form through the text reader and writer, the
// binary and component forms through their own readers and writers; files chosen by extension.
#include "model/forms/prg_doc_storage.h"

#include "base/file_name_parts.h"
#include "base/input_stream.h"
#include "base/object_serialize.h"
#include "base/output_stream.h"
#include "base/safe_file_save.h"
#include "base/text_convert.h"
#include "model/nesting_limit.h"
#include "port/wide_crt.h"

namespace {

constexpr std::int64_t kTextReadStep = 2048;
// Reasons of a failed load that no reader gave.
constexpr WCHAR kNoPath[] = u"没有给出文件路径";
constexpr WCHAR kNotReadable[] = u"文件无法打开或读取";
constexpr WCHAR kNotUnpacked[] = u"部件程序内所带的程序无法解开";

bool LoadTextForm(CPrgDocData& document, CBaseInputStream& stream) {
    CMMem bytes;
    bytes.SetStep(kTextReadStep);
    stream.ReadAll(bytes);
    if (stream.GetErrorCode() != kStreamOk) return false;
    CWString decoded;
    const WCHAR* text = bytes.DecodeText(decoded);
    // A converted text no longer needs the file's bytes: they would stay beside the whole document.
    const BYTE* at = reinterpret_cast<const BYTE*>(text);
    if (at < bytes.GetBlock() || at >= bytes.GetBlock() + bytes.GetCapacity()) bytes.Free();
    // A text decoded from UTF-8 holds no unit 0: its length is the decoded one.
    const std::int64_t length =
        text == decoded.GetText() ? decoded.GetLength() : static_cast<std::int64_t>(wcslen(text));
    CWString report;
    if (!document.LoadFromSourceText(text, length, &report)) {
        stream.SetError(kStreamMalformed, report.GetText());
        return false;
    }
    return true;
}

bool SaveTextForm(CPrgDocData& document, CBaseOutputStream& stream) {
    if (!CheckNestingForSave(document.GetTopGroup(), stream)) return false;
    CWString text;
    document.WriteSourceText(text);
    CMMem utf8;
    std::int64_t length = 0;
    ConvertWideToUtf8(text.GetText(), text.GetLength(), utf8, &length);
    return stream.Write(utf8.GetData(), length);
}

}  // namespace

bool CPrgDocData::LoadFromStream(CBaseInputStream& stream, const WCHAR* context) {
    Clear();
    return m_kind == kPrgDocKindText ? LoadTextForm(*this, stream) : LoadBinaryForm(stream, context);
}

bool CPrgDocData::SaveToStream(CBaseOutputStream& stream) {
    return m_kind == kPrgDocKindText ? SaveTextForm(*this, stream) : SaveBinaryForm(stream);
}

int GetPrgDocKindOfPath(const WCHAR* path) {
    const WCHAR* dot = FindFileExt(path);
    if (!dot) return kPrgDocKindBinary;
    if (!_wcsicmp(dot + 1, u"tcq")) return kPrgDocKindComponent;
    if (!_wcsicmp(dot + 1, u"tsq")) return kPrgDocKindText;
    return kPrgDocKindBinary;
}

bool LoadPrgDocDataFromFile(const WCHAR* path, CComObject* existingDocument, CPrgDocData** outDocument,
                            CWString* reason) {
    *outDocument = nullptr;
    CWString ignored;
    if (!reason) reason = &ignored;
    if (IsEmptyText(path)) {
        reason->Assign(kNoPath);
        return false;
    }
    CPrgDocData* document;
    if (existingDocument && existingDocument->IsKindOf(&CPrgDocData::ClassIdentity())) {
        document = static_cast<CPrgDocData*>(existingDocument);
        document->AddRef();
    } else {
        document = new CPrgDocData(GetPrgDocKindOfPath(path));
        if (!LoadObjectFromFile(*document, path, 0, reason)) {
            if (reason->IsEmpty()) reason->Assign(kNotReadable);
            document->Release();
            return false;
        }
    }
    if (document->GetKind() != kPrgDocKindComponent) {
        *outDocument = document;
        return true;
    }
    // A component document read here is let go once unpacked, so its packed bytes are decoded where they
    // lie rather than in a copy: only the payload is held while the program is read. A document the
    // caller gave keeps its bytes.
    CPrgDocData* unpacked = nullptr;
    bool ok;
    if (document == existingDocument) {
        ok = document->UnpackComponentProgram(&unpacked);
    } else {
        CMMem packed;
        packed.SwapBlock(document->GetAttachedData());
        ok = UnpackPackedProgram(packed, document, &unpacked);
    }
    document->Release();
    if (ok)
        *outDocument = unpacked;
    else
        reason->Assign(kNotUnpacked);
    return ok;
}

bool SavePrgDocDataToFile(CPrgDocData& document, const WCHAR* path) {
    if (IsEmptyText(path)) return false;
    const int kind = GetPrgDocKindOfPath(path);
    CMMem bytes;
    bool made;
    if (kind == document.GetKind()) {
        made = document.SaveToMemory(bytes);
    } else if (document.GetKind() == kPrgDocKindComponent) {
        return false;  // its tree is only the interface; the program is what it carries
    } else if (kind == kPrgDocKindComponent) {
        made = document.SavePackedForm(bytes);
    } else {
        CPrgDocData* copy = nullptr;
        if (!document.Clone(&copy)) return false;
        copy->SetKind(kind);
        made = copy->SaveToMemory(bytes);
        copy->Release();
    }
    return made && SaveBytesToFileSafely(path, bytes.GetData(), bytes.GetSize());
}
