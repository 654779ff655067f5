#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace quiz {

// Where each record line of a class journal was first read, to find the same line read again
// from another file. Open addressing over one flat array: a million lines cost no allocation
// each, and a look-up compares the texts only when their hashes agree. The texts are not
// copied: they must outlive the index.
class RecordLineIndex {
  public:
    struct Place {
        std::string_view text;
        std::size_t file = 0;
        int line = 0;
    };

    void reserve(std::size_t lines);
    // The place of the line first read, or nullptr.
    const Place* find(std::string_view text) const;
    bool contains(std::string_view text) const { return find(text) != nullptr; }
    // Keeps the first place of a line: a line already in keeps it.
    void emplace(std::string_view text, std::size_t file, int line);
    std::size_t size() const { return places_.size(); }

  private:
    std::size_t slotOf(std::string_view text, std::uint64_t hash) const;
    void grow(std::size_t slots);

    std::vector<Place> places_;
    std::vector<std::uint64_t> hashes_;  // of places_
    std::vector<std::uint32_t> slots_;   // 0: empty, else 1 + the index into places_
};

}  // namespace quiz
