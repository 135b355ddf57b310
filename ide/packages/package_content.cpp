// Saving and reading the package content. The reader bounds what it builds (depth, node count, every
// length against the bytes left) before allocating, so a hostile block cannot exhaust memory.
#include "ide/packages/package_content.h"

#include "base/input_stream.h"
#include "base/output_stream.h"
#include "ide/packages/package_limits.h"

namespace {

// A UTF-16 text with its terminating zero: byte length, then the bytes.
bool WriteText(CBaseOutputStream& stream, const CWString& text) {
    const std::int64_t bytes = (text.GetLength() + 1) * 2;
    return stream.WriteInt32(static_cast<std::int32_t>(bytes)) && stream.Write(text.GetText(), bytes);
}

// Reads a length-prefixed UTF-16 text of at most maxUnits units plus its zero; it must hold exactly one
// terminated text.
bool ReadText(CBaseInputStream& stream, CWString& text, std::int64_t maxUnits) {
    std::int32_t bytes = 0;
    if (!stream.ReadInt32(&bytes) || bytes < 2 || bytes % 2 || bytes > (maxUnits + 1) * 2 ||
        bytes > stream.GetRemainingBytes())
        return false;
    std::vector<WCHAR> units(static_cast<std::size_t>(bytes / 2));
    if (!stream.ReadExact(units.data(), bytes) || units.back() != 0) return false;
    for (std::size_t i = 0; i + 1 < units.size(); ++i)
        if (!units[i]) return false;
    text.Assign(units.data());
    return true;
}

constexpr std::int64_t kMaxNameUnits = 255;
constexpr std::int64_t kMaxIdentifierUnits = 255;

}  // namespace

void CQComPackedFileInfo::Clear() {
    flags = 0;
    name.Free();
    data.Free();
    children.clear();
}

bool CQComPackedFileInfo::SaveTo(CBaseOutputStream& stream) {
    if (!WriteHeader(stream) || !stream.WriteInt32(flags) || !WriteText(stream, name) ||
        !stream.WriteInt32(static_cast<std::int32_t>(data.GetSize())) ||
        !stream.Write(data.GetData(), data.GetSize()) ||
        !stream.WriteInt32(static_cast<std::int32_t>(children.size())))
        return false;
    for (auto& child : children)
        if (!child->SaveTo(stream)) return false;
    return true;
}

bool CQComPackedFileInfo::LoadFrom(CBaseInputStream& stream, const WCHAR* context) {
    std::int64_t nodes = 0;
    return LoadLevel(stream, context, 0, nodes);
}

bool CQComPackedFileInfo::LoadLevel(CBaseInputStream& stream, const WCHAR* context, int depth,
                                    std::int64_t& nodes) {
    Clear();
    if (depth > kMaxPackageDepth || ++nodes > kMaxPackageNodes) return false;
    std::int32_t length = 0;
    std::int32_t count = 0;
    if (!ReadHeader(stream, context) || !stream.ReadInt32(&flags) || !ReadText(stream, name, kMaxNameUnits) ||
        !stream.ReadInt32(&length) || length < 0 || length > stream.GetRemainingBytes())
        return false;
    if (length && !stream.ReadExact(data.SetSize(length), length)) return false;
    // Every child takes at least its frame, flags, name and two counts.
    if (!stream.ReadInt32(&count) || count < 0 || count > kMaxPackageNodes ||
        count > stream.GetRemainingBytes() / 16)
        return false;
    children.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        auto child = std::make_unique<CQComPackedFileInfo>();
        if (!child->LoadLevel(stream, context, depth + 1, nodes)) return false;
        children.push_back(std::move(child));
    }
    return true;
}

void CQComInstallPackage::Clear() {
    project_identifier.Free();
    root.Clear();
}

bool CQComInstallPackage::SaveTo(CBaseOutputStream& stream) {
    return WriteHeader(stream) && stream.WriteUInt32(kInstallPackageMagic) && stream.WriteInt32(1) &&
           WriteText(stream, project_identifier) && root.SaveTo(stream);
}

bool CQComInstallPackage::LoadFrom(CBaseInputStream& stream, const WCHAR* context) {
    Clear();
    std::uint32_t magic = 0;
    std::int32_t version = 0;
    std::int64_t nodes = 0;
    return ReadHeader(stream, context) && stream.ReadUInt32(&magic) && magic == kInstallPackageMagic &&
           stream.ReadInt32(&version) && version <= 1 &&
           ReadText(stream, project_identifier, kMaxIdentifierUnits) &&
           root.LoadLevel(stream, context, 0, nodes);
}
