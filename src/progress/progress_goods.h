// The two containers of the progress record: GoodsList (the goods of one kind,
// in order) and GoodsMap (every good under its id, in insertion order).
//
// They keep the bookkeeping of the platform's generic list and hash map that
// the save file carries: the list's backing capacity (0, 4, 8, 16, ...) and
// change count, the map's bucket count (0, 3, 7, 17, 37, 89, 197, 431, ...)
// and change count. Saving a record gives the same bytes as the platform's
// own writer because these numbers grow the same way. Plain data; main thread.
#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "progress/game_content.h"

class GoodsList {
public:
    void add(GoodPtr good);

    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    const GoodPtr& operator[](std::size_t i) const { return items_[i]; }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    // The first good with that id, or nullptr.
    GoodPtr find(std::int32_t id) const;

    std::int32_t capacity() const { return capacity_; }
    std::int32_t version() const { return version_; }

    // A list as the save file describes it (capacity >= items.size()).
    static GoodsList restore(std::vector<GoodPtr> items, std::int32_t capacity, std::int32_t version);

private:
    std::vector<GoodPtr> items_;
    std::int32_t capacity_ = 0;
    std::int32_t version_ = 0;
};

class GoodsMap {
public:
    using Entry = std::pair<std::int32_t, GoodPtr>;

    // Adds the good under `key`; false, and nothing changes, when the key is taken.
    bool add(std::int32_t key, GoodPtr good);
    // The good under `key`, or nullptr.
    GoodPtr find(std::int32_t key) const;
    bool contains(std::int32_t key) const { return index_.count(key) != 0; }

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

    std::int32_t version() const { return version_; }
    std::int32_t hashSize() const { return hashSize_; }

    // A map as the save file describes it; the entries are added again over
    // `hashSize` buckets, growing them where the platform's map would.
    // nullopt when a key repeats.
    static std::optional<GoodsMap> restore(std::vector<Entry> entries, std::int32_t hashSize, std::int32_t version);

private:
    void grow();

    std::vector<Entry> entries_;
    std::unordered_map<std::int32_t, std::size_t> index_;  // key -> position in entries_
    std::int32_t hashSize_ = 0;
    std::int32_t version_ = 0;
};

// The bucket counts of the platform's hash map: the smallest of its primes at
// least `min` (expandPrime: the next size when `size` buckets are full).
std::int32_t hashPrime(std::int32_t min);
std::int32_t expandPrime(std::int32_t size);
