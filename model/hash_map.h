// Chained hash maps from 64-bit (or 32-bit) keys to 64-bit values. Nodes come from a block pool, so that
// thousands of small nodes cost no allocations of their own and a whole map empties in one step; the
// bucket array grows with the keys, so chains stay short at any size.
#pragma once

#include <cstdint>
#include <cstring>

#include "port/heapkit/heapkit.h"

// The bucket count of a new or emptied map.
inline constexpr std::int64_t kHashMapBucketCount = 4093;
// Past this many nodes per bucket on average the map moves to the next larger bucket count. In a map
// larger than the processor's caches every node a look-up passes is a cache miss of its own: two keeps a
// hit to one or two nodes for a few bytes of bucket array per key.
inline constexpr std::int64_t kHashMapMaxLoad = 2;

// The prime bucket count after bucketCount, about four times larger; bucketCount itself at the last.
constexpr std::int64_t NextHashMapBucketCount(std::int64_t bucketCount) {
    constexpr std::int64_t kPrimes[] = {4093,    16381,    65521,    262139,    1048573,
                                        4194301, 16777213, 67108859, 268435399, 1073741789};
    for (std::int64_t prime : kPrimes)
        if (prime > bucketCount) return prime;
    return bucketCount;
}

// The map with the hash left to a derived class. Keys compare with ==, which for 32-bit keys is the
// equality of the low halves.
template <typename K, typename V>
class CMHashMap {
public:
    struct Node {
        Node* next;
        K key;
        V value;
    };
    static_assert(sizeof(K) <= 8 && sizeof(V) <= 8, "keys and values are at most 64-bit words");
    static_assert(sizeof(Node) == 24, "a node is one 24-byte pool block");
    // Called with a value slot whenever its value is dropped (replaced, removed or cleared).
    using ValueCleanup = void (*)(V* value);

    CMHashMap() : m_pool(sizeof(Node), 128, 1) { m_buckets = NewBuckets(kHashMapBucketCount); }
    virtual ~CMHashMap() {
        RemoveAll();
        MFreeMemory(m_buckets);
    }
    CMHashMap(const CMHashMap&) = delete;
    CMHashMap& operator=(const CMHashMap&) = delete;

    // The bucket index of a key, below the bucket count (which changes as the map grows).
    virtual std::uint64_t HashKey(K key) const = 0;
    virtual bool KeysEqual(K stored, K asked) const { return stored == asked; }

    std::int64_t GetBucketCount() const { return m_bucketCount; }
    std::int64_t GetCount() const { return m_count; }
    void SetValueCleanup(ValueCleanup cleanup) { m_cleanup = cleanup; }

    // The first node of the key's chain holding the key, or null.
    Node* FindNode(K key) const {
        for (Node* node = m_buckets[HashKey(key)]; node; node = node->next)
            if (KeysEqual(node->key, key)) return node;
        return nullptr;
    }

    // Stores *value (a null value stands for 0) under the key and returns the node's value slot. An
    // existing key keeps its node; its old value goes to the clean-up. A new key may grow the bucket
    // array, which reorders chains but never moves a node.
    V* SetAt(K key, const V* value) {
        V newValue{};
        if (value) newValue = *value;
        if (Node* node = FindNode(key)) {
            if (m_cleanup) m_cleanup(&node->value);
            node->value = newValue;
            return &node->value;
        }
        if (m_count >= m_bucketCount * kHashMapMaxLoad) Grow();
        Node*& head = m_buckets[HashKey(key)];
        Node* node = static_cast<Node*>(m_pool.AllocBlock());
        node->next = head;
        node->key = key;
        node->value = newValue;
        head = node;
        ++m_count;
        return &node->value;
    }

    // Unlinks the first node with the key; false when there is none.
    bool RemoveKey(K key) {
        for (Node** link = &m_buckets[HashKey(key)]; *link; link = &(*link)->next) {
            Node* node = *link;
            if (!KeysEqual(node->key, key)) continue;
            *link = node->next;
            if (m_cleanup) m_cleanup(&node->value);
            m_pool.FreeBlock(node);
            --m_count;
            return true;
        }
        return false;
    }

    // Hands every value to the clean-up (when set), then gives all nodes back at once and returns to the
    // starting bucket count.
    void RemoveAll() {
        if (m_cleanup && m_count > 0)
            for (std::int64_t b = 0; b < m_bucketCount; ++b)
                for (Node* node = m_buckets[b]; node; node = node->next) m_cleanup(&node->value);
        if (m_bucketCount != kHashMapBucketCount) {
            MFreeMemory(m_buckets);
            m_bucketCount = kHashMapBucketCount;
            m_buckets = NewBuckets(m_bucketCount);
        } else {
            std::memset(m_buckets, 0, sizeof(Node*) * m_bucketCount);
        }
        m_count = 0;
        m_pool.FreeAll();
    }

private:
    static Node** NewBuckets(std::int64_t count) {
        auto** buckets = static_cast<Node**>(_MAllocMemory(sizeof(Node*) * count));
        std::memset(buckets, 0, sizeof(Node*) * count);
        return buckets;
    }

    // Relinks every node into a larger bucket array; the hash sees the new count.
    void Grow() {
        const std::int64_t newCount = NextHashMapBucketCount(m_bucketCount);
        if (newCount == m_bucketCount) return;
        Node** oldBuckets = m_buckets;
        const std::int64_t oldCount = m_bucketCount;
        m_buckets = NewBuckets(newCount);
        m_bucketCount = newCount;
        for (std::int64_t b = 0; b < oldCount; ++b) {
            for (Node* node = oldBuckets[b]; node;) {
                Node* next = node->next;
                Node*& head = m_buckets[HashKey(node->key)];
                node->next = head;
                head = node;
                node = next;
            }
        }
        MFreeMemory(oldBuckets);
    }

    std::int64_t m_bucketCount = kHashMapBucketCount;
    std::int64_t m_count = 0;
    Node** m_buckets = nullptr;
    CBlockPoolMem m_pool;
    ValueCleanup m_cleanup = nullptr;
};

// The bucket of a 64-bit number among bucketCount buckets (a mixing hash, then the remainder).
constexpr std::uint64_t HashNumberKey(std::uint64_t k, std::uint64_t bucketCount) {
    std::uint64_t h = ~(k << 18) + k;
    h ^= h >> 28;
    h *= 257;
    h ^= h >> 20;
    return h % bucketCount;
}

// Maps from 64-bit numbers (ids, hashes) to pointers or integers.
template <typename V>
class CMNumHashMap : public CMHashMap<std::uint64_t, V> {
public:
    std::uint64_t HashKey(std::uint64_t key) const override {
        return HashNumberKey(key, static_cast<std::uint64_t>(this->GetBucketCount()));
    }
};

// Maps from 64-bit numbers to pointers to T; the map holds no ownership of what they point to.
template <typename T>
class CMPtrHashMap : public CMNumHashMap<T*> {};

// A set of 64-bit numbers.
class CMHashSet {
public:
    // True when the key was not yet in the set.
    bool Add(std::uint64_t key) {
        if (m_map.FindNode(key)) return false;
        m_map.SetAt(key, nullptr);
        return true;
    }
    bool Contains(std::uint64_t key) const { return m_map.FindNode(key) != nullptr; }
    bool Remove(std::uint64_t key) { return m_map.RemoveKey(key); }
    void RemoveAll() { m_map.RemoveAll(); }
    std::int64_t GetCount() const { return m_map.GetCount(); }

private:
    CMNumHashMap<std::uint64_t> m_map;
};
