/*
 * Finds the place where a line text was first seen, through a hash table with linear probing. The
 * places and their hashes stand in insertion order in two parallel vectors, and the slots hold
 * 1-based positions in them. Look-up and insertion both go through slotOf, which needs a table
 * with a free slot, so emplace grows the table first and keeps it at most half full.
 */
#include "record_line_index.h"

#include <functional>

namespace quiz {
namespace {

std::uint64_t hashOf(std::string_view text) {
    return std::hash<std::string_view>{}(text);
}

}  // namespace

void RecordLineIndex::reserve(std::size_t lines) {
    places_.reserve(lines);
    hashes_.reserve(lines);
    // Doubling from 16 keeps the size a power of two, as the mask needs: 1000 lines get 2048
    // slots.
    std::size_t slots = 16;
    while (slots < 2 * lines) {
        slots *= 2;
    }
    if (slots > slots_.size()) {
        grow(slots);
    }
}

std::size_t RecordLineIndex::slotOf(std::string_view text, std::uint64_t hash) const {
    const std::size_t mask = slots_.size() - 1;
    std::size_t slot = hash & mask;
    while (slots_[slot] != 0) {
        const std::size_t at = slots_[slot] - 1;
        if (hashes_[at] == hash && places_[at].text == text) {
            return slot;
        }
        slot = (slot + 1) & mask;
    }
    return slot;
}

const RecordLineIndex::Place* RecordLineIndex::find(std::string_view text) const {
    if (slots_.empty()) {
        return nullptr;
    }
    const std::uint32_t entry = slots_[slotOf(text, hashOf(text))];
    return entry == 0 ? nullptr : &places_[entry - 1];
}

// Adding can move places_, so a pointer from an earlier find must not be used afterwards.
void RecordLineIndex::emplace(std::string_view text, std::size_t file, int line) {
    if (2 * (places_.size() + 1) > slots_.size()) {
        grow(slots_.empty() ? 16 : 2 * slots_.size());
    }
    const std::uint64_t hash = hashOf(text);
    const std::size_t slot = slotOf(text, hash);
    if (slots_[slot] != 0) {
        return;
    }
    places_.push_back({text, file, line});
    hashes_.push_back(hash);
    slots_[slot] = static_cast<std::uint32_t>(places_.size());
}

void RecordLineIndex::grow(std::size_t slots) {
    slots_.assign(slots, 0);
    const std::size_t mask = slots - 1;
    // The stored hashes are enough here: the texts are already distinct, so none is compared.
    for (std::size_t at = 0; at < places_.size(); ++at) {
        std::size_t slot = hashes_[at] & mask;
        while (slots_[slot] != 0) {
            slot = (slot + 1) & mask;
        }
        slots_[slot] = static_cast<std::uint32_t>(at + 1);
    }
}

}  // namespace quiz
