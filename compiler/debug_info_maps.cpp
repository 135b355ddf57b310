// The debug-information maps: hashing by id and by pool text, growth, and the stored form.
#include "compiler/debug_info_maps.h"

#include <string_view>

#include "base/hashed_text.h"
#include "model/hash_map.h"
#include "model/hashed_name.h"

namespace {

// Stores names in one pool of UTF-16 text and finds them through two chained hash maps, from id to
// pool offset and from name to id. CDebugChainMap handles chains, growth and the stored form,
// while the derived maps supply the hash and the check of loaded entries. Both maps only point to
// the pool, so a name must be in it before its offset is used as a key, and the pool must be
// loaded before the maps. Saving walks the buckets in order, and loading rebuilds the same chains
// without hashing.
constexpr std::int64_t kPoolStep = 512;

// Little-endian fields of the stored entries, whatever the width.
template <typename T>
void PutField(BYTE* p, T value) {
    // Negative values are sign-extended here, but only the low bytes of T are written: an int32 of
    // -1 becomes four bytes of 0xFF, and GetField's narrowing cast restores it.
    auto bits = static_cast<std::uint64_t>(value);
    for (std::size_t i = 0; i < sizeof(T); ++i) p[i] = static_cast<BYTE>(bits >> (8 * i));
}

template <typename T>
T GetField(const BYTE* p) {
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) bits |= static_cast<std::uint64_t>(p[i]) << (8 * i);
    return static_cast<T>(bits);
}

// A block of n bytes read whole, after checking that the stream holds them.
bool ReadBlock(CBaseInputStream& stream, CMMem& block, std::int64_t n) {
    // The check comes before SetSize, so a count from the file cannot cause an allocation larger
    // than what the stream still holds.
    if (n > stream.GetRemainingBytes()) {
        stream.SetErrorCode(kStreamShortRead);
        return false;
    }
    block.SetSize(n);
    return n == 0 || stream.ReadExact(block.GetData(), n);
}

}  // namespace

CNamePool::CNamePool() { Clear(); }

void CNamePool::Clear() {
    m_bytes.Free();
    // Append raises the step as the pool grows, so an emptied pool has to go back to the small
    // one.
    m_bytes.SetStep(kPoolStep);
    m_textUnits = 0;
}

std::int32_t CNamePool::Append(const WCHAR* text) {
    // The offset is the size before appending, in bytes: in an empty pool "ab" gets offset 0 and
    // takes 6 bytes with its terminator, so the next name gets 6.
    const auto offset = static_cast<std::int32_t>(m_bytes.GetSize());
    m_bytes.Append(text, WideLength(text) * 2);
    const WCHAR terminator = 0;
    m_bytes.Append(&terminator, 2);
    m_bytes.GrowStepWithSize();  // a pool of many names grows geometrically
    m_textUnits = m_bytes.GetSize() / 2;
    return offset;
}

const WCHAR* CNamePool::TextAt(std::int64_t offset) const {
    // With "ab" alone in the pool, m_textUnits is 3: offset 2 gives "b", offset 4 the empty text
    // at the terminator, and offset 6 gives null.
    if (offset < 0 || offset % 2 != 0 || offset / 2 >= m_textUnits) return nullptr;
    return reinterpret_cast<const WCHAR*>(m_bytes.GetData()) + offset / 2;
}

bool CNamePool::Load(CBaseInputStream& stream) {
    Clear();
    // After a failed read m_textUnits is still 0 from Clear, so TextAt refuses every offset.
    if (!m_bytes.ReadFrom(stream)) return false;
    const auto* units = reinterpret_cast<const WCHAR*>(m_bytes.GetData());
    // Units after the last zero are left out of the count, so a text returned by TextAt always
    // ends inside the pool. An odd last byte is dropped by the division.
    m_textUnits = m_bytes.GetSize() / 2;
    while (m_textUnits > 0 && units[m_textUnits - 1] != 0) --m_textUnits;
    return true;
}

template <typename K, typename V>
void CDebugChainMap<K, V>::FreeBlocks(Node*** blocks, std::int64_t bucketCount) {
    if (!blocks) return;
    // The loop must cover as many blocks as Head allocated pointers for: 1021 buckets make 16
    // blocks, the last one partly used. The nodes are not freed here, as they belong to m_pool.
    for (std::int64_t b = 0; b * kBucketsPerBlock < bucketCount; ++b) MFreeMemory(blocks[b]);
    MFreeMemory(blocks);
}

template <typename K, typename V>
void CDebugChainMap<K, V>::ResetBuckets(std::int64_t bucketCount) {
    // The old table is freed with the old count, so this has to precede the new count.
    FreeBlocks(m_blocks, m_bucketCount);
    m_blocks = nullptr;
    m_bucketCount = AdjustDebugBucketCount(bucketCount);
}

template <typename K, typename V>
typename CDebugChainMap<K, V>::Node*& CDebugChainMap<K, V>::Head(std::uint64_t bucket) {
    if (!m_blocks) {
        // Rounded up, so that the last buckets get a block too: (1021 + 63) / 64 is 16.
        const std::int64_t blocks = (m_bucketCount + kBucketsPerBlock - 1) / kBucketsPerBlock;
        m_blocks = static_cast<Node***>(_MAllocMemory(sizeof(Node**) * blocks));
        std::fill_n(m_blocks, blocks, nullptr);
    }
    Node**& block = m_blocks[bucket / kBucketsPerBlock];
    if (!block) {
        block = static_cast<Node**>(_MAllocMemory(sizeof(Node*) * kBucketsPerBlock));
        std::fill_n(block, kBucketsPerBlock, nullptr);
    }
    // The reference is the link itself, so the caller can hang a node into it. It holds until the
    // buckets are reset.
    return block[bucket % kBucketsPerBlock];
}

template <typename K, typename V>
void CDebugChainMap<K, V>::Grow() {
    const std::int64_t newCount = NextHashMapBucketCount(m_bucketCount);
    // If no larger count is available the map stays as it is and its chains simply get longer.
    if (newCount == m_bucketCount) return;
    Node*** old = m_blocks;
    const std::int64_t oldCount = m_bucketCount;
    // Detaching the old table keeps ResetBuckets from freeing it while its chains are still
    // needed. The nodes are relinked, not copied, so pointers to them and m_count remain right.
    m_blocks = nullptr;
    ResetBuckets(newCount);
    // Chains are walked tail first into the new heads, so that equal keys keep their order.
    CMMem chain;
    for (std::int64_t b = 0; b < oldCount; ++b) {
        chain.SetSize(0);
        // The pointers are collected first because relinking overwrites each node's next.
        for (Node* node = HeadIn(old, b); node; node = node->next) chain.Append(&node, sizeof node);
        auto** nodes = reinterpret_cast<Node**>(chain.GetData());
        for (std::int64_t i = chain.GetSize() / std::int64_t(sizeof(Node*)) - 1; i >= 0; --i) {
            // BucketOf depends on the bucket count, which ResetBuckets has already replaced, so
            // this is the node's new place.
            Node*& head = Head(BucketOf(nodes[i]->key));
            nodes[i]->next = head;
            head = nodes[i];
        }
    }
    FreeBlocks(old, oldCount);
}

template <typename K, typename V>
bool CDebugChainMap<K, V>::Save(CBaseOutputStream& stream, std::int32_t tag) const {
    CMMem lengths, entries;
    BYTE* length = lengths.SetSize(4 * m_bucketCount);
    // An entry of the id map takes 8 + 4 = 12 bytes; one of the name map takes 4 for the key, 4 of
    // padding and 8 for the value, 16 in all.
    BYTE* entry = entries.AppendSpace(kEntryBytes * m_count, true);  // padding stays zero
    for (std::int64_t b = 0; b < m_bucketCount; ++b, length += 4) {
        std::int32_t chain = 0;
        for (const Node* node = GetChainHead(b); node; node = node->next, ++chain, entry += kEntryBytes) {
            PutField(entry, node->key);
            PutField(entry + sizeof(K) + kPadding, node->value);
        }
        PutField(length, chain);
    }
    // The lengths go out with their own byte count, which Load compares with the bucket count. The
    // entries have none, as their size follows from the entry count.
    return stream.WriteInt32(tag) && stream.WriteInt32(static_cast<std::int32_t>(m_bucketCount)) &&
           stream.WriteInt32(static_cast<std::int32_t>(m_count)) && stream.WriteBuffer(lengths) &&
           stream.Write(entries.GetData(), entries.GetSize());
}

template <typename K, typename V>
bool CDebugChainMap<K, V>::Load(CBaseInputStream& stream, std::int32_t tag) {
    RemoveAll();
    std::int32_t storedTag = 0, buckets = 0, count = 0, blockBytes = 0;
    if (!stream.ReadInt32(&storedTag) || !stream.ReadInt32(&buckets) || !stream.ReadInt32(&count) ||
        !stream.ReadInt32(&blockBytes))
        return false;
    // A count of 256 is refused because the adjustment would make it 257. The byte count is
    // compared in 64 bits, so the product cannot overflow.
    if (storedTag != tag || buckets <= 0 || count < 0 || AdjustDebugBucketCount(buckets) != buckets ||
        blockBytes != 4 * static_cast<std::int64_t>(buckets))
        return false;
    CMMem lengths, entries;
    // Both blocks are read before the buckets change, so a short stream leaves an empty map with
    // its former bucket count.
    if (!ReadBlock(stream, lengths, blockBytes) || !ReadBlock(stream, entries, kEntryBytes * count))
        return false;
    ResetBuckets(buckets);
    if (ReadEntries(lengths.GetData(), entries.GetData(), count)) return true;
    // Entries before the refused one are already linked in and have to go.
    RemoveAll();
    return false;
}

// Chain lengths must be non-negative and add up to the entry count; each entry goes to the tail of its
// stored chain.
template <typename K, typename V>
bool CDebugChainMap<K, V>::ReadEntries(const BYTE* chainLengths, const BYTE* entries, std::int64_t count) {
    std::int64_t total = 0;
    for (std::int64_t b = 0; b < m_bucketCount; ++b) {
        const auto chain = GetField<std::int32_t>(chainLengths + 4 * b);
        // Refusing negative lengths at once keeps them from cancelling out in the sum. With the
        // sum equal to count, the second loop cannot read past the entries.
        if (chain < 0) return false;
        total += chain;
    }
    if (total != count) return false;
    for (std::int64_t b = 0; b < m_bucketCount; ++b) {
        auto chain = GetField<std::int32_t>(chainLengths + 4 * b);
        // Calling Head for an empty chain would create its block for nothing.
        if (chain == 0) continue;
        // Entries go back into the bucket they were saved in without being hashed, so look-ups
        // rely on the hash functions giving the same results as when the map was saved.
        Node** tail = &Head(b);
        for (; chain > 0; --chain) {
            const auto key = GetField<K>(entries);
            const auto value = GetField<V>(entries + sizeof(K) + kPadding);
            entries += kEntryBytes;
            if (!IsValidEntry(key, value)) return false;
            // The link at tail is null here, so the new node ends the chain; tail then moves on to
            // that node's own link, which keeps the stored order.
            AddNode(tail, key, value);
            tail = &(*tail)->next;
        }
    }
    return true;
}

// The member bodies are in this source file, so each pair of key and value types in use needs its
// instantiation here.
template class CDebugChainMap<std::uint64_t, std::int32_t>;
template class CDebugChainMap<std::int32_t, std::uint64_t>;

std::uint64_t CDebugIdMap::BucketOf(std::uint64_t key) const {
    return HashNumberKey(key, static_cast<std::uint64_t>(GetBucketCount()));
}

bool CDebugIdMap::IsValidEntry(std::uint64_t, std::int32_t offset) const {
    return m_pool->TextAt(offset) != nullptr;
}

const WCHAR* COutName2IDMap::TextOf(std::int32_t key) const {
    // An offset the pool refuses reads as the empty text, so hashing and comparing never meet a
    // null.
    const WCHAR* text = m_pool->TextAt(key);
    return text ? text : u"";
}

std::uint64_t COutName2IDMap::BucketOf(std::int32_t key) const { return BucketOfText(TextOf(key)); }

// Stored keys and the texts asked for both go through here, which is why a Lookup by text reaches
// the bucket of an equal pool name.
std::uint64_t COutName2IDMap::BucketOfText(const WCHAR* text) const {
    return HashWideText(text) % static_cast<std::uint64_t>(GetBucketCount());
}

// Names of one bucket often share the hash too: unit by unit, a comparison ends at the first difference
// without measuring either text.
bool COutName2IDMap::KeysEqual(std::int32_t stored, std::int32_t asked) const {
    // Two offsets that hold the same text are one key, so SetAt with the second offset replaces
    // the id and keeps the first offset.
    return stored == asked || TextsEqual(TextOf(stored), TextOf(asked));
}

bool COutName2IDMap::IsValidEntry(std::int32_t offset, std::uint64_t) const {
    return m_pool->TextAt(offset) != nullptr;
}

std::uint64_t COutName2IDMap::Lookup(const WCHAR* text) const {
    // The text asked for has no pool offset, so FindNode cannot be used and the chain is walked
    // here. Null is looked up as the empty text.
    const std::u16string_view wanted(text ? text : u"");
    for (const Node* node = GetChainHead(BucketOfText(text ? text : u"")); node; node = node->next)
        if (wanted == TextOf(node->key)) return node->value;
    return 0;
}
