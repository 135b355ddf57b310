// The "MSFT" type library form: a header, the offsets of the type records, a directory of fifteen
// segments (type records, imports, imported files, implemented-type references, GUIDs, names, texts,
// type descriptions, array descriptions, stored values...), and per type one block of function and
// variable records followed by their member ids, name offsets and record offsets.
#include "port/type_lib.h"

#include <cstring>
#include <fstream>

#include "port/text_codec.h"

namespace {

// Reads a type library, either a plain file or a resource inside a PE file, into tables in memory
// and answers questions about its types. Load and LoadBytes both end in FromBytes, which copies
// out the library's bytes and lets CDecoder fill a CTypeLibData in one pass; a damaged type record
// fails the whole load. A CTypeInfo is then a light view, a shared library pointer with a type
// index, that copies descriptions out on request. Types refer to each other by number handles,
// which GetRefTypeInfo resolves, and imported libraries are loaded when first asked for.
constexpr std::uint32_t kMagic = 0x5446534D;  // "MSFT"
// 84 bytes, the 21 four-byte fields that DecodeHeader reads; the offsets of the type records
// follow directly.
constexpr std::size_t kHeaderSize = 0x54;
// 100 bytes. It is also the unit of type handles: the handle of type 3 is 300.
constexpr std::size_t kTypeRecordSize = 0x64;
constexpr int kSegmentCount = 15;
constexpr std::uint32_t kHelpDllFlag = 0x100;
// Ends the recursion in Type when descriptions refer to each other in a circle.
constexpr int kMaxTypeDepth = 16;   // pointer levels and arrays in one description
// Also ends the chain when two files import each other: a library at depth 4 loads no further
// imports.
constexpr int kMaxImportDepth = 4;  // libraries reached through imports
// 256 MB, checked before the buffer for the file is allocated.
constexpr std::size_t kMaxFileSize = 256u << 20;

// The values are positions in the segment directory, so their order must not change. The last
// three of the fifteen segments have no name here.
enum Segment {
    kSegTypeInfo,
    kSegImpInfo,
    kSegImpFiles,
    kSegRefTab,
    kSegLibTab,
    kSegGuidTab,
    kSegUnknown1,
    kSegNameTab,
    kSegStringTab,
    kSegTypeDesc,
    kSegArrayDesc,
    kSegCustData
};

// Bounds-checked little-endian reads over the whole file.
class CBytes {
public:
    // Keeps the pointer without copying, so the bytes must stay in place for as long as the reader
    // is used.
    CBytes(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    // The offset is compared with the size first, so the subtraction cannot wrap. With 10 bytes,
    // an offset of 8 and a length of 4 fail because only 2 are left.
    bool Has(std::int64_t offset, std::int64_t length) const {
        return offset >= 0 && length >= 0 && static_cast<std::uint64_t>(offset) <= m_size &&
               static_cast<std::uint64_t>(length) <= m_size - static_cast<std::uint64_t>(offset);
    }
    // Like the wider reads below, it leaves out untouched when the bytes are not there.
    bool U8(std::int64_t offset, std::uint8_t& out) const {
        if (!Has(offset, 1)) return false;
        out = m_data[offset];
        return true;
    }
    bool U16(std::int64_t offset, std::uint16_t& out) const {
        if (!Has(offset, 2)) return false;
        out = static_cast<std::uint16_t>(m_data[offset] | (m_data[offset + 1] << 8));
        return true;
    }
    bool I32(std::int64_t offset, std::int32_t& out) const {
        if (!Has(offset, 4)) return false;
        std::uint32_t v = 0;
        // Goes from the highest byte down, so the result does not depend on the machine's byte
        // order: 4D 53 46 54 gives 0x5446534D.
        for (int i = 3; i >= 0; --i) v = (v << 8) | m_data[offset + i];
        out = static_cast<std::int32_t>(v);
        return true;
    }
    bool I64(std::int64_t offset, std::int64_t& out) const {
        std::int32_t low = 0, high = 0;
        if (!I32(offset, low) || !I32(offset + 4, high)) return false;
        // The low half goes through an unsigned type first; a negative one would otherwise fill
        // the high half with ones.
        out = static_cast<std::int64_t>((static_cast<std::uint64_t>(static_cast<std::uint32_t>(high)) << 32) |
                                        static_cast<std::uint32_t>(low));
        return true;
    }
    // Makes no check of its own: the range must have been tested before, as the decoder does
    // through InSegment.
    const std::uint8_t* At(std::int64_t offset) const { return m_data + offset; }
    std::size_t Size() const { return m_size; }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
};

// Names and texts are stored narrow: UTF-8 when they are valid UTF-8, else taken as Latin-1.
std::u16string NarrowText(const std::uint8_t* bytes, std::size_t n) {
    const char* text = reinterpret_cast<const char*>(bytes);
    if (Utf8IncompleteTail(text, n) == 0) {
        std::u16string utf16 = Utf8ToUtf16(text, n);
        if (utf16.find(u'\uFFFD') == std::u16string::npos) return utf16;
    }
    return std::u16string(bytes, bytes + n);
}

// The defaults describe an absent segment. Because the offset is -1, InSegment refuses even a
// request for zero bytes at its start.
struct SegmentRange {
    std::int64_t offset = -1;
    std::int64_t length = 0;
};

}  // namespace

bool operator==(const GUID& a, const GUID& b) {
    return a.Data1 == b.Data1 && a.Data2 == b.Data2 && a.Data3 == b.Data3 &&
           std::memcmp(a.Data4, b.Data4, sizeof a.Data4) == 0;
}

// One decoded type. funcs, funcNames and funcDocs run in parallel, as do vars, varNames and
// varDocs: the same index means the same member in each.
struct CTypeInfoData {
    TYPEATTR attr;
    std::u16string name;
    std::u16string doc;
    std::int32_t baseOrRefs = -1;  // the base interface's handle, or a coclass's first reference
    std::vector<FUNCDESC> funcs;
    std::vector<std::vector<std::u16string>> funcNames;  // member name, then parameter names
    std::vector<std::u16string> funcDocs;
    std::vector<VARDESC> vars;
    std::vector<std::u16string> varNames;
    std::vector<std::u16string> varDocs;
    std::vector<std::pair<HREFTYPE, int>> impls;  // implemented types with their flags
};

struct CTypeLibData {
    // Kept after decoding, because ImportedType reads the import entries and file names from it
    // later.
    std::vector<std::uint8_t> bytes;
    // Where imported libraries are looked for; an empty folder turns their loading off.
    std::string folder;
    // How many imports lead from the library opened first to this one; 0 for that library itself.
    int depth = 0;
    SegmentRange segments[kSegmentCount];
    TLIBATTR attr;
    std::u16string name;
    std::u16string doc;
    std::vector<CTypeInfoData> types;
};

namespace {

// Decodes one loaded file; every offset is checked against its segment before it is followed.
class CDecoder {
public:
    // The reader takes the address of lib.bytes here, so the bytes must be filled in before and
    // not resized while the decoder works.
    CDecoder(CTypeLibData& lib) : m_lib(lib), m_in(lib.bytes.data(), lib.bytes.size()) {}

    bool Decode(std::string& error) {
        // The header comes first: it sets the segment ranges that later offsets are checked
        // against and gives the type list its size.
        if (!DecodeHeader(error)) return false;
        for (std::size_t i = 0; i < m_lib.types.size(); ++i) {
            if (!DecodeType(static_cast<int>(i))) {
                error = "type record " + std::to_string(i) + " is damaged";
                return false;
            }
        }
        return true;
    }

private:
    const SegmentRange& Seg(Segment s) const { return m_lib.segments[s]; }

    // The absolute offset of length bytes at offset within a segment, or -1.
    std::int64_t InSegment(Segment s, std::int64_t offset, std::int64_t length) const {
        const SegmentRange& seg = Seg(s);
        // For a segment of 100 bytes, offset 96 with length 8 is refused, as only 4 bytes remain;
        // comparing with the rest avoids an overflowing sum.
        if (offset < 0 || length < 0 || offset > seg.length || length > seg.length - offset) return -1;
        return seg.offset + offset;
    }

    bool DecodeHeader(std::string& error) {
        std::int32_t f[21];
        for (int i = 0; i < 21; ++i) {
            if (!m_in.I32(4 * i, f[i])) {
                error = "the file is too short for a type library";
                return false;
            }
        }
        if (static_cast<std::uint32_t>(f[0]) != kMagic) {
            error = "the file is not a type library of the MSFT form";
            return false;
        }
        const std::int32_t typeCount = f[8];
        // A negative count, or one whose four-byte offsets would run past the end of the file, is
        // refused before it is used for any size.
        if (typeCount < 0 || !m_in.Has(kHeaderSize, static_cast<std::int64_t>(typeCount) * 4)) {
            error = "the count of types does not fit the file";
            return false;
        }
        // The offsets of the type records are stepped over, not read: DecodeType finds a record by
        // its index times the record size.
        std::int64_t offset = kHeaderSize + static_cast<std::int64_t>(typeCount) * 4;
        // With this flag one more four-byte field stands before the directory.
        if (static_cast<std::uint32_t>(f[5]) & kHelpDllFlag) offset += 4;
        for (auto& seg : m_lib.segments) {
            std::int32_t start = 0, length = 0;
            if (!m_in.I32(offset, start) || !m_in.I32(offset + 4, length)) {
                error = "the segment directory does not fit the file";
                return false;
            }
            // A directory entry has 16 bytes, of which the first two fields, start and length, are
            // used.
            offset += 16;
            // An absent or empty segment keeps its default range, so a later reference into it
            // fails in InSegment.
            if (start == -1 || length == 0) continue;
            if (!m_in.Has(start, length)) {
                error = "a segment lies outside the file";
                return false;
            }
            seg = {start, length};
        }
        // Checked before the type list is sized, so a count can make no more entries than the
        // segment has room for.
        if (static_cast<std::int64_t>(typeCount) * static_cast<std::int64_t>(kTypeRecordSize) >
            Seg(kSegTypeInfo).length) {
            error = "the type records do not fit their segment";
            return false;
        }
        TLIBATTR& attr = m_lib.attr;
        // Guid fails for any negative offset; the second test lets -1 through, which means that
        // the library has no identifier.
        if (!Guid(f[2], attr.guid) && f[2] != -1) {
            error = "the library's identifier lies outside the file";
            return false;
        }
        attr.lcid = static_cast<std::uint32_t>(f[3]);
        attr.syskind = f[5] & 0xF;
        // The major number is in the low half and the minor in the high half: 0x00020001 is
        // version 1.2.
        attr.wMajorVerNum = static_cast<std::uint16_t>(f[6] & 0xFFFF);
        attr.wMinorVerNum = static_cast<std::uint16_t>((static_cast<std::uint32_t>(f[6]) >> 16) & 0xFFFF);
        attr.wLibFlags = static_cast<std::uint16_t>(f[7]);
        // The results of these two reads are not looked at: an unreadable library name or text
        // stays empty, while the same damage in a type record fails the load.
        Name(f[14], m_lib.name);
        Text(f[9], m_lib.doc);
        m_lib.types.resize(static_cast<std::size_t>(typeCount));
        return true;
    }

    bool Guid(std::int32_t offset, GUID& out) const {
        // An entry takes 24 bytes, of which the first 16 are the identifier.
        const std::int64_t at = InSegment(kSegGuidTab, offset, 24);
        if (at < 0) return false;
        const std::uint8_t* p = m_in.At(at);
        out.Data1 = static_cast<std::uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16)) |
                    (static_cast<std::uint32_t>(p[3]) << 24);
        out.Data2 = static_cast<std::uint16_t>(p[4] | (p[5] << 8));
        out.Data3 = static_cast<std::uint16_t>(p[6] | (p[7] << 8));
        std::memcpy(out.Data4, p + 8, 8);
        return true;
    }

    // An entry of the name table: a type handle, a hash link, a length byte with flags and hash, the
    // characters. A missing name (-1) is empty.
    bool Name(std::int32_t offset, std::u16string& out) const {
        out.clear();
        if (offset == -1) return true;
        // The fixed part of an entry is 12 bytes with the length at byte 8; the characters start
        // right after it and are not terminated by a zero.
        const std::int64_t at = InSegment(kSegNameTab, offset, 12);
        std::uint8_t length = 0;
        if (at < 0 || !m_in.U8(at + 8, length)) return false;
        // The length byte is itself unchecked data, so the characters get their own range test
        // before At is used on them.
        const std::int64_t chars = InSegment(kSegNameTab, offset + 12, length);
        if (chars < 0) return false;
        out = NarrowText(m_in.At(chars), length);
        return true;
    }

    // An entry of the text table: a 16-bit length and the characters. A missing text (-1) is empty.
    bool Text(std::int32_t offset, std::u16string& out) const {
        out.clear();
        if (offset == -1) return true;
        const std::int64_t at = InSegment(kSegStringTab, offset, 2);
        std::uint16_t length = 0;
        if (at < 0 || !m_in.U16(at, length)) return false;
        const std::int64_t chars = InSegment(kSegStringTab, offset + 2, length);
        if (chars < 0) return false;
        out = NarrowText(m_in.At(chars), length);
        return true;
    }

    // A type code: negative values hold a simple code in their low word, others are offsets of an
    // 8-byte description (code, flags, then an inner description, a type handle or an array).
    bool Type(std::int32_t code, TYPEDESC& out, int depth = 0) const {
        out = TYPEDESC{};
        if (code < 0) {
            out.vt = static_cast<VARTYPE>(code & VT_TYPEMASK);
            return true;
        }
        // Descriptions may point anywhere in their segment, even at themselves, so only the depth
        // bounds the recursion.
        if (depth >= kMaxTypeDepth) return false;
        const std::int64_t at = InSegment(kSegTypeDesc, code, 8);
        std::uint16_t vt = 0;
        std::int32_t ref = 0;
        if (at < 0 || !m_in.U16(at, vt) || !m_in.I32(at + 4, ref)) return false;
        out.vt = vt & VT_TYPEMASK;
        if (out.vt == VT_PTR || out.vt == VT_SAFEARRAY) {
            auto inner = std::make_shared<TYPEDESC>();
            // A negative ref is a simple type code in place. Any other is rounded down to a
            // multiple of 8, the size of a description: 27 leads to the one at 24.
            if (ref < 0) {
                inner->vt = static_cast<VARTYPE>(ref & VT_TYPEMASK);
            } else if (!Type(ref & ~7, *inner, depth + 1)) {
                return false;
            }
            out.inner = std::move(inner);
        } else if (out.vt == VT_CARRAY) {
            // An array description: the element's type code, then dimensions and bounds.
            const std::int64_t array = InSegment(kSegArrayDesc, ref, 8);
            std::int32_t element = 0;
            // Only the element type is taken from the array description; its dimensions and bounds
            // are not kept.
            if (array < 0 || !m_in.I32(array, element)) return false;
            auto inner = std::make_shared<TYPEDESC>();
            if (!Type(element, *inner, depth + 1)) return false;
            out.inner = std::move(inner);
        } else if (out.vt == VT_USERDEFINED) {
            // The handle is stored as it is. GetRefTypeInfo turns it into a type on request, so
            // types that refer to each other cause no recursion here.
            out.hreftype = ref;
        }
        return true;
    }

    // A stored value: negative codes hold a small value (type in bits 26 to 30, value in the 26 bits
    // below); others are offsets into the stored values (a 16-bit type, then the value).
    bool Value(std::int32_t code, CTypeLibValue& out) const {
        out = CTypeLibValue{};
        if (code < 0) {
            // For example, 0x8C00002A has 3 in the type bits, VT_I4, and 42 in the value bits.
            out.vt = static_cast<VARTYPE>((static_cast<std::uint32_t>(code) >> 26) & 0x1F);
            // The 26 bits carry no sign of their own; SmallValue cuts them to the width of the
            // type, so 0xFFFF read as VT_I2 is -1.
            SmallValue(out.vt, code & 0x03FFFFFF, out);
            return true;
        }
        const std::int64_t at = InSegment(kSegCustData, code, 2);
        std::uint16_t vt = 0;
        if (at < 0 || !m_in.U16(at, vt)) return false;
        out.vt = vt;
        const std::int64_t value = at + 2;
        switch (vt) {
            // These types have no value bytes, so the type code alone is the answer.
            case VT_EMPTY:
            case VT_NULL:
                return true;
            case VT_I1:
            case VT_I2:
            case VT_I4:
            case VT_INT:
            case VT_ERROR:
            case VT_HRESULT:
            case VT_UI1:
            case VT_UI2:
            case VT_UI4:
            case VT_UINT:
            case VT_BOOL:
            case VT_R4: {
                std::int32_t v = 0;
                // Four bytes are read even for the one- and two-byte types. InSegment keeps the
                // read within the stored values, and SmallValue drops the unused upper bytes.
                if (InSegment(kSegCustData, code + 2, 4) < 0 || !m_in.I32(value, v)) return false;
                SmallValue(vt, v, out);
                return true;
            }
            case VT_I8:
            case VT_UI8:
            case VT_R8:
            case VT_DATE:
            case VT_CY: {
                std::int64_t v = 0;
                if (InSegment(kSegCustData, code + 2, 8) < 0 || !m_in.I64(value, v)) return false;
                WideValue(vt, v, out);
                return true;
            }
            case VT_BSTR: {
                std::int32_t length = 0;
                if (InSegment(kSegCustData, code + 2, 4) < 0 || !m_in.I32(value, length)) return false;
                out.kind = CTypeLibValue::kText;
                // A zero or negative length gives an empty text, not a failure.
                if (length <= 0) return true;
                // The characters start 6 bytes in, after the two bytes of the type and the four of
                // the length.
                const std::int64_t chars = InSegment(kSegCustData, code + 6, length);
                if (chars < 0) return false;
                out.text = NarrowText(m_in.At(chars), static_cast<std::size_t>(length));
                return true;
            }
            default:
                return true;  // a kind this reader does not take: no value
        }
    }

    // Serves both forms of storage: values packed into the code and four-byte values from the
    // segment. The casts keep the bits that belong to the type and give them its sign.
    static void SmallValue(VARTYPE vt, std::int32_t v, CTypeLibValue& out) {
        out.kind = CTypeLibValue::kInteger;
        switch (vt) {
            case VT_I1:
                out.integer = static_cast<std::int8_t>(v);
                break;
            case VT_I2:
                out.integer = static_cast<std::int16_t>(v);
                break;
            case VT_UI1:
                out.integer = static_cast<std::uint8_t>(v);
                break;
            case VT_UI2:
                out.integer = static_cast<std::uint16_t>(v);
                break;
            case VT_UI4:
            case VT_UINT:
                // The cast keeps a set top bit from being read as a minus sign: 0xFFFFFFFF is
                // 4294967295, not -1.
                out.integer = static_cast<std::uint32_t>(v);
                break;
            case VT_BOOL:
                out.kind = CTypeLibValue::kBoolean;
                // True is usually stored as -1, with all 16 bits set; any nonzero low half becomes
                // 1.
                out.integer = static_cast<std::int16_t>(v) != 0 ? 1 : 0;
                break;
            case VT_R4: {
                float f = 0;
                // The four bytes are the float's own bits, so they are copied, not converted as a
                // number.
                std::memcpy(&f, &v, sizeof f);
                out.kind = CTypeLibValue::kReal;
                out.real = f;
                break;
            }
            default:
                out.integer = v;
                break;
        }
    }

    static void WideValue(VARTYPE vt, std::int64_t v, CTypeLibValue& out) {
        if (vt == VT_I8 || vt == VT_UI8) {
            out.kind = CTypeLibValue::kInteger;
            out.integer = v;
        } else if (vt == VT_CY) {
            out.kind = CTypeLibValue::kReal;
            // Currency is held as a whole number of ten-thousandths: 12345 stands for 1.2345.
            out.real = static_cast<double>(v) / 10000.0;
        } else {
            // Value sends two other types here, VT_R8 and VT_DATE, and both are stored as the bits
            // of a double.
            std::memcpy(&out.real, &v, sizeof out.real);
            out.kind = CTypeLibValue::kReal;
        }
    }

    bool DecodeType(int index) {
        // A reference into the type list, which Decode must not resize while a type is being
        // filled.
        CTypeInfoData& type = m_lib.types[static_cast<std::size_t>(index)];
        const std::int64_t base =
            Seg(kSegTypeInfo).offset + static_cast<std::int64_t>(index) * kTypeRecordSize;
        std::int32_t kind = 0, members = 0, guid = 0, flags = 0, name = 0, doc = 0, dataType1 = 0;
        std::uint16_t funcCount = 0, varCount = 0, implCount = 0;
        // Each read checks its own range and the first failure ends the chain, so nothing is
        // decoded from a record cut short.
        if (!m_in.I32(base, kind) || !m_in.I32(base + 4, members) || !m_in.U16(base + 24, funcCount) ||
            !m_in.U16(base + 26, varCount) || !m_in.I32(base + 44, guid) || !m_in.I32(base + 48, flags) ||
            !m_in.I32(base + 52, name) || !m_in.I32(base + 60, doc) || !m_in.U16(base + 76, implCount) ||
            !m_in.I32(base + 84, dataType1))
            return false;
        TYPEATTR& attr = type.attr;
        attr.typekind = static_cast<TYPEKIND>(kind & 0xF);
        // The four bits can hold values past the last known kind; the later steps choose by kind,
        // so such a record counts as damaged.
        if (attr.typekind > TKIND_UNION) return false;
        attr.wTypeFlags = static_cast<std::uint16_t>(flags);
        if (guid != -1 && !Guid(guid, attr.guid)) return false;
        if (!Name(name, type.name) || !Text(doc, type.doc)) return false;
        // The meaning of this field depends on the kind: a base type's handle, the offset of a
        // coclass's first reference, or the type code of an alias.
        type.baseOrRefs = dataType1;
        if (attr.typekind == TKIND_ALIAS && !Type(dataType1, attr.tdescAlias)) return false;
        if (!DecodeImpls(type, implCount)) return false;
        // A type without members may have any value as its block offset, since it is not looked
        // at.
        if (funcCount + varCount > 0 && !DecodeMembers(type, members, funcCount, varCount)) return false;
        // The counts come from the lists as decoded, not from the record, so an index below a
        // count is always valid. A reference chain may end before the recorded number.
        attr.cFuncs = static_cast<int>(type.funcs.size());
        attr.cVars = static_cast<int>(type.vars.size());
        attr.cImplTypes = static_cast<int>(type.impls.size());
        return true;
    }

    // A coclass lists its implemented types as a chain of references (type handle, flags, custom
    // data, next); an interface or dispatch interface names its base type.
    bool DecodeImpls(CTypeInfoData& type, int count) {
        if (type.attr.typekind == TKIND_COCLASS) {
            std::int32_t offset = type.baseOrRefs;
            for (int i = 0; i < count; ++i) {
                // An offset of -1 with a count above zero fails here, as InSegment takes no
                // negative offsets.
                const std::int64_t at = InSegment(kSegRefTab, offset, 16);
                std::int32_t href = 0, flags = 0, next = 0;
                if (at < 0 || !m_in.I32(at, href) || !m_in.I32(at + 4, flags) || !m_in.I32(at + 12, next))
                    return false;
                type.impls.emplace_back(href, flags);
                // The end mark may come before count is reached; the references found until then
                // are kept.
                if (next == -1) break;
                if (next <= offset) return false;  // links only go forward: no cycle
                offset = next;
            }
        } else if ((type.attr.typekind == TKIND_INTERFACE || type.attr.typekind == TKIND_DISPATCH) &&
                   count > 0 && type.baseOrRefs != -1) {
            // The base is the single implemented type of an interface, and it carries no flags.
            type.impls.emplace_back(type.baseOrRefs, 0);
        }
        return true;
    }

    // The member block: its length, the records, then member ids, name offsets and record offsets.
    bool DecodeMembers(CTypeInfoData& type, std::int32_t offset, int funcCount, int varCount) {
        std::int32_t length = 0;
        // The block's offset counts from the start of the file, not of a segment, so the reads
        // here are checked against the file.
        if (!m_in.I32(offset, length) || length < 0) return false;
        const std::int64_t records = static_cast<std::int64_t>(offset) + 4;
        const int count = funcCount + varCount;
        const std::int64_t tables = records + length;
        // Each member has three four-byte entries, one in each of the three tables behind the
        // records.
        if (!m_in.Has(records, length) || !m_in.Has(tables, static_cast<std::int64_t>(count) * 12))
            return false;
        for (int i = 0; i < count; ++i) {
            std::int32_t memid = 0, nameOffset = 0, recordOffset = 0;
            // The tables lie one after the other. With two functions and a variable, count is 3:
            // the ids start at 0, the name offsets at 12 and the record offsets at 24.
            if (!m_in.I32(tables + 4 * i, memid) || !m_in.I32(tables + 4 * (count + i), nameOffset) ||
                !m_in.I32(tables + 4 * (2 * count + i), recordOffset))
                return false;
            std::uint16_t size = 0;
            // A record starts with its own 16-bit size. It must end inside the block, so that the
            // record readers can rely on size as their bound.
            if (recordOffset < 0 || !m_in.U16(records + recordOffset, size) ||
                static_cast<std::int64_t>(recordOffset) + size > length)
                return false;
            std::u16string name;
            if (!Name(nameOffset, name)) return false;
            // The functions come first in the tables and the variables after them, so the position
            // alone decides how a record is read.
            const bool ok = i < funcCount
                                ? Function(records + recordOffset, size, memid, std::move(name), type)
                                : Variable(records + recordOffset, size, memid, std::move(name), type);
            if (!ok) return false;
        }
        return true;
    }

    // A function record: 24 fixed bytes (size, index, result type, flags, table offset, description size,
    // kind bits, parameter counts), optional fields (help context, documentation, ...), the default
    // values when bit 12 of the kind bits is set, and 12 bytes per parameter at the end.
    bool Function(std::int64_t at, int size, MEMBERID memid, std::u16string name, CTypeInfoData& type) {
        std::int32_t resultType = 0, flags = 0, kindBits = 0;
        std::uint16_t vtableOffset = 0, paramCount = 0, optCount = 0;
        if (size < 24 || !m_in.I32(at + 4, resultType) || !m_in.I32(at + 8, flags) ||
            !m_in.U16(at + 12, vtableOffset) || !m_in.I32(at + 16, kindBits) ||
            !m_in.U16(at + 20, paramCount) || !m_in.U16(at + 22, optCount))
            return false;
        const bool hasDefaults = (kindBits & 0x1000) != 0;
        // A parameter takes 12 bytes, and 4 more for its default value when the function has a
        // table of them.
        const std::int64_t tail = static_cast<std::int64_t>(paramCount) * (hasDefaults ? 16 : 12);
        if (24 + tail > size) return false;
        // What lies between the fixed part and the tail is optional fields. A record of 64 bytes
        // with two parameters and defaults has a tail of 32, which leaves (64 - 24 - 32) / 4 = 2
        // fields.
        const int optionalFields = static_cast<int>((size - 24 - tail) / 4);
        FUNCDESC func;
        func.memid = memid;
        // Three numbers are packed together: 0x40C gives a function kind of 4, an invocation kind
        // of 1 and a calling convention of 4.
        func.funckind = kindBits & 7;
        func.invkind = (kindBits >> 3) & 0xF;
        func.callconv = (kindBits >> 8) & 0xF;
        func.cParamsOpt = optCount;
        func.oVft = vtableOffset;
        func.wFuncFlags = static_cast<std::uint16_t>(flags);
        if (!Type(resultType, func.elemdescFunc.tdesc)) return false;
        std::u16string doc;
        std::int32_t docOffset = -1;
        // The documentation is the second optional field, at byte 28, so it is read only when
        // there are at least two; otherwise the text stays empty.
        if (optionalFields >= 2 && (!m_in.I32(at + 28, docOffset) || !Text(docOffset, doc))) return false;
        // The tail is found from the end of the record, whatever number of optional fields comes
        // before it. In the example of 64 bytes the defaults start at 32 and the parameters at 40.
        const std::int64_t defaults = at + size - tail;
        const std::int64_t params = defaults + (hasDefaults ? 4 * paramCount : 0);
        // The function's own name is first and one name per parameter follows, empty when missing;
        // GetNames relies on this order.
        std::vector<std::u16string> names{std::move(name)};
        for (int p = 0; p < paramCount; ++p) {
            std::int32_t paramType = 0, paramName = 0, paramFlags = 0;
            if (!m_in.I32(params + 12 * p, paramType) || !m_in.I32(params + 12 * p + 4, paramName) ||
                !m_in.I32(params + 12 * p + 8, paramFlags))
                return false;
            ELEMDESC param;
            param.paramFlags = static_cast<std::uint16_t>(paramFlags);
            if (!Type(paramType, param.tdesc)) return false;
            // The table has a slot for each parameter, but a slot counts only when the parameter's
            // own flag says that it has a default.
            if (hasDefaults && (param.paramFlags & PARAMFLAG_FHASDEFAULT)) {
                std::int32_t value = 0;
                if (!m_in.I32(defaults + 4 * p, value) || !Value(value, param.defaultValue)) return false;
            }
            std::u16string paramText;
            if (!Name(paramName, paramText)) return false;
            names.push_back(std::move(paramText));
            func.params.push_back(std::move(param));
        }
        // The three lists grow together and only after the last read that can fail, which keeps
        // their indexes matched.
        type.funcs.push_back(std::move(func));
        type.funcNames.push_back(std::move(names));
        type.funcDocs.push_back(std::move(doc));
        return true;
    }

    // A variable record: size, index, type, flags, kind, description size, then the value or instance
    // offset, and optional fields (help context, documentation, ...).
    bool Variable(std::int64_t at, int size, MEMBERID memid, std::u16string name, CTypeInfoData& type) {
        std::int32_t varType = 0, flags = 0, value = 0;
        std::uint16_t kind = 0;
        // The fixed part ends with the value field in bytes 16 to 19, so a record shorter than 20
        // is refused.
        if (size < 20 || !m_in.I32(at + 4, varType) || !m_in.I32(at + 8, flags) || !m_in.U16(at + 12, kind) ||
            !m_in.I32(at + 16, value))
            return false;
        VARDESC var;
        var.memid = memid;
        var.varkind = kind;
        var.wVarFlags = static_cast<std::uint16_t>(flags);
        if (!Type(varType, var.elemdescVar.tdesc)) return false;
        // The same field is a value code for a constant and the place within the instance for
        // other variables.
        if (var.varkind == VAR_CONST) {
            if (!Value(value, var.constValue)) return false;
        } else {
            var.oInst = value;
        }
        std::u16string doc;
        std::int32_t docOffset = -1;
        // The documentation offset takes bytes 24 to 27, so a record must have 28 bytes to hold
        // it.
        if (size >= 28 && (!m_in.I32(at + 24, docOffset) || !Text(docOffset, doc))) return false;
        type.vars.push_back(std::move(var));
        type.varNames.push_back(std::move(name));
        type.varDocs.push_back(std::move(doc));
        return true;
    }

    CTypeLibData& m_lib;
    CBytes m_in;
};

// The first "TYPELIB" resource of a PE file: its bytes' offset and length, or false.
class CPeResource {
public:
    // Keeps a reference, so the reader passed in must outlive this object.
    explicit CPeResource(const CBytes& in) : m_in(in) {}

    // Goes from the DOS header to the PE header and its section table, then down the three levels
    // of the resource tree: type, name and language. The type is matched by name; below it the
    // first entry is taken at both levels.
    bool FindTypeLib(std::int64_t& offset, std::int64_t& length) {
        std::uint16_t mz = 0;
        std::int32_t peOffset = 0, signature = 0;
        if (!m_in.U16(0, mz) || mz != 0x5A4D || !m_in.I32(0x3C, peOffset) || !m_in.I32(peOffset, signature) ||
            signature != 0x4550)
            return false;
        const std::int64_t coff = static_cast<std::int64_t>(peOffset) + 4;
        std::uint16_t sectionCount = 0, optionalSize = 0, magic = 0;
        if (!m_in.U16(coff + 2, sectionCount) || !m_in.U16(coff + 16, optionalSize) ||
            !m_in.U16(coff + 20, magic))
            return false;
        const std::int64_t optional = coff + 20;
        // The data directories start 112 bytes into the optional header in the 64-bit form, marked
        // by 0x20B, and 96 bytes in otherwise.
        const std::int64_t directories = optional + (magic == 0x20B ? 112 : 96);
        std::int32_t directoryCount = 0, resourceRva = 0;
        // The number of directories stands just before them. The resource directory is the third,
        // at 2 * 8 = 16, so three entries or 24 bytes must be there.
        if (!m_in.I32(directories - 4, directoryCount) || directoryCount < 3 ||
            directories + 24 > optional + optionalSize || !m_in.I32(directories + 16, resourceRva))
            return false;
        // Must be set before the first RvaToOffset call, which searches the section table.
        m_sections = optional + optionalSize;
        m_sectionCount = sectionCount;
        if (!RvaToOffset(resourceRva, 16, m_root)) return false;
        std::int64_t typeDir = 0, nameDir = 0, dataEntry = 0;
        if (!FindEntry(m_root, u"TYPELIB", typeDir, true) || !FindEntry(typeDir, nullptr, nameDir, true) ||
            !FindEntry(nameDir, nullptr, dataEntry, false))
            return false;
        std::int32_t dataRva = 0, size = 0;
        // A data entry gives its position as a memory address, unlike the offsets inside the tree,
        // so it needs RvaToOffset again.
        if (!m_in.I32(dataEntry, dataRva) || !m_in.I32(dataEntry + 4, size) || size <= 0) return false;
        length = size;
        return RvaToOffset(dataRva, size, offset);
    }

private:
    bool RvaToOffset(std::int64_t rva, std::int64_t size, std::int64_t& offset) const {
        for (int i = 0; i < m_sectionCount; ++i) {
            const std::int64_t header = m_sections + 40 * i;
            std::int32_t virtualSize = 0, address = 0, rawSize = 0, rawOffset = 0;
            if (!m_in.I32(header + 8, virtualSize) || !m_in.I32(header + 12, address) ||
                !m_in.I32(header + 16, rawSize) || !m_in.I32(header + 20, rawOffset))
                return false;
            // The size in the file decides, as only those bytes can be read. With a section at
            // address 0x3000 and file offset 0x1200, address 0x3010 becomes offset 0x1210.
            if (rva < address || rawSize < 0 || rva - address >= rawSize) continue;
            // The range must end in the section where it starts; it is not continued into the next
            // one.
            if (size > rawSize - (rva - address)) return false;
            offset = rawOffset + (rva - address);
            return m_in.Has(offset, size);
        }
        return false;
    }

    // An entry of a resource directory: by name (compared without case) or the first one; its
    // sub-directory (when directory is set) or its data entry, as a file offset.
    bool FindEntry(std::int64_t table, const char16_t* name, std::int64_t& found, bool directory) const {
        std::uint16_t named = 0, numbered = 0;
        if (!m_in.U16(table + 12, named) || !m_in.U16(table + 14, numbered)) return false;
        // Named entries stand before the numbered ones in a directory, so a search by name can
        // stop after them.
        const int count = name ? named : named + numbered;
        for (int i = 0; i < count; ++i) {
            std::int32_t id = 0, target = 0;
            if (!m_in.I32(table + 16 + 8 * i, id) || !m_in.I32(table + 20 + 8 * i, target)) return false;
            if (name && !NameIs(id, name)) continue;
            // The top bit of the target marks a sub-directory and shows here as a negative number.
            const bool isDirectory = target < 0;
            // The first matching entry decides: when it is of the wrong sort, the search fails
            // without trying the next.
            if (isDirectory != directory) return false;
            // Offsets inside the resource tree count from its root, not from the table that holds
            // them.
            found = m_root + (target & 0x7FFFFFFF);
            return m_in.Has(found, 16);
        }
        return false;
    }

    bool NameIs(std::int32_t id, const char16_t* name) const {
        // The top bit marks an entry with a name; without it the id is a plain number.
        if (id >= 0) return false;
        const std::int64_t at = m_root + (id & 0x7FFFFFFF);
        std::uint16_t length = 0;
        // The stored name is a length and its units without a closing zero, so the lengths must
        // match before the units are compared.
        if (!m_in.U16(at, length) || length != std::char_traits<char16_t>::length(name)) return false;
        for (int i = 0; i < length; ++i) {
            std::uint16_t unit = 0;
            if (!m_in.U16(at + 2 + 2 * i, unit)) return false;
            // Only the stored name is folded, so the name passed in must be in capitals, as
            // TYPELIB is.
            if (unit >= u'a' && unit <= u'z') unit = static_cast<std::uint16_t>(unit - 32);
            if (unit != name[i]) return false;
        }
        return true;
    }

    const CBytes& m_in;
    std::int64_t m_sections = 0;
    int m_sectionCount = 0;
    std::int64_t m_root = 0;
};

std::string FileNamePart(const std::string& path) {
    // Either slash ends a folder, since import entries may hold Windows paths: C:\sub\x.tlb gives
    // x.tlb.
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string FolderPart(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    // A bare file name gives the current folder, and a file directly under the root gives "/" and
    // not an empty string, which would turn imports off.
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
}

}  // namespace

// The constructor and destructor are defined here because the owning pointer needs the complete
// CTypeLibData, which exists only in this source.
CTypeLib::CTypeLib() : m_data(std::make_unique<CTypeLibData>()) {}
CTypeLib::~CTypeLib() = default;

std::shared_ptr<CTypeLib> CTypeLib::Load(const std::string& osPath, std::string* error) {
    return LoadNested(osPath, 0, error);
}

// Reads the whole file into memory and passes its folder on, so that imports are looked for beside
// it.
std::shared_ptr<CTypeLib> CTypeLib::LoadNested(const std::string& osPath, int depth, std::string* error) {
    std::ifstream in(osPath, std::ios::binary);
    if (!in) {
        if (error) *error = "the file cannot be opened";
        return nullptr;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0 || static_cast<std::uint64_t>(size) > kMaxFileSize) {
        if (error) *error = "the file is too large for a type library";
        return nullptr;
    }
    in.seekg(0);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        if (error) *error = "the file cannot be read";
        return nullptr;
    }
    return FromBytes(bytes.data(), bytes.size(), FolderPart(osPath), depth, error);
}

std::shared_ptr<CTypeLib> CTypeLib::LoadBytes(const std::uint8_t* data, std::size_t size,
                                              const std::string& folder, std::string* error) {
    return FromBytes(data, size, folder, 0, error);
}

std::shared_ptr<CTypeLib> CTypeLib::FromBytes(const std::uint8_t* data, std::size_t size,
                                              const std::string& folder, int depth, std::string* error) {
    std::string reason;
    std::shared_ptr<CTypeLib> library(new CTypeLib());
    CTypeLibData& lib = *library->m_data;
    const CBytes whole(data, size);
    // The range starts as the whole input; for a PE file FindTypeLib replaces it with that of the
    // resource.
    std::int64_t offset = 0, length = static_cast<std::int64_t>(size);
    std::uint16_t mz = 0;
    if (whole.U16(0, mz) && mz == 0x5A4D && !CPeResource(whole).FindTypeLib(offset, length)) {
        if (error) *error = "the file holds no type library resource";
        return nullptr;
    }
    // Copied, so the caller's buffer may go once this returns. It must happen before CDecoder is
    // built, which keeps a pointer to the copy.
    lib.bytes.assign(data + offset, data + offset + length);
    lib.folder = folder;
    lib.depth = depth;
    // On failure the half-filled library is dropped with its last pointer, so callers never see a
    // partly decoded one.
    if (!CDecoder(lib).Decode(reason)) {
        if (error) *error = reason;
        return nullptr;
    }
    return library;
}

const TLIBATTR& CTypeLib::GetLibAttr() const { return m_data->attr; }

int CTypeLib::GetTypeInfoCount() const { return static_cast<int>(m_data->types.size()); }

std::shared_ptr<CTypeInfo> CTypeLib::GetTypeInfo(int index) {
    if (index < 0 || index >= GetTypeInfoCount()) return nullptr;
    // The view shares ownership, so the library lives as long as any of its types is held. Each
    // call makes a new view; compare them with IsSame, not by pointer.
    return std::make_shared<CTypeInfo>(shared_from_this(), index, false);
}

TYPEKIND CTypeLib::GetTypeInfoType(int index) const {
    // An index out of range also answers TKIND_ENUM, so the answer alone does not tell a bad index
    // from a real enumeration.
    if (index < 0 || index >= GetTypeInfoCount()) return TKIND_ENUM;
    return m_data->types[static_cast<std::size_t>(index)].attr.typekind;
}

std::shared_ptr<CTypeInfo> CTypeLib::GetTypeInfoOfGuid(const GUID& guid) {
    // Searches in file order, so the first of several types with the same identifier is returned.
    for (int i = 0; i < GetTypeInfoCount(); ++i)
        if (m_data->types[static_cast<std::size_t>(i)].attr.guid == guid) return GetTypeInfo(i);
    return nullptr;
}

bool CTypeLib::GetDocumentation(int index, std::u16string* name, std::u16string* doc) const {
    // -1 stands for the library itself; other negative indexes are refused below.
    if (index == -1) {
        if (name) *name = m_data->name;
        if (doc) *doc = m_data->doc;
        return true;
    }
    if (index < 0 || index >= GetTypeInfoCount()) return false;
    const CTypeInfoData& type = m_data->types[static_cast<std::size_t>(index)];
    if (name) *name = type.name;
    if (doc) *doc = type.doc;
    return true;
}

// An imported type: its import entry (count, flags, kind, file offset, identifier or index) and the
// imported file's entry (identifier, locale, version, length times 4, name). The file is looked for by
// its name part beside this library; when it is missing the type is known by identifier and kind only.
std::shared_ptr<CTypeInfo> CTypeLib::ImportedType(int impInfoOffset) {
    const CTypeLibData& lib = *m_data;
    const SegmentRange& imps = lib.segments[kSegImpInfo];
    const SegmentRange& files = lib.segments[kSegImpFiles];
    const CBytes in(lib.bytes.data(), lib.bytes.size());
    // An entry has 12 bytes. For an absent segment the limit is -12, so any offset is refused.
    if (impInfoOffset < 0 || impInfoOffset > imps.length - 12) return nullptr;
    std::uint8_t flags = 0, kind = 0;
    std::int32_t fileOffset = 0, guidOrIndex = 0;
    const std::int64_t at = imps.offset + impInfoOffset;
    if (!in.U8(at + 2, flags) || !in.U8(at + 3, kind) || !in.I32(at + 4, fileOffset) ||
        !in.I32(at + 8, guidOrIndex))
        return nullptr;
    GUID guid{};
    const SegmentRange& guids = lib.segments[kSegGuidTab];
    // The lowest flag bit tells whether the last field is an offset in the identifier table or a
    // type index in the imported file.
    const bool byGuid = (flags & 1) != 0;
    if (byGuid) {
        if (guidOrIndex < 0 || guidOrIndex > guids.length - 24) return nullptr;
        std::memcpy(&guid, lib.bytes.data() + guids.offset + guidOrIndex, sizeof guid);
    }
    // The cache is keyed by the file entry, so the types imported from one entry share one loaded
    // library. A failed load is stored too, as null, and is not tried again.
    auto cached = m_imports.find(fileOffset);
    if (cached == m_imports.end()) {
        std::shared_ptr<CTypeLib> imported;
        std::uint16_t lengthTimes4 = 0;
        if (fileOffset >= 0 && fileOffset <= files.length - 14 &&
            in.U16(files.offset + fileOffset + 12, lengthTimes4)) {
            // The lowest two bits are not part of the length: 49 means a name of 12 characters.
            const std::int64_t nameLength = lengthTimes4 >> 2;
            if (nameLength <= files.length - fileOffset - 14 && lib.depth < kMaxImportDepth &&
                !lib.folder.empty()) {
                const auto* name =
                    reinterpret_cast<const char*>(lib.bytes.data() + files.offset + fileOffset + 14);
                const std::string file =
                    FileNamePart(std::string(name, static_cast<std::size_t>(nameLength)));
                // Only the last part of the stored path is used, so the file is looked for in this
                // folder alone; the two dot names would mean folders.
                if (!file.empty() && file != "." && file != "..")
                    imported = LoadNested(lib.folder + "/" + file, lib.depth + 1, nullptr);
            }
        }
        cached = m_imports.emplace(fileOffset, imported).first;
    }
    if (const auto& imported = cached->second) {
        // Once the file is loaded its answer stands: a type it does not hold gives null, not a
        // stub.
        if (byGuid) return imported->GetTypeInfoOfGuid(guid);
        return imported->GetTypeInfo(guidOrIndex);
    }
    // Without the file an index means nothing, so only an import by identifier can still be
    // described.
    if (!byGuid || kind > TKIND_UNION) return nullptr;
    // The stub has no library, so Data() gives it an empty record and GetRefTypeInfo leads nowhere
    // from it.
    std::shared_ptr<CTypeInfo> stub(new CTypeInfo());
    stub->m_attr.guid = guid;
    stub->m_attr.typekind = static_cast<TYPEKIND>(kind);
    return stub;
}

CTypeInfo::CTypeInfo(std::shared_ptr<CTypeLib> library, int index, bool interfaceView)
    : m_library(std::move(library)), m_index(index), m_interfaceView(interfaceView) {
    // A copy for each view, so the change of kind below does not reach the library or other views.
    // Data() needs the library and the index, which are already set here.
    m_attr = Data().attr;
    if (m_interfaceView) m_attr.typekind = TKIND_INTERFACE;
}

const CTypeInfoData& CTypeInfo::Data() const {
    // One shared empty record for types without a library, so the queries need no null test of
    // their own.
    static const CTypeInfoData kNone;
    if (!m_library) return kNone;
    return m_library->m_data->types[static_cast<std::size_t>(m_index)];
}

bool CTypeInfo::GetFuncDesc(int index, FUNCDESC& out) const {
    const CTypeInfoData& data = Data();
    if (index < 0 || index >= static_cast<int>(data.funcs.size())) return false;
    // A copy, so the changes for the dispatch view leave the decoded record as it is.
    out = data.funcs[static_cast<std::size_t>(index)];
    // The interface view of the same type has its kind set to TKIND_INTERFACE and so sees the
    // functions as they are stored.
    const bool dualDispatchView = m_attr.typekind == TKIND_DISPATCH && (m_attr.wTypeFlags & TYPEFLAG_FDUAL);
    if (dualDispatchView && out.elemdescFunc.tdesc.vt == VT_HRESULT) {
        // Through the dispatch view a result code is not seen: the [retval] parameter is the result.
        out.funckind = FUNC_DISPATCH;
        if (!out.params.empty() && (out.params.back().paramFlags & PARAMFLAG_FRETVAL) &&
            out.params.back().tdesc.vt == VT_PTR && out.params.back().tdesc.inner) {
            // The result type is taken from the parameter before that is removed: HRESULT f([out,
            // retval] long* p) is seen as long f().
            out.elemdescFunc.tdesc = *out.params.back().tdesc.inner;
            out.params.pop_back();
        } else {
            // Without a [retval] parameter there is nothing to return once the result code is
            // hidden.
            out.elemdescFunc.tdesc = TYPEDESC{VT_VOID, nullptr, 0};
        }
    }
    return true;
}

bool CTypeInfo::GetVarDesc(int index, VARDESC& out) const {
    const CTypeInfoData& data = Data();
    if (index < 0 || index >= static_cast<int>(data.vars.size())) return false;
    out = data.vars[static_cast<std::size_t>(index)];
    return true;
}

std::vector<std::u16string> CTypeInfo::GetNames(MEMBERID memid, int invkind) const {
    const CTypeInfoData& data = Data();
    for (std::size_t i = 0; i < data.funcs.size(); ++i) {
        // The functions that read and write a property can share one member id; invkind picks one
        // of them, and 0 accepts the first.
        if (data.funcs[i].memid != memid || (invkind != 0 && data.funcs[i].invkind != invkind)) continue;
        std::vector<std::u16string> names = data.funcNames[i];
        FUNCDESC func;
        GetFuncDesc(static_cast<int>(i), func);
        // Cuts the list to the parameters that this view shows: when the [retval] parameter is
        // hidden, its name goes too. The 1 is for the member's own name.
        names.resize(func.params.size() + 1);
        return names;
    }
    for (std::size_t i = 0; i < data.vars.size(); ++i)
        if (data.vars[i].memid == memid) return {data.varNames[i]};
    return {};
}

bool CTypeInfo::GetDocumentation(MEMBERID memid, std::u16string* name, std::u16string* doc) const {
    const CTypeInfoData& data = Data();
    // This id asks about the type itself instead of one of its members.
    if (memid == MEMBERID_NIL) {
        if (name) *name = data.name;
        if (doc) *doc = data.doc;
        return true;
    }
    for (std::size_t i = 0; i < data.funcs.size(); ++i) {
        if (data.funcs[i].memid != memid) continue;
        // There is always a first name, because Function starts the list with the member's own,
        // even when that is empty.
        if (name) *name = data.funcNames[i].front();
        if (doc) *doc = data.funcDocs[i];
        return true;
    }
    for (std::size_t i = 0; i < data.vars.size(); ++i) {
        if (data.vars[i].memid != memid) continue;
        if (name) *name = data.varNames[i];
        if (doc) *doc = data.varDocs[i];
        return true;
    }
    return false;
}

bool CTypeInfo::GetImplTypeFlags(int index, int& flags) const {
    if (index < 0 || index >= m_attr.cImplTypes) return false;
    flags = Data().impls[static_cast<std::size_t>(index)].second;
    return true;
}

// A type handle of this library: the type record's offset (a multiple of 4), an import entry's offset
// plus 1, or, for the interface view of a dual interface, the record's offset plus 2.
bool CTypeInfo::GetRefTypeOfImplType(int index, HREFTYPE& out) const {
    if (index == -1 && !m_interfaceView && m_attr.typekind == TKIND_DISPATCH &&
        (m_attr.wTypeFlags & TYPEFLAG_FDUAL)) {
        // Index -1 asks a dual dispatch interface for its other face. For type 3 the handle is 3 *
        // 100 + 2 = 302, which GetRefTypeInfo turns back into index 3 with the interface view.
        out = static_cast<HREFTYPE>(m_index * kTypeRecordSize + 2);
        return true;
    }
    if (index < 0 || index >= m_attr.cImplTypes) return false;
    out = Data().impls[static_cast<std::size_t>(index)].first;
    return true;
}

std::shared_ptr<CTypeInfo> CTypeInfo::GetRefTypeInfo(HREFTYPE hreftype) const {
    if (!m_library || hreftype < 0) return nullptr;
    // Tested first: the record size is a multiple of 4, so a remainder of 1 can only be an import.
    // Handle 25 means the import entry at 24.
    if ((hreftype & 3) == 1) return m_library->ImportedType(hreftype - 1);
    // After this test the remainder by the record size is 0 or 2, the two forms that lead to a
    // type of this library.
    if (hreftype % static_cast<HREFTYPE>(kTypeRecordSize) > 2 || (hreftype & 3) == 3) return nullptr;
    const int index = hreftype / static_cast<HREFTYPE>(kTypeRecordSize);
    const bool interfaceView = hreftype % static_cast<HREFTYPE>(kTypeRecordSize) == 2;
    if (index >= m_library->GetTypeInfoCount()) return nullptr;
    return std::make_shared<CTypeInfo>(m_library, index, interfaceView);
}

std::shared_ptr<CTypeLib> CTypeInfo::GetContainingTypeLib(int* index) const {
    // For a stub the returned library is null, so callers must test it before they use the index.
    if (index) *index = m_index;
    return m_library;
}

bool CTypeInfo::IsSame(const CTypeInfo& other) const {
    // Stubs have no library or index to compare, so a stub is the same only as itself.
    if (!m_library || !other.m_library) return this == &other;
    // The libraries are compared by pointer, so types from two separate loads of one file are
    // different.
    return m_library == other.m_library && m_index == other.m_index &&
           m_interfaceView == other.m_interfaceView;
}
