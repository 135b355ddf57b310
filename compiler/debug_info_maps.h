// The hash maps of a document's debug information: element id to name-pool offset, and a pool name to
// element id. Chained maps whose bucket count travels with the stored form, nodes from a block pool,
// and their save and load; the loader reads the file as hostile.
#pragma once

#include <algorithm>
#include <cstdint>

#include "base/input_stream.h"
#include "base/mem.h"
#include "base/output_stream.h"
#include "port/heapkit/heapkit.h"

// Bucket counts: a map made during a compile, one made by the file reader before it reads the stored
// count; no bucket array is smaller than the minimum.
inline constexpr std::int64_t kDebugMapCompileBuckets = 1021;
inline constexpr std::int64_t kDebugMapReaderBuckets = 2053;
inline constexpr std::int64_t kDebugMapMinBuckets = 257;
// Node tags of the stored maps.
inline constexpr std::int32_t kDebugNumberMapTag = 20;
inline constexpr std::int32_t kDebugNameMapTag = 24;

// A request of 256 or fewer buckets gives the minimum.
constexpr std::int64_t AdjustDebugBucketCount(std::int64_t requested) {
    return requested < kDebugMapMinBuckets ? kDebugMapMinBuckets : requested;
}

// The name pool of a document: UTF-16 texts with their terminators, addressed by byte offset.
class CNamePool {
public:
    CNamePool();
    // Appends the text (null: empty) with its terminator; returns its offset.
    std::int32_t Append(const WCHAR* text);
    // The text at the offset, or null unless the offset is even, lies inside the pool and a zero unit
    // follows it before the pool's end. Constant time, so a hostile file cannot make checks slow.
    const WCHAR* TextAt(std::int64_t offset) const;
    std::int64_t GetSize() const { return m_bytes.GetSize(); }
    void Clear();
    // An int32 byte count, then the bytes as held.
    bool Save(CBaseOutputStream& stream) const { return stream.WriteBuffer(m_bytes); }
    bool Load(CBaseInputStream& stream);

private:
    CMMem m_bytes;
    std::int64_t m_textUnits = 0;  // units up to and including the last zero unit
};

// A chained map of K to V. The bucket array grows with the entries (keeping chains short in large
// documents); the stored form keeps the bucket count, so a reader puts every entry back where it was.
// The buckets lie in blocks of 64, each made by the first entry it holds: most maps of a document hold
// a few names or none, so most blocks are never made, and no block is a large request of the allocator.
template <typename K, typename V>
class CDebugChainMap {
public:
    struct Node {
        Node* next;
        K key;
        V value;
    };

    explicit CDebugChainMap(std::int64_t bucketCount) : m_pool(sizeof(Node), 16) {
        ResetBuckets(bucketCount);
    }
    virtual ~CDebugChainMap() { FreeBlocks(m_blocks, m_bucketCount); }
    CDebugChainMap(const CDebugChainMap&) = delete;
    CDebugChainMap& operator=(const CDebugChainMap&) = delete;

    std::int64_t GetBucketCount() const { return m_bucketCount; }
    std::int64_t GetCount() const { return m_count; }

    // The first node of the key's chain whose key equals it, or null.
    Node* FindNode(K key) const {
        if (!m_blocks) return nullptr;
        for (Node* node = HeadIn(m_blocks, BucketOf(key)); node; node = node->next)
            if (KeysEqual(node->key, key)) return node;
        return nullptr;
    }
    // An equal key keeps its node and takes the value; a new key goes to the head of its chain.
    void SetAt(K key, V value) {
        if (Node* node = FindNode(key)) {
            node->value = value;
            return;
        }
        if (m_count >= m_bucketCount * kMaxLoad) Grow();
        AddNode(&Head(BucketOf(key)), key, value);
    }
    // No entries; the bucket count stays.
    void RemoveAll() {
        m_pool.FreeAll();
        ResetBuckets(m_bucketCount);
        m_count = 0;
    }

    // Tag, bucket count, entry count, the chain lengths as a block of 4 x B bytes, then the entries
    // chain by chain: key, padding to the value's width, value.
    bool Save(CBaseOutputStream& stream, std::int32_t tag) const;
    // The stored form back, replacing the content. False (and the map empty) for a wrong tag, a bucket
    // count below the minimum, a count or block the remaining bytes cannot hold, chain lengths that do
    // not add up to the entry count, or an entry IsValidEntry refuses.
    bool Load(CBaseInputStream& stream, std::int32_t tag);

protected:
    const Node* GetChainHead(std::uint64_t bucket) const { return HeadIn(m_blocks, bucket); }
    virtual std::uint64_t BucketOf(K key) const = 0;
    virtual bool KeysEqual(K stored, K asked) const { return stored == asked; }
    // Whether an entry read from a file designates what it must (a pool offset inside the pool).
    virtual bool IsValidEntry(K key, V value) const = 0;

private:
    static constexpr std::int64_t kMaxLoad = 2;
    static constexpr std::int64_t kBucketsPerBlock = 64;
    static constexpr std::int64_t kPadding = sizeof(K) < sizeof(V) ? sizeof(V) - sizeof(K) : 0;
    static constexpr std::int64_t kEntryBytes = sizeof(K) + kPadding + sizeof(V);

    // The head of a bucket in a block table; null when the table or the bucket's block was not made.
    static Node* HeadIn(Node** const* blocks, std::uint64_t bucket) {
        Node** block = blocks ? blocks[bucket / kBucketsPerBlock] : nullptr;
        return block ? block[bucket % kBucketsPerBlock] : nullptr;
    }
    static void FreeBlocks(Node*** blocks, std::int64_t bucketCount);
    // Drops every block and sets the bucket count.
    void ResetBuckets(std::int64_t bucketCount);
    // The head of a bucket, its block made empty on first use.
    Node*& Head(std::uint64_t bucket);
    void AddNode(Node** link, K key, V value) {
        auto* node = static_cast<Node*>(m_pool.AllocBlock());
        node->next = *link;
        node->key = key;
        node->value = value;
        *link = node;
        ++m_count;
    }
    void Grow();
    bool ReadEntries(const BYTE* chainLengths, const BYTE* entries, std::int64_t count);

    Node*** m_blocks = nullptr;  // one pointer per block of buckets, made with the first block
    std::int64_t m_bucketCount = 0;
    std::int64_t m_count = 0;
    CBlockPoolMem m_pool;
};

// Element id to the pool offset of a name; every stored offset designates a pool text.
class CDebugIdMap : public CDebugChainMap<std::uint64_t, std::int32_t> {
public:
    CDebugIdMap(const CNamePool* pool, std::int64_t bucketCount)
        : CDebugChainMap(bucketCount), m_pool(pool) {}
    // The offset stored for the id, or -1.
    std::int32_t Lookup(std::uint64_t id) const {
        const Node* node = FindNode(id);
        return node ? node->value : -1;
    }

protected:
    std::uint64_t BucketOf(std::uint64_t key) const override;
    bool IsValidEntry(std::uint64_t, std::int32_t offset) const override;

private:
    const CNamePool* m_pool;
};

// COutName2IDMap: a pool name (its offset) to an element id. Keys hash and compare by the texts they
// designate, case-sensitively.
class COutName2IDMap : public CDebugChainMap<std::int32_t, std::uint64_t> {
public:
    COutName2IDMap(const CNamePool* pool, std::int64_t bucketCount)
        : CDebugChainMap(bucketCount), m_pool(pool) {}
    // The id stored for a name equal to the text, or 0.
    std::uint64_t Lookup(const WCHAR* text) const;

protected:
    std::uint64_t BucketOf(std::int32_t key) const override;
    bool KeysEqual(std::int32_t stored, std::int32_t asked) const override;
    bool IsValidEntry(std::int32_t offset, std::uint64_t) const override;

private:
    const WCHAR* TextOf(std::int32_t key) const;
    std::uint64_t BucketOfText(const WCHAR* text) const;

    const CNamePool* m_pool;
};
