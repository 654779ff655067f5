/*
 * Reduces a typed pupil name to a form in which different spellings of it compare equal, and picks
 * the school class out of it. Both public functions go through foldedWords, which decodes the
 * UTF-8, folds case and ё, splits at spaces and normalises class words; utf8 then encodes the
 * result again. So «Иванов 11-А» and «иванов 11 а» both give the key «иванов 11а». The order of
 * the words is kept, so the same words in another order give another key.
 */
#include "quiz/pupil_name.h"

#include <vector>

#include "quiz/text_codec.h"

namespace quiz {
namespace {

// Decodes UTF-8; a byte that starts no valid sequence stands for itself (U+FFFD never merges
// two names that differ).
std::u32string codePoints(std::string_view text) {
    std::u32string out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const auto lead = static_cast<unsigned char>(text[pos]);
        const int length = lead < 0x80         ? 1
                           : (lead >> 5) == 6  ? 2
                           : (lead >> 4) == 14 ? 3
                           : (lead >> 3) == 30 ? 4
                                               : 0;
        // The length test comes first because substr would silently shorten a sequence cut off by
        // the end of the text.
        if (length == 0 || pos + length > text.size() ||
            !isValidUtf8(text.substr(pos, static_cast<std::size_t>(length)))) {
            out += static_cast<char32_t>(0xDC00 + lead);  // a stand-in no text can hold
            ++pos;
            continue;
        }
        // The mask keeps the payload bits of the lead byte. For «Й», bytes D0 99: D0 & 1F is 10,
        // shifted by 6 it is 400, and with 19 from the second byte it gives U+0419.
        char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            cp = (cp << 6) | (static_cast<unsigned char>(text[pos + k]) & 0x3F);
        }
        out += cp;
        pos += static_cast<std::size_t>(length);
    }
    return out;
}

char32_t folded(char32_t c) {
    if (c >= U'A' && c <= U'Z') {
        return c + 0x20;
    }
    if (c >= U'А' && c <= U'Я') {
        return c + 0x20;
    }
    // Ё and ё lie outside the А–Я block, so the shift above misses them; both become е, as many
    // people type the name that way.
    if (c == U'Ё' || c == U'ё') {
        return U'е';
    }
    return c;
}

bool isSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\u00A0' || c == U'\r' || c == U'\n';
}

bool isDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}

// Expects folded text: capitals and ё are not letters here, since folded has already replaced
// them.
bool isLetter(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'а' && c <= U'я');
}

// A class letter typed in the Latin layout reads as the Cyrillic one it looks like.
char32_t cyrillicLookAlike(char32_t c) {
    // The two strings are matched by position, so a letter added to one needs its partner at the
    // same place in the other.
    constexpr std::u32string_view latin = U"abcehkmoptxy";
    constexpr std::u32string_view cyrillic = U"авсенкмортху";
    const std::size_t at = latin.find(c);
    return at == std::u32string_view::npos ? c : cyrillic[at];
}

// True only for one or two digits, the most a class number can have; a longer number is never
// joined to the letter after it.
bool allDigits(const std::u32string& word) {
    if (word.empty() || word.size() > 2) {
        return false;
    }
    for (const char32_t c : word) {
        if (!isDigit(c)) {
            return false;
        }
    }
    return true;
}

// «11», «11а», «11-а»: the class word with its hyphen dropped and its letter made Cyrillic.
bool isClassWord(std::u32string& word) {
    std::size_t digits = 0;
    while (digits < word.size() && isDigit(word[digits])) {
        ++digits;
    }
    if (digits == 0 || digits > 2) {
        return false;
    }
    std::u32string rest = word.substr(digits);
    if (rest.starts_with(U'-')) {
        rest.erase(0, 1);
    }
    if (rest.size() > 1 || (rest.size() == 1 && !isLetter(rest[0]))) {
        return false;
    }
    // At most two digits get here, so stoi can neither throw nor overflow.
    const int number = std::stoi(std::string(word.begin(), word.begin() + digits));
    if (number < 1 || number > 11) {
        return false;
    }
    // The word is changed only after every check has passed: «11-a» with a Latin letter becomes
    // «11а» in Cyrillic, while «12-а» stays as typed.
    word = word.substr(0, digits);
    if (!rest.empty()) {
        word += cyrillicLookAlike(rest[0]);
    }
    return true;
}

// The words of the name, folded, with «11» «а» joined into one class word.
std::vector<std::u32string> foldedWords(std::string_view name) {
    // Starts with one empty word so that back() always exists; a new one is opened only after a
    // non-empty word, so runs of spaces add none.
    std::vector<std::u32string> words(1);
    for (const char32_t c : codePoints(name)) {
        // A converted file may spell й and ё as a letter and a combining mark.
        if (c == U'\u0306' && !words.back().empty() && words.back().back() == U'и') {
            words.back().back() = U'й';
            continue;
        }
        // The mark is simply dropped, since ё folds to е anyway.
        if (c == U'\u0308' && !words.back().empty() && words.back().back() == U'е') {
            continue;
        }
        if (isSpace(c)) {
            if (!words.back().empty()) {
                words.emplace_back();
            }
        } else {
            words.back() += folded(c);
        }
    }
    if (words.back().empty()) {
        words.pop_back();
    }
    std::vector<std::u32string> joined;
    for (std::size_t i = 0; i < words.size(); ++i) {
        std::u32string word = words[i];
        if (allDigits(word) && i + 1 < words.size()) {
            std::u32string next = words[i + 1];
            if (next.starts_with(U'-')) {
                next.erase(0, 1);
            }
            if (next.size() == 1 && isLetter(next[0])) {
                word += next;
                ++i;
            }
        }
        // Called for its rewriting, not its answer: a word that is no class is kept unchanged.
        isClassWord(word);
        joined.push_back(std::move(word));
    }
    return joined;
}

std::string utf8(const std::u32string& text) {
    std::string out;
    for (const char32_t c : text) {
        if (c >= 0xDC80 && c <= 0xDCFF) {
            out += static_cast<char>(c - 0xDC00);  // a stray byte goes back as it was
        } else {
            out += utf8Of(c);
        }
    }
    return out;
}

}  // namespace

std::string pupilKey(std::string_view name) {
    std::string key;
    for (const std::u32string& word : foldedWords(name)) {
        if (!key.empty()) {
            key += ' ';
        }
        key += utf8(word);
    }
    return key;
}

std::string classOf(std::string_view name) {
    std::vector<std::u32string> words = foldedWords(name);
    // Searched from the end, so in a name with two class words the last one wins.
    for (auto word = words.rbegin(); word != words.rend(); ++word) {
        std::u32string copy = *word;
        if (isClassWord(copy)) {
            // Only Cyrillic letters are raised, giving «11А»; a Latin letter with no Cyrillic
            // look-alike, such as d, stays small.
            if (!copy.empty() && isLetter(copy.back()) && copy.back() >= U'а') {
                copy.back() -= 0x20;
            }
            return utf8(copy);
        }
    }
    return {};
}

}  // namespace quiz
