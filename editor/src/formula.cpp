/*
 * Finds formulas typed as \frac, \sqrt, \vec and \bar in a text of runs and turns them into trees
 * of items, then writes such trees back as commands or as words. splitFormulas flattens the runs
 * into characters and tries a command at each position; command and group call each other for
 * nested contents. A parser moves its position only when it succeeds, or hands back nothing, so
 * whatever is not a complete command stays ordinary text. formulaTex, formulaWords and sameFormula
 * walk the finished tree recursively.
 */
#include "editor/formula.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace testolet::editor {
namespace {

// Far more than the picture holds; an unclosed command is looked for to the end of the text.
constexpr size_t kLongestFormulaText = 4000;

// One character with the script of its run, so that the parser can ignore where runs begin and
// end.
struct Char {
    QChar c;
    Script script;
};

using Chars = std::vector<Char>;

Chars charsOf(const QList<Run>& runs) {
    Chars out;
    for (const Run& run : runs) {
        for (const QChar c : run.text) {
            out.push_back({c, run.script});
        }
    }
    return out;
}

const QList<std::pair<QString, FormulaItem::Kind>>& commands() {
    static const QList<std::pair<QString, FormulaItem::Kind>> list = {
        {QStringLiteral("frac"), FormulaItem::Fraction},
        {QStringLiteral("sqrt"), FormulaItem::Root},
        {QStringLiteral("vec"), FormulaItem::Vector},
        {QStringLiteral("bar"), FormulaItem::Overbar},
    };
    return list;
}

// True only for a character in normal script: a raised or lowered brace, backslash or underscore
// is content, not syntax. Also false past the end, so callers may ask about the next position
// without checking.
bool isPlain(const Chars& s, size_t i, QChar c) {
    return i < s.size() && s[i].c == c && s[i].script == Script::Normal;
}

// Adds to the last item when it is glyphs in the same script, so "x" and then "y" make one item
// "xy". sameFormula compares item by item and relies on this joining.
void addGlyph(QList<FormulaItem>& items, QChar c, Script script) {
    if (!items.isEmpty() && items.back().kind == FormulaItem::Glyphs &&
        items.back().script == script) {
        items.back().text += c;
        return;
    }
    FormulaItem item;
    item.text = c;
    item.script = script;
    items.push_back(item);
}

// The command starting at i ("\frac{"), its kind and where its first brace is.
std::optional<std::pair<FormulaItem::Kind, size_t>> commandAt(const Chars& s, size_t i) {
    if (!isPlain(s, i, u'\\')) {
        return std::nullopt;
    }
    for (const auto& [name, kind] : commands()) {
        // Makes sure the place of the brace exists. For "\frac{" at 0 the name has 4 letters and
        // the brace is at 5, so at least 6 characters are needed.
        bool match = i + 1 + name.size() < s.size();
        for (qsizetype k = 0; match && k < name.size(); ++k) {
            match = isPlain(s, i + 1 + k, name[k]);
        }
        // The brace must follow the name at once, which keeps "\bark{" from being read as \bar.
        if (match && isPlain(s, i + 1 + name.size(), u'{')) {
            return std::pair{kind, i + 1 + name.size()};
        }
    }
    return std::nullopt;
}

std::optional<QList<FormulaItem>> group(const Chars& s, size_t& i, int depth);

// One command from i, past its last brace; nothing when it is not closed.
std::optional<FormulaItem> command(const Chars& s, size_t& i, int depth) {
    const auto found = commandAt(s, i);
    // The depth starts at 0 and grows by one with each group, so commands nest at most nine deep
    // and the recursion stays bounded.
    if (!found || depth > 8) {
        return std::nullopt;
    }
    FormulaItem item;
    item.kind = found->first;
    // Works on a local position; i changes only at the end, so a failed attempt leaves the caller
    // where it was. In "\frac{1}{2}" the first brace is at 5, the first group leaves this at 8,
    // the second brace is stepped over to 9, and i ends at 11.
    size_t at = found->second + 1;
    auto first = group(s, at, depth + 1);
    if (!first) {
        return std::nullopt;
    }
    item.first = *first;
    if (item.kind == FormulaItem::Fraction) {
        // The denominator must start right after the numerator's closing brace; even a space
        // between them makes this no fraction.
        if (!isPlain(s, at, u'{')) {
            return std::nullopt;
        }
        ++at;
        auto second = group(s, at, depth + 1);
        if (!second) {
            return std::nullopt;
        }
        item.second = *second;
    }
    i = at;
    return item;
}

// An index typed with "_" or "^" inside a formula: one character, or a group in braces.
bool typedIndex(const Chars& s, size_t& i, QList<FormulaItem>& items) {
    // An underscore or caret at the very end has nothing to lower or raise and is left to the
    // caller as a plain character.
    if (!(isPlain(s, i, u'_') || isPlain(s, i, u'^')) || i + 1 >= s.size()) {
        return false;
    }
    const Script script = s[i].c == u'_' ? Script::Sub : Script::Super;
    size_t at = i + 1;
    if (isPlain(s, at, u'{')) {
        // The closing brace is found before any glyph is added, so a missing one returns false
        // with items untouched. The group is flat: commands inside it are not parsed, and its
        // characters all take the index's script.
        size_t end = at + 1;
        while (end < s.size() && !isPlain(s, end, u'}')) {
            ++end;
        }
        if (end >= s.size()) {
            return false;
        }
        for (size_t k = at + 1; k < end; ++k) {
            addGlyph(items, s[k].c, script);
        }
        i = end + 1;
        return true;
    }
    addGlyph(items, s[at].c, script);
    i = at + 1;
    return true;
}

// The items up to the closing brace, which i is left past; nothing when it is missing.
std::optional<QList<FormulaItem>> group(const Chars& s, size_t& i, int depth) {
    QList<FormulaItem> items;
    while (i < s.size()) {
        // The order of these tests matters. The closing brace comes first, and commands are tried
        // before the backslash is taken as an escape, or "\sqrt{" would lose its backslash and
        // become letters.
        if (isPlain(s, i, u'}')) {
            ++i;
            return items;
        }
        if (auto item = command(s, i, depth)) {
            items.push_back(*item);
            continue;
        }
        if (typedIndex(s, i, items)) {
            continue;
        }
        if (isPlain(s, i, u'\\') && i + 1 < s.size()) {
            ++i;  // "\{" is a brace
        }
        addGlyph(items, s[i].c, s[i].script);
        ++i;
    }
    return std::nullopt;
}

// Rebuilds runs from single characters, joining neighbours of the same script.
void appendRun(QList<Run>& runs, QChar c, Script script) {
    if (!runs.isEmpty() && runs.back().script == script) {
        runs.back().text += c;
    } else {
        runs.push_back({QString(c), script});
    }
}

// Index text as Unicode small digits if each character has one: a raised "-2" becomes "⁻²".
// Otherwise the whole text is spelled out, so a raised "2n" reads " в степени 2n" and a lowered
// "упр" follows after a space. The three strings are matched by position and must keep the same
// order and length.
QString scripted(const QString& text, Script script) {
    static const QString digits = QStringLiteral("0123456789+-");
    static const QString sub = QStringLiteral("₀₁₂₃₄₅₆₇₈₉₊₋");
    static const QString super = QStringLiteral("⁰¹²³⁴⁵⁶⁷⁸⁹⁺⁻");
    QString mapped;
    for (const QChar c : text) {
        // The typographic minus is treated as the hyphen so that both find the same small sign.
        const qsizetype k = digits.indexOf(c == u'−' ? u'-' : c);
        if (k < 0) {
            return script == Script::Super ? QStringLiteral(" в степени ") + text : u' ' + text;
        }
        mapped += (script == Script::Sub ? sub : super)[k];
    }
    return mapped;
}

QString grouped(const QList<FormulaItem>& items) {
    const QString words = formulaWords(items);
    const bool single =
        !words.contains(u' ') && std::all_of(items.begin(), items.end(), [](const auto& item) {
            return item.kind == FormulaItem::Glyphs;
        });
    return single ? words : u'(' + words + u')';
}

}  // namespace

// Cuts a text into parts in reading order, each holding either plain runs or one formula. Empty
// input gives no parts, and a text over the limit comes back whole as plain runs.
QList<TextPart> splitFormulas(const QList<Run>& runs) {
    const Chars s = charsOf(runs);
    if (s.size() > kLongestFormulaText) {
        return {TextPart{runs, {}}};  // no question is this long; a file made to be slow
    }
    QList<TextPart> parts;
    QList<Run> plain;
    for (size_t i = 0; i < s.size();) {
        size_t at = i;
        if (auto item = command(s, at, 0)) {
            // Text gathered so far goes out before the formula, or the parts would change places.
            if (!plain.isEmpty()) {
                parts.push_back({plain, {}});
                plain.clear();
            }
            QList<FormulaItem> formula{*item};
            // Indices right after the command belong to it: \vec{F}_{упр}, \bar{v}^2.
            while (at < s.size()) {
                // Characters already raised or lowered by the editor's formatting join the formula
                // just as typed indices do. The first normal character that starts no index ends
                // it.
                if (s[at].script != Script::Normal) {
                    addGlyph(formula, s[at].c, s[at].script);
                    ++at;
                } else if (!typedIndex(s, at, formula)) {
                    break;
                }
            }
            parts.push_back({{}, formula});
            i = at;
            continue;
        }
        appendRun(plain, s[i].c, s[i].script);
        ++i;
    }
    if (!plain.isEmpty()) {
        parts.push_back({plain, {}});
    }
    return parts;
}

// The inverse of the parser: items back into typed commands. A lowered "упр" is written "_{упр}"
// and a raised "2" as "^2".
QString formulaTex(const QList<FormulaItem>& formula) {
    // Indexed by the item's kind, so the order must follow FormulaItem::Kind; the first entry is
    // empty because glyphs never reach it.
    static const QString names[] = {QString(), QStringLiteral("\\frac"), QStringLiteral("\\sqrt"),
                                    QStringLiteral("\\vec"), QStringLiteral("\\bar")};
    QString out;
    for (const FormulaItem& item : formula) {
        if (item.kind == FormulaItem::Glyphs) {
            QString text;
            for (const QChar c : item.text) {
                text += (c == u'{' || c == u'}' ? QStringLiteral("\\") : QString()) + c;
            }
            if (item.script == Script::Normal) {
                out += text;
            } else {
                out += item.script == Script::Sub ? u'_' : u'^';
                out += item.text.size() == 1 ? text : u'{' + text + u'}';
            }
            continue;
        }
        out += names[item.kind] + u'{' + formulaTex(item.first) + u'}';
        if (item.kind == FormulaItem::Fraction) {
            out += u'{' + formulaTex(item.second) + u'}';
        }
    }
    return out;
}

bool sameFormula(const QList<FormulaItem>& a, const QList<FormulaItem>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].kind != b[i].kind || a[i].text != b[i].text || a[i].script != b[i].script ||
            !sameFormula(a[i].first, b[i].first) || !sameFormula(a[i].second, b[i].second)) {
            return false;
        }
    }
    return true;
}

// A formula as one line of text. For \frac{m\vec{a}}{2} the numerator reads "m вектор a", gets
// parentheses because of its spaces, and the result is "(m вектор a)/2".
QString formulaWords(const QList<FormulaItem>& formula) {
    QString out;
    for (const FormulaItem& item : formula) {
        switch (item.kind) {
            case FormulaItem::Glyphs:
                out += item.script == Script::Normal ? item.text : scripted(item.text, item.script);
                break;
            case FormulaItem::Fraction:
                out += grouped(item.first) + u'/' + grouped(item.second);
                break;
            case FormulaItem::Root:
                out += u'√' + grouped(item.first);
                break;
            case FormulaItem::Vector:
                // Keeps the word from sticking to what stands before it; at the start of the line
                // no space is added.
                if (!out.isEmpty() && !out.back().isSpace()) {
                    out += u' ';
                }
                out += QStringLiteral("вектор ") + formulaWords(item.first);
                break;
            case FormulaItem::Overbar:
                out += formulaWords(item.first) + QStringLiteral(" с чертой");
                break;
        }
    }
    return out;
}

}  // namespace testolet::editor
