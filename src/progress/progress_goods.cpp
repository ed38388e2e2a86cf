/*
 * Keeps goods in standard containers while counting capacity, buckets and changes by separate
 * rules, so these numbers do not depend on how the standard containers grow. Adding first updates
 * the size figure if the container is full, then stores the good and bumps the change count. Both
 * restore functions take the saved numbers, raising them where the items need more room.
 */
#include "progress/progress_goods.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

namespace {

// Wraps like the platform's unchecked int increment.
std::int32_t bump(std::int32_t v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v) + 1u); }

// The largest array the platform allocates, and the largest prime below it.
constexpr std::int64_t kMaxArrayLength = 0x7FEFFFFF;
constexpr std::int32_t kMaxPrimeArrayLength = 0x7FEFFFFD;

// Sizes up to 7199369 come from this ascending table; larger ones are searched for.
constexpr std::array<std::int32_t, 72> kPrimes = {
    3,       7,       11,      17,      23,      29,      37,      47,      59,      71,      89,      107,
    131,     163,     197,     239,     293,     353,     431,     521,     631,     761,     919,     1103,
    1327,    1597,    1931,    2333,    2801,    3371,    4049,    4861,    5839,    7013,    8419,    10103,
    12143,   14591,   17519,   21023,   25229,   30293,   36353,   43627,   52361,   62851,   75431,   90523,
    108631,  130363,  156437,  187751,  225307,  270371,  324449,  389357,  467237,  560689,  672827,  807403,
    968897,  1162687, 1395263, 1674319, 2009191, 2411033, 2893249, 3471899, 4166287, 4999559, 5999471, 7199369};

bool isPrime(std::int32_t n) {
    if ((n & 1) == 0) return n == 2;
    // The 64-bit divisor keeps d * d from overflowing when n is near the top of the 32-bit range.
    for (std::int64_t d = 3; d * d <= n; d += 2) {
        if (n % d == 0) return false;
    }
    return true;
}

}  // namespace

std::int32_t hashPrime(std::int32_t min) {
    for (const std::int32_t p : kPrimes) {
        if (p >= min) return p;
    }
    // Past the table the platform searches odd numbers, skipping primes p
    // with (p - 1) divisible by its hash multiplier 101.
    for (std::int64_t i = min | 1; i < INT32_MAX; i += 2) {
        const auto n = static_cast<std::int32_t>(i);
        if (isPrime(n) && (n - 1) % 101 != 0) return n;
    }
    return min;
}

// Doubles, then takes the next prime: 3 gives 6 and so 7, 7 gives 14 and so 17. A doubled size
// above the largest prime array length is cut to that length, unless the size has already reached
// it.
std::int32_t expandPrime(std::int32_t size) {
    const std::int64_t doubled = 2 * std::int64_t(size);
    if (doubled > kMaxPrimeArrayLength && kMaxPrimeArrayLength > size) return kMaxPrimeArrayLength;
    return hashPrime(static_cast<std::int32_t>(std::min<std::int64_t>(doubled, INT32_MAX)));
}

void GoodsList::add(GoodPtr good) {
    // Testing for equality is enough because capacity_ is never below the item count. Five adds to
    // a new list take it from 0 to 4 and then to 8.
    if (items_.size() == std::size_t(capacity_)) {
        std::int64_t next = capacity_ == 0 ? 4 : 2 * std::int64_t(capacity_);
        next = std::min(next, kMaxArrayLength);
        capacity_ = static_cast<std::int32_t>(std::max<std::int64_t>(next, std::int64_t(items_.size()) + 1));
    }
    items_.push_back(std::move(good));
    version_ = bump(version_);
}

GoodPtr GoodsList::find(std::int32_t id) const {
    for (const GoodPtr& g : items_) {
        if (g && g->id == id) return g;
    }
    return nullptr;
}

GoodsList GoodsList::restore(std::vector<GoodPtr> items, std::int32_t capacity, std::int32_t version) {
    GoodsList list;
    list.items_ = std::move(items);
    // A capacity below the item count is raised to it, which the full test in add relies on: 3
    // items with capacity 0 restore as 3, and the next add makes it 6.
    list.capacity_ = std::max(capacity, static_cast<std::int32_t>(list.items_.size()));
    list.version_ = version;
    return list;
}

void GoodsMap::grow() {
    if (hashSize_ == 0) {
        hashSize_ = hashPrime(0);
    } else if (entries_.size() == std::size_t(hashSize_)) {
        hashSize_ = expandPrime(static_cast<std::int32_t>(entries_.size()));
    }
}

bool GoodsMap::add(std::int32_t key, GoodPtr good) {
    if (contains(key) || entries_.size() >= std::size_t(INT32_MAX)) return false;
    // Growth is judged on the count before the new entry: with 3 buckets, the fourth good moves
    // the size to 7. The index must also be set before the append, while entries_.size() is still
    // the new entry's position.
    grow();
    index_.emplace(key, entries_.size());
    entries_.emplace_back(key, std::move(good));
    version_ = bump(version_);
    return true;
}

GoodPtr GoodsMap::find(std::int32_t key) const {
    const auto it = index_.find(key);
    return it == index_.end() ? nullptr : entries_[it->second].second;
}

std::optional<GoodsMap> GoodsMap::restore(std::vector<Entry> entries, std::int32_t hashSize, std::int32_t version) {
    GoodsMap map;
    map.hashSize_ = std::max(hashSize, 0);
    map.entries_.reserve(entries.size());
    for (Entry& e : entries) {
        // The key is read before the entry is moved away. A repeated key drops the whole map
        // rather than keeping one of the two goods.
        if (!map.index_.emplace(e.first, map.entries_.size()).second) return std::nullopt;
        map.grow();
        map.entries_.push_back(std::move(e));
    }
    // The saved change count is set as it stands; the entries put back here do not add to it.
    map.version_ = version;
    return map;
}
