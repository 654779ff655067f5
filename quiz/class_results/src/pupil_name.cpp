#include "quiz/class_results/pupil_name.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "quiz/text/text_codec.h"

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
        if (length == 0 || pos + length > text.size() ||
            !isValidUtf8(text.substr(pos, static_cast<std::size_t>(length)))) {
            out += static_cast<char32_t>(0xDC00 + lead);  // a stand-in no text can hold
            ++pos;
            continue;
        }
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

bool isLetter(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'а' && c <= U'я');
}

// A class letter typed in the Latin layout reads as the Cyrillic one it looks like.
char32_t cyrillicLookAlike(char32_t c) {
    constexpr std::u32string_view latin = U"abcehkmoptxy";
    constexpr std::u32string_view cyrillic = U"авсенкмортху";
    const std::size_t at = latin.find(c);
    return at == std::u32string_view::npos ? c : cyrillic[at];
}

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
    const int number = std::stoi(std::string(word.begin(), word.begin() + digits));
    if (number < 1 || number > 11) {
        return false;
    }
    word = word.substr(0, digits);
    if (!rest.empty()) {
        word += cyrillicLookAlike(rest[0]);
    }
    return true;
}

bool isQuote(char32_t c) {
    return c == U'"' || c == U'\'' || c == U'«' || c == U'»' || c == U'„' || c == U'“' ||
           c == U'”' || c == U'`';
}

bool isTrailingPunctuation(char32_t c) {
    return c == U'.' || c == U',' || c == U';' || c == U':' || c == U'!' || c == U'?';
}

// Words without the punctuation typed after them («10а.», «Ким,»); a word of punctuation alone
// is dropped.
std::vector<std::u32string> withoutPunctuation(std::vector<std::u32string> words) {
    std::vector<std::u32string> kept;
    for (std::u32string& word : words) {
        while (!word.empty() && isTrailingPunctuation(word.back())) {
            word.pop_back();
        }
        if (!word.empty()) {
            kept.push_back(std::move(word));
        }
    }
    return kept;
}

// The word without the quotes typed around a class letter: «10"в"», «"а"».
std::u32string withoutQuotes(const std::u32string& word) {
    std::u32string bare;
    for (const char32_t c : word) {
        if (!isQuote(c)) {
            bare += c;
        }
    }
    return bare;
}

bool isClassLetter(const std::u32string& word) {
    return word.size() == 1 && isLetter(word[0]);
}

// «илья11а» is «илья» and «11а»: a class typed without the space before it.
std::vector<std::u32string> splitGluedClass(std::vector<std::u32string> words) {
    std::vector<std::u32string> split;
    for (std::u32string& word : words) {
        std::size_t letters = 0;
        while (letters < word.size() && isLetter(word[letters])) {
            ++letters;
        }
        std::u32string rest = withoutQuotes(word.substr(letters));
        if (letters >= 2 && letters < word.size() && isDigit(word[letters]) && isClassWord(rest)) {
            split.push_back(word.substr(0, letters));
            split.push_back(rest);
        } else {
            split.push_back(std::move(word));
        }
    }
    return split;
}

bool isClassNoun(const std::u32string& word) {
    return word == U"класс" || word == U"класса" || word == U"кл";
}

// The word at i, with the class letter typed apart after a class number: «11» «а», «10» «-» «б»,
// «11» «"А"», «11-» «а». i moves on to the last word taken.
std::u32string wordWithClassLetter(const std::vector<std::u32string>& words, std::size_t& i) {
    std::u32string word = words[i];
    if (allDigits(word)) {
        std::size_t next = i + 1;
        if (next < words.size() && words[next] == U"-") {
            ++next;  // «10 - б»
        }
        if (word.size() <= 2 && next < words.size()) {
            std::u32string letter = withoutQuotes(words[next]);
            if (letter.starts_with(U'-')) {
                letter.erase(0, 1);
            }
            if (isClassLetter(letter)) {
                word += letter;
                i = next;
            }
        }
    } else if (word.size() >= 2 && word.back() == U'-' &&
               allDigits(word.substr(0, word.size() - 1)) && i + 1 < words.size() &&
               isClassLetter(withoutQuotes(words[i + 1]))) {
        word.pop_back();  // «11-» «а»
        word += withoutQuotes(words[i + 1]);
        ++i;
    }
    return word;
}

// «11» «а», «10 - б», «11 "А"», «10"в"» joined into one class word; «класс» after it dropped;
// a class typed first («11б новиков федор») moved to the end, where the name keeps it.
std::vector<std::u32string> joinedClass(const std::vector<std::u32string>& words) {
    std::vector<std::u32string> joined;
    bool classFirst = false;
    for (std::size_t i = 0; i < words.size(); ++i) {
        std::u32string word = wordWithClassLetter(words, i);
        if (std::u32string bare = withoutQuotes(word); isClassWord(bare)) {
            word = std::move(bare);
            classFirst = classFirst || (joined.empty() && i + 1 < words.size());
            if (i + 1 < words.size() && isClassNoun(words[i + 1])) {
                ++i;
            }
        }
        joined.push_back(std::move(word));
    }
    if (classFirst && joined.size() > 1) {
        std::rotate(joined.begin(), joined.begin() + 1, joined.end());
    }
    return joined;
}

// The words of the name, folded, with «11» «а» joined into one class word.
std::vector<std::u32string> foldedWords(std::string_view name) {
    std::vector<std::u32string> words(1);
    for (const char32_t c : codePoints(name)) {
        // A converted file may spell й and ё as a letter and a combining mark.
        if (c == U'\u0306' && !words.back().empty() && words.back().back() == U'и') {
            words.back().back() = U'й';
            continue;
        }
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
    return joinedClass(splitGluedClass(withoutPunctuation(std::move(words))));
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
    for (auto word = words.rbegin(); word != words.rend(); ++word) {
        std::u32string copy = *word;
        if (isClassWord(copy)) {
            if (!copy.empty() && isLetter(copy.back()) && copy.back() >= U'а') {
                copy.back() -= 0x20;
            }
            return utf8(copy);
        }
    }
    return {};
}

std::string pupilWordsKey(std::string_view name) {
    std::vector<std::u32string> words = foldedWords(name);
    std::u32string className;
    if (!words.empty()) {
        std::u32string last = words.back();
        if (isClassWord(last)) {
            className = last;
            words.pop_back();
        }
    }
    std::sort(words.begin(), words.end());
    if (!className.empty()) {
        words.push_back(className);
    }
    std::string key;
    for (const std::u32string& word : words) {
        if (!key.empty()) {
            key += ' ';
        }
        key += utf8(word);
    }
    return key;
}

bool holdsEveryWord(const std::string& key, const std::string& wanted) {
    std::size_t start = 0;
    while (start < wanted.size()) {
        const std::size_t end = std::min(wanted.find(' ', start), wanted.size());
        if (key.find(wanted.substr(start, end - start)) == std::string::npos) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

}  // namespace quiz
