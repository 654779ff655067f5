/*
 * Converts question text between typed markup, lists of runs that each carry one script, HTML,
 * plain text and the contents of a QTextDocument. Runs are the middle form that the conversions
 * start from or end in. parseMarkup and runsOf build them through append, which joins neighbours
 * of the same script. toMarkup escapes what parseMarkup would take as syntax, so text written by
 * one is read back by the other.
 */
#include "editor/markup.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

#include "editor/formula.h"

namespace testolet::editor {
namespace {

// Braces count as special because a closing one would end a script group too early when the text
// is read back.
bool isSpecial(QChar c) {
    return c == u'_' || c == u'^' || c == u'\\' || c == u'{' || c == u'}';
}

// One character: one UTF-16 unit, or a pair of them for a character past U+FFFF.
bool isOneCharacter(const QString& text) {
    return text.size() == 1 ||
           (text.size() == 2 && text[0].isHighSurrogate() && text[1].isLowSurrogate());
}

// Keeps two rules for the list it builds: no run is empty, and no two neighbours share a script.
// "a" and then "b", both normal, give the single run "ab".
void append(QList<Run>& runs, const QString& text, Script script) {
    if (text.isEmpty()) {
        return;
    }
    if (!runs.isEmpty() && runs.back().script == script) {
        runs.back().text += text;
    } else {
        runs.push_back({text, script});
    }
}

QString escaped(const QString& text) {
    QString out;
    for (const QChar c : text) {
        if (isSpecial(c)) {
            out += u'\\';
        }
        out += c;
    }
    return out;
}

// The order must match the digits string in plainOfRuns, which supplies the index: 0 to 9, then
// plus at 10 and minus at 11.
QString scriptChars(Script script) {
    return script == Script::Sub ? QStringLiteral("₀₁₂₃₄₅₆₇₈₉₊₋") : QStringLiteral("⁰¹²³⁴⁵⁶⁷⁸⁹⁺⁻");
}

}  // namespace

QList<Run> parseMarkup(const QString& markup) {
    QList<Run> runs;
    QString normal;
    for (qsizetype i = 0; i < markup.size(); ++i) {
        const QChar c = markup[i];
        // A backslash makes the next character plain text, so "a\_b" gives "a_b". One at the very
        // end has nothing to escape and is kept as itself.
        if (c == u'\\' && i + 1 < markup.size()) {
            normal += markup[++i];
            continue;
        }
        // A script sign at the very end has nothing to raise or lower and stays in the text.
        if ((c != u'_' && c != u'^') || i + 1 >= markup.size()) {
            normal += c;
            continue;
        }
        // The normal text so far goes in first to keep the order: "H_2O" gives "H", a lowered "2"
        // and "O".
        append(runs, normal, Script::Normal);
        normal.clear();
        const Script script = c == u'_' ? Script::Sub : Script::Super;
        QString raised;
        if (markup[i + 1] == u'{') {
            qsizetype j = i + 2;
            for (; j < markup.size() && markup[j] != u'}'; ++j) {
                // An escaped brace does not close the group: "x^{a\}b}" raises "a}b".
                if (markup[j] == u'\\' && j + 1 < markup.size()) {
                    ++j;
                }
                raised += markup[j];
            }
            i = j;  // at the closing brace, or past the end when it is missing
        } else {
            // Without braces one character is taken as it stands, even a backslash, which is why
            // toMarkup puts special characters in braces.
            raised = markup[++i];
            if (raised[0].isHighSurrogate() && i + 1 < markup.size() &&
                markup[i + 1].isLowSurrogate()) {
                raised += markup[++i];  // a character past U+FFFF is raised whole: "v_𝛼"
            }
        }
        append(runs, raised, script);
    }
    append(runs, normal, Script::Normal);
    return runs;
}

QString toMarkup(const QList<Run>& runs) {
    QString out;
    for (const Run& run : runs) {
        if (run.script == Script::Normal) {
            out += escaped(run.text);
            continue;
        }
        out += run.script == Script::Sub ? u'_' : u'^';
        // Braces are left out just for a lone ordinary character, as in "x_2"; "x^{10}" needs
        // them, and so does a space or a special character.
        if (isOneCharacter(run.text) && !isSpecial(run.text[0]) && !run.text[0].isSpace()) {
            out += run.text;
        } else {
            out += u'{' + escaped(run.text) + u'}';
        }
    }
    return out;
}

QString toHtml(const QList<Run>& runs) {
    QString html;
    for (const Run& run : runs) {
        // Escaping has to come before the tags and line breaks are added, or they would be shown
        // as text.
        QString text = run.text.toHtmlEscaped();
        text.replace(u'\n', QStringLiteral("<br>"));
        if (run.script == Script::Sub) {
            html += QStringLiteral("<sub>") + text + QStringLiteral("</sub>");
        } else if (run.script == Script::Super) {
            html += QStringLiteral("<sup>") + text + QStringLiteral("</sup>");
        } else {
            html += text;
        }
    }
    return html;
}

namespace {

QString plainOfRuns(const QList<Run>& runs) {
    static const QString digits = QStringLiteral("0123456789+-");
    QString out;
    for (qsizetype r = 0; r < runs.size(); ++r) {
        const Run& run = runs[r];
        if (run.script == Script::Normal) {
            out += run.text;
            continue;
        }
        QString mapped;
        for (const QChar c : run.text) {
            // The typographic minus is looked up as a hyphen, so "10^{−3}" becomes "10⁻³".
            const qsizetype k = digits.indexOf(c == u'−' ? u'-' : c);
            if (k < 0) {
                // One character outside the table drops the mapping of the whole run: "x_{2n}" is
                // read as "x 2n", not as a mixture of small and full-size characters.
                mapped.clear();
                break;
            }
            mapped += scriptChars(run.script)[k];
        }
        if (!mapped.isEmpty()) {
            out += mapped;
            continue;
        }
        // Words in an index are read as words: "h_{max}" is "h max", "e^{iωt}" is
        // "e в степени iωt".
        if (!out.isEmpty() && !out.back().isSpace()) {
            out += u' ';
        }
        out += (run.script == Script::Super ? QStringLiteral("в степени ") : QString()) + run.text;
        // The space goes in just before a letter or a digit, so a comma or a bracket after the
        // index stays attached to it.
        if (r + 1 < runs.size() && !runs[r + 1].text.isEmpty() &&
            runs[r + 1].text.front().isLetterOrNumber()) {
            out += u' ';
        }
    }
    return out;
}

}  // namespace

QString toPlainText(const QList<Run>& runs) {
    QString out;
    for (const TextPart& part : splitFormulas(runs)) {
        out += part.formula.isEmpty() ? plainOfRuns(part.runs) : formulaWords(part.formula);
    }
    return out;
}

// The reverse of insertRuns: the step from one block to the next becomes a newline, and so does a
// line separator inside a block.
QList<Run> runsOf(const QTextDocument& document) {
    QList<Run> runs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block != document.begin()) {
            append(runs, QStringLiteral("\n"), Script::Normal);
        }
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const auto align = fragment.charFormat().verticalAlignment();
            const Script script = align == QTextCharFormat::AlignSubScript     ? Script::Sub
                                  : align == QTextCharFormat::AlignSuperScript ? Script::Super
                                                                               : Script::Normal;
            QString text = fragment.text();
            text.replace(QChar::LineSeparator, u'\n');
            append(runs, text, script);
        }
    }
    return runs;
}

// Text goes in at the cursor, which moves on with it, so the runs come out in their order.
void insertRuns(QTextCursor& cursor, const QList<Run>& runs) {
    for (const Run& run : runs) {
        QTextCharFormat format;
        // The alignment is set for normal runs too, so that they do not take over a raised or
        // lowered format from the text before them.
        format.setVerticalAlignment(run.script == Script::Sub ? QTextCharFormat::AlignSubScript
                                    : run.script == Script::Super
                                        ? QTextCharFormat::AlignSuperScript
                                        : QTextCharFormat::AlignNormal);
        // The split gives one piece more than there are newlines: "a\nb" is two pieces with one
        // new block between them. An empty piece leaves an empty line.
        const QStringList lines = run.text.split(u'\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0) {
                cursor.insertBlock();
            }
            cursor.insertText(lines[i], format);
        }
    }
}

}  // namespace testolet::editor
