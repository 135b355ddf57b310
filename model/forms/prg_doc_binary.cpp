// The binary forms of whole documents: the binary source form (kind 0) and the component program
// (kind 2), each a plain header with a fresh RC4 state and then the enciphered tree.
#include <cstring>

#include "base/random_source.h"
#include "model/forms/prg_record_codec.h"
#include "model/prg_doc_data.h"

namespace {

constexpr std::uint32_t kBinaryMagic = 15117319;
constexpr std::uint32_t kComponentMagic = 19970420;
constexpr std::int32_t kComponentVersion = 1;
// A component program's payload is refused above this size.
constexpr std::int64_t kMaxAttachedPayloadBytes = std::int64_t{512} << 20;
// An upper bound: payload % 16 bytes are left off, so 45 to 60 are written, and the first four of
// them also mask the payload's size.
constexpr std::int64_t kFillerBytes = 60;
// Keystream bytes skipped around the first half of the payload.
constexpr std::int64_t kSkipBeforePayload = 7;
constexpr std::int64_t kSkipAfterPayload = 15;

// Why a file was refused, in the stream's error text for whoever reports the failed load.
constexpr WCHAR kNotAProgramDocument[] = u"文件头不是程序文档的文件头";
constexpr WCHAR kUnknownVersion[] = u"程序文档的格式版本不被支持(由更新的版本写成)";
constexpr WCHAR kTruncated[] = u"文件不完整, 在内容结束之前中断";
constexpr WCHAR kDamaged[] = u"文件内容已损坏";
constexpr WCHAR kOutOfMemory[] = u"内存不足";

// Refuses the file with the reason; the error code stays as it is.
bool Refuse(CBaseStream& stream, const WCHAR* reason) {
    stream.SetError(stream.GetErrorCode(), reason);
    return false;
}

// Gives a failed load the reason its error code stands for, unless a reader already gave one.
void ExplainFailure(CBaseStream& stream) {
    if (!IsEmptyText(stream.GetErrorText())) return;
    const int code = stream.GetErrorCode();
    // A failure without an error code, such as a state table that is no permutation, also ends up
    // as kDamaged.
    Refuse(stream, code == kStreamShortRead ? kTruncated : code == kStreamNoMemory ? kOutOfMemory : kDamaged);
}

std::uint32_t StateWord(const CipherState& state, int offset) { return LoadWordLe(state.s + offset); }

// The header goes out before SaveBinaryForm sets the cipher state, since the reader needs the 256
// table bytes and both indices to decipher what follows. The binary kind stores the indices as
// they are; the component kind XORs each with a word of the table, which the reader undoes once it
// has the table.
bool WriteFormHeader(CBaseOutputStream& stream, const CipherState& state, bool component) {
    if (!component)
        return stream.WriteUInt32(kBinaryMagic) && stream.WriteInt32(0) && stream.WriteInt32(0) &&
               stream.Write(state.s, 256) && stream.WriteUInt32(state.i) && stream.WriteUInt32(0) &&
               stream.WriteUInt32(state.j) && stream.WriteUInt32(0);
    return stream.WriteUInt32(kComponentMagic) && stream.WriteInt32(kComponentVersion) &&
           stream.WriteInt32(0) && stream.WriteInt32(1) && stream.Write(state.s, 256) &&
           stream.WriteUInt32(state.i ^ StateWord(state, 4)) && stream.WriteUInt32(StateWord(state, 12)) &&
           stream.WriteUInt32(state.j ^ StateWord(state, 36)) && stream.WriteUInt32(StateWord(state, 8));
}

// Reads the header of the kind; the extension count goes to *extensions.
bool ReadFormHeader(CBaseInputStream& stream, bool component, CipherState* state, std::int32_t* extensions) {
    std::uint32_t magic = 0, words[4] = {};
    std::int32_t version = 0, flag = 0;
    if (!stream.ReadUInt32(&magic) || (component && !stream.ReadInt32(&version)) ||
        !stream.ReadInt32(extensions) || !stream.ReadInt32(&flag))
        return false;
    if (magic != (component ? kComponentMagic : kBinaryMagic)) return Refuse(stream, kNotAProgramDocument);
    if (component && version > kComponentVersion) return Refuse(stream, kUnknownVersion);
    // A flag of 0 in a component file, or of 1 in a binary one, passes this test and is refused by
    // the next, which also sets an error code.
    if (*extensions < 0 || (component ? flag > 1 : flag != 0 && flag != 1)) return Refuse(stream, kDamaged);
    // The protection flag must be the kind's own.
    if (flag != (component ? 1 : 0)) {
        stream.SetErrorCode(kStreamMalformed);
        return Refuse(stream, kDamaged);
    }
    if (!stream.ReadExact(state->s, 256)) return false;
    for (std::uint32_t& word : words)
        if (!stream.ReadUInt32(&word)) return false;
    // The component masks come from the table just read, so s must be filled first. words[1] and
    // words[3] take no part in the state.
    state->i = component ? words[0] ^ StateWord(*state, 4) : words[0];
    state->j = component ? words[2] ^ StateWord(*state, 36) : words[2];
    // RC4 only swaps table entries, so a table with a repeated value cannot have come from a saved
    // state.
    return IsPermutation256(state->s);
}

}  // namespace

// The order of steps is a contract with LoadBinaryForm: each enciphered byte and each skip moves
// the keystream, so a step changed on one side garbles what follows on the other. A component's
// payload is split around the tree, the first half before it and the second after it.
bool CPrgDocData::SaveBinaryForm(CBaseOutputStream& stream) {
    if (m_kind != kPrgDocKindBinary && m_kind != kPrgDocKindComponent) return false;
    const bool component = m_kind == kPrgDocKindComponent;
    const std::int64_t payload = m_attachedData.GetSize();
    if (component && payload > kMaxAttachedPayloadBytes) return false;
    if (!CheckNestingForSave(m_topGroup, stream)) return false;
    CipherState state;
    InitRandomRc4State(&state);
    if (!WriteFormHeader(stream, state, component)) return false;
    stream.SetCipherState(&state);
    bool ok = true;
    const BYTE* bytes = m_attachedData.GetBlock();
    // For a payload of 101 bytes the first half is 50 and the second 51, and the filler is 60 -
    // 101 % 16 = 55 bytes.
    const std::int64_t firstHalf = payload / 2;
    if (component) {
        BYTE filler[kFillerBytes];
        FillNonZeroRandomBytes(filler, kFillerBytes);
        ok = stream.WriteUInt32(static_cast<std::uint32_t>(payload) ^ LoadWordLe(filler)) &&
             stream.Write(filler, kFillerBytes - payload % 16);
        stream.AdvanceKeystream(kSkipBeforePayload);
        ok = ok && stream.Write(bytes, firstHalf);
        stream.AdvanceKeystream(kSkipAfterPayload);
    }
    ok = ok && stream.WriteInt64(static_cast<std::int64_t>(m_idCounter)) && m_topGroup.SaveToStream(stream);
    if (component) ok = ok && stream.Write(bytes + firstHalf, payload - firstHalf);
    // The state is a local, so the stream must let go of it before this method returns.
    stream.SetCipherState(nullptr);
    return ok && stream.GetErrorCode() == kStreamOk;
}

bool CPrgDocData::LoadBinaryForm(CBaseInputStream& stream, const WCHAR* context) {
    Clear();
    CPrgDocLoadScope reading(*this);
    if (m_kind != kPrgDocKindBinary && m_kind != kPrgDocKindComponent) return false;
    const bool component = m_kind == kPrgDocKindComponent;
    CipherState state;
    std::int32_t extensions = 0;
    if (!ReadFormHeader(stream, component, &state, &extensions)) {
        ExplainFailure(stream);
        return false;
    }
    stream.SetCipherState(&state);
    bool ok = true;
    std::int64_t payload = 0;
    if (component) {
        std::uint32_t masked = 0, r0 = 0;
        ok = stream.ReadUInt32(&masked) && stream.ReadUInt32(&r0);
        // r0 is the filler's first four bytes. The cast turns a size of 2^31 or more negative,
        // which the next test refuses; comparing with the remaining bytes keeps a damaged size
        // from allocating a block the file cannot fill.
        payload = static_cast<std::int32_t>(masked ^ r0);
        if (ok && (payload < 0 || payload > kMaxAttachedPayloadBytes || payload > stream.GetRemainingBytes()))
            ok = RefuseMalformed(stream);
        ok = ok && stream.SkipDeciphered(kFillerBytes - 4 - payload % 16);
        stream.AdvanceKeystream(kSkipBeforePayload);
        if (ok && payload > 0) {
            BYTE* block = stream.AllocReadBlock(payload);
            // Attached before the tree is read, because the second half is later read through
            // m_attachedData.
            if (block) m_attachedData.AttachBlock(block, payload);
            ok = block && stream.ReadExact(block, payload / 2);
        }
        stream.AdvanceKeystream(kSkipAfterPayload);
    }
    std::int64_t counter = 0;
    ok = ok && PrgRecordCodec::SkipExtensionBlocks(stream, extensions) && stream.ReadInt64(&counter);
    // Set ahead of the tree, because adopting the elements read raises the counter to the largest
    // id among them; set afterwards, a lower stored value would undo that.
    if (ok) m_idCounter = static_cast<std::uint64_t>(counter);
    ok = ok && m_topGroup.LoadFromStream(stream, context) && CheckTree(false, nullptr);
    if (component && ok) {
        ok = stream.ReadExact(m_attachedData.GetBlock() + payload / 2, payload - payload / 2);
        if (ok) AddFlags(PRG_DOC_FLAG_COMPONENT);
    }
    stream.SetCipherState(nullptr);
    if (ok)
        RenumberLines();
    else
        ExplainFailure(stream);
    return ok;
}
