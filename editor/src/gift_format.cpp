/*
 * Turns GIFT text into question drafts and a set of drafts back into GIFT text. On the way in,
 * parseGift cuts the text into blocks at blank lines, parseQuestion makes a draft of a block or
 * returns the reason for refusing it, and markupOf takes each piece through htmlRuns, withTex and
 * toMarkup. Escapes have to stay in place while a block is being cut up, since they tell a literal
 * brace or "=" from a delimiter; unescaped is applied to a piece once it has been cut out. On the
 * way out, writeGift puts each text through giftHtml and then giftEscaped.
 */
#include "editor/gift_format.h"

#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <variant>

#include "editor/formula.h"
#include "editor/markup.h"

namespace testolet::editor {
namespace {

// These are the characters unescaped strips a backslash from and giftEscaped puts one before, so a
// change here affects reading and writing alike.
bool isGiftSpecial(QChar c) {
    return c == u'~' || c == u'=' || c == u'#' || c == u'{' || c == u'}' || c == u':' || c == u'\\';
}

// The first c at or after from that no backslash escapes; -1 for none.
qsizetype findUnescaped(const QString& s, QChar c, qsizetype from = 0) {
    // Stepping over the character after a backslash makes escapes pair up from the left. In two
    // backslashes followed by "}" the first uses up the second and the brace is found at index 2;
    // after a single backslash the brace is skipped.
    for (qsizetype i = from; i < s.size(); ++i) {
        if (s[i] == u'\\') {
            ++i;
        } else if (s[i] == c) {
            return i;
        }
    }
    return -1;
}

// The same search for a delimiter of several characters, such as "::" or "->". The escape is
// tested before the match, so in "\::" the first colon is skipped and the one left over is no
// match either.
qsizetype findUnescaped(const QString& s, const QString& what, qsizetype from = 0) {
    for (qsizetype i = from; i < s.size(); ++i) {
        if (s[i] == u'\\') {
            ++i;
        } else if (QStringView(s).mid(i).startsWith(what)) {
            return i;
        }
    }
    return -1;
}

// GIFT's escapes undone: "\~" is "~", "\n" a line break; another backslash, as in TeX's
// "\frac", stays.
QString unescaped(const QString& s) {
    QString out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        // A backslash at the very end has nothing to escape and is copied as it is. A doubled
        // backslash gives one, and the scan goes on after both, so "\\nu" becomes "\nu" and not a
        // line break and "u".
        if (s[i] == u'\\' && i + 1 < s.size() && (isGiftSpecial(s[i + 1]) || s[i + 1] == u'n')) {
            const QChar next = s[++i];
            out += next == u'n' ? QChar(u'\n') : next;
        } else {
            out += s[i];
        }
    }
    return out;
}

// The inverse of unescaped for writing. The backslash is escaped along with the rest, which is
// what brings TeX commands such as "\nu" back whole when the file is read again.
QString giftEscaped(const QString& s) {
    QString out;
    for (const QChar c : s) {
        if (isGiftSpecial(c)) {
            out += u'\\';
        }
        out += c;
    }
    return out;
}

// Extends the last run when the script is the same, so a list built through here has no two
// neighbours of one script, and callers may add a character at a time. Empty text is ignored, so
// no empty run arises here.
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

// Takes the name between "&" and ";" and returns its character, or an empty string for one it does
// not know; htmlRuns then keeps the ampersand as ordinary text. Numbers may be decimal or
// hexadecimal: "#176" and "#xB0" both give the degree sign.
QString entity(const QString& name) {
    static const QHash<QString, QString> named = {
        {QStringLiteral("lt"), QStringLiteral("<")},
        {QStringLiteral("gt"), QStringLiteral(">")},
        {QStringLiteral("amp"), QStringLiteral("&")},
        {QStringLiteral("quot"), QStringLiteral("\"")},
        {QStringLiteral("apos"), QStringLiteral("'")},
        {QStringLiteral("nbsp"), QStringLiteral(" ")},
        {QStringLiteral("minus"), QStringLiteral("−")},
        {QStringLiteral("deg"), QStringLiteral("°")},
        {QStringLiteral("laquo"), QStringLiteral("«")},
        {QStringLiteral("raquo"), QStringLiteral("»")},
    };
    if (name.startsWith(u'#')) {
        bool ok = false;
        const uint code = name.startsWith(QStringLiteral("#x"), Qt::CaseInsensitive)
                              ? name.mid(2).toUInt(&ok, 16)
                              : name.mid(1).toUInt(&ok, 10);
        // Zero, surrogates and numbers past U+10FFFF cannot stand for a character in text, so they
        // count as unknown. A code above U+FFFF takes two QChars, which fromUcs4 makes.
        if (ok && code > 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF)) {
            const char32_t c = code;
            return QString::fromUcs4(&c, 1);
        }
        return QString();
    }
    // Names are looked up in lower case, so "&LT;" reads as "<" too.
    return named.value(name.toLower());
}

// Text of Moodle's HTML as runs: <sub> and <sup> kept, <br> and paragraphs as line breaks,
// entities decoded, every other tag dropped; white space as a browser shows it.
QList<Run> htmlRuns(const QString& html) {
    QList<Run> runs;
    // The back of this stack is the script in force. Its first entry, Normal, is never popped, so
    // back() stays valid after a stray closing tag.
    QList<Script> scripts{Script::Normal};
    QString pending;  // text of the current script, its spaces not yet collapsed
    // Has to run before the stack changes: what pending holds belongs to the script that was in
    // force when it was read.
    const auto flush = [&] {
        append(runs, pending, scripts.back());
        pending.clear();
    };
    for (qsizetype i = 0; i < html.size(); ++i) {
        const QChar c = html[i];
        if (c == u'<') {
            const qsizetype end = html.indexOf(u'>', i);
            // With no ">" ahead this is not a tag, so the rest is taken as text, "<" included.
            if (end < 0) {
                pending += html.mid(i);
                break;
            }
            QString tag = html.mid(i + 1, end - i - 1).trimmed().toLower();
            const bool closing = tag.startsWith(u'/');
            // Leaves the bare name: "br/" gives "br", and "span class=x" gives "span". The slash
            // of a closing tag has to go first, or the section before the first slash would be
            // empty.
            tag = tag.mid(closing ? 1 : 0)
                      .section(QRegularExpression(QStringLiteral("[\\s/]")), 0, 0);
            i = end;
            if (tag == u"sub" || tag == u"sup") {
                flush();
                if (closing) {
                    if (scripts.size() > 1) {
                        scripts.removeLast();
                    }
                } else {
                    scripts.push_back(tag == u"sub" ? Script::Sub : Script::Super);
                }
            } else if (tag == u"br" || (closing && (tag == u"p" || tag == u"div"))) {
                // Line ends of the source come in as spaces, so a line break in pending is one the
                // HTML asked for, and the collapsing below can keep it.
                pending += u'\n';
            }
            continue;
        }
        if (c == u'&') {
            // Looks at most ten characters past the "&", so an ampersand in a sentence does not
            // reach for a distant semicolon. In "&nbsp;" the ";" is at offset 5, and the name is
            // the 4 characters between.
            const qsizetype semicolon = QStringView(html).mid(i, 11).indexOf(u';');
            const qsizetype end = semicolon < 0 ? -1 : i + semicolon;  // entities are short
            if (end > i && end - i <= 10) {
                const QString decoded = entity(html.mid(i + 1, end - i - 1));
                if (!decoded.isEmpty()) {
                    // A space written as an entity travels as U+00A0, so that collapsing does not
                    // merge it with its neighbours; the loop below turns it into a plain space.
                    pending += decoded == u" " ? QStringLiteral("\u00a0") : decoded;
                    i = end;
                    continue;
                }
            }
        }
        pending += c.isSpace() ? QChar(u' ') : c;  // a line end in the source is a space
    }
    flush();
    // Spaces collapsed as a browser does; lines trimmed.
    QList<Run> out;
    // Carried over from run to run, so a space that ends one run swallows those that begin the
    // next: "a <sub> b</sub>" gives "a " and "b". Starting as true drops the spaces at the very
    // beginning.
    bool lastSpace = true;
    for (Run run : runs) {
        QString text;
        for (const QChar c : run.text) {
            if (c == u'\n') {
                // Takes off the spaces that end a line; lastSpace set to true then drops those
                // that would begin the next one.
                while (text.endsWith(u' ')) {
                    text.chop(1);
                }
                text += c;
                lastSpace = true;
            } else if (c == u' ') {
                if (!lastSpace) {
                    text += c;
                }
                lastSpace = true;
            } else {
                text += c == QChar(0xa0) ? QChar(u' ') : c;
                lastSpace = false;
            }
        }
        append(out, text, run.script);
    }
    // No line breaks or spaces at the ends.
    while (!out.isEmpty() && out.front().script == Script::Normal) {
        // A run of nothing but white space is removed and the next one tried, until a Normal run
        // with text, or an index, comes first. t refers into out, so it must not be used once
        // removeFirst has run.
        QString& t = out.front().text;
        while (!t.isEmpty() && t.front().isSpace()) {
            t.remove(0, 1);
        }
        if (!t.isEmpty()) {
            break;
        }
        out.removeFirst();
    }
    while (!out.isEmpty() && out.back().script == Script::Normal) {
        QString& t = out.back().text;
        while (!t.isEmpty() && t.back().isSpace()) {
            t.chop(1);
        }
        if (!t.isEmpty()) {
            break;
        }
        out.removeLast();
    }
    return out;
}

// Moodle's TeX between \( and \) (or $$ … $$) as the editor's text: the delimiters dropped,
// indices outside the formula commands as indices; the commands stay for the renderer.
QList<Run> withTex(const QList<Run>& runs) {
    QList<Run> out;
    for (const Run& run : runs) {
        // Runs that are indices already pass through unread, so a formula's delimiters are looked
        // for within one Normal run.
        if (run.script != Script::Normal) {
            append(out, run.text, run.script);
            continue;
        }
        const QString& t = run.text;
        qsizetype i = 0;
        while (i < t.size()) {
            // Both kinds of delimiter are two characters long, which lets i + 2 and end + 2 below
            // serve either.
            const bool dollars = t.mid(i, 2) == u"$$";
            if (t.mid(i, 2) != u"\\(" && !dollars) {
                append(out, QString(t[i]), Script::Normal);
                ++i;
                continue;
            }
            // The search starts past the opening pair, or "$$" would find itself. Without a
            // closing pair the rest of the run stays as it was typed, the opening pair included.
            const qsizetype end =
                t.indexOf(dollars ? QStringLiteral("$$") : QStringLiteral("\\)"), i + 2);
            if (end < 0) {
                append(out, t.mid(i), Script::Normal);
                break;
            }
            const QString tex = t.mid(i + 2, end - i - 2);
            // Counts the braces open at this point. At depth 0 an "_" or "^" makes an index;
            // deeper down it belongs to a command's argument and is left for the renderer. So
            // "x_{10}" gives "x" and a Sub run "10", while in "\frac{a_1}{b}" the underscore is
            // met at depth 1 and copied.
            int depth = 0;
            for (qsizetype k = 0; k < tex.size(); ++k) {
                const QChar c = tex[k];
                if (depth == 0 && (c == u'_' || c == u'^') && k + 1 < tex.size()) {
                    const Script script = c == u'_' ? Script::Sub : Script::Super;
                    if (tex[k + 1] == u'{') {
                        const qsizetype close = tex.indexOf(u'}', k + 2);
                        if (close > 0) {
                            append(out, tex.mid(k + 2, close - k - 2), script);
                            // Goes on from the closing brace, so neither brace of the index is
                            // copied or counted in depth.
                            k = close;
                            continue;
                        }
                    } else {
                        append(out, QString(tex[k + 1]), script);
                        ++k;
                        continue;
                    }
                }
                if (c == u'\\' && k + 1 < tex.size() &&
                    (tex[k + 1] == u'{' || tex[k + 1] == u'}')) {
                    // Taking both characters at once also keeps the brace out of the depth count:
                    // in "\{x_1\}" the "_1" is still at depth 0 and becomes an index.
                    append(out, tex.mid(k, 2), Script::Normal);  // an escaped brace stays escaped
                    ++k;
                    continue;
                }
                depth += c == u'{' ? 1 : c == u'}' ? -1 : 0;
                append(out, QString(c), Script::Normal);
            }
            i = end + 2;
        }
    }
    return out;
}

// A text for GIFT's [html]: indices as <sub> and <sup>, formulas as TeX between \( and \).
QString giftHtml(const QString& markup) {
    QString html;
    // Each part is either a formula or text, and an empty formula marks the text. TeX is escaped
    // for HTML because it stands inside HTML: a "<" in it goes out as "&lt;", which htmlRuns
    // decodes before withTex looks for the same "\(" and "\)".
    for (const TextPart& part : splitFormulas(parseMarkup(markup))) {
        html += part.formula.isEmpty()
                    ? toHtml(part.runs)
                    : QStringLiteral("\\(") + formulaTex(part.formula).toHtmlEscaped() +
                          QStringLiteral("\\)");
    }
    return html;
}

// Expects GIFT's escapes to be undone already. TeX is read after the HTML, when tags are gone and
// "&lt;" in a formula is "<" again. The options use oneLine, which makes each line break a space.
QString markupOf(const QString& text, bool html, bool oneLine) {
    QList<Run> runs;
    if (html) {
        runs = htmlRuns(text);
    } else {
        // Plain text keeps its line breaks, unlike HTML source; each line is trimmed, and empty
        // lines at either end go.
        QStringList lines = text.split(u'\n');
        for (QString& line : lines) {
            line = line.trimmed();
        }
        append(runs, lines.join(u'\n').trimmed(), Script::Normal);
    }
    runs = withTex(runs);
    if (oneLine) {
        for (Run& run : runs) {
            run.text.replace(u'\n', u' ');
        }
    }
    return toMarkup(runs);
}

// One entry of the answer block: right is true after "=" and false after "~". The text may still
// carry feedback after a "#", which parseQuestion cuts off when it fills the options.
struct Answer {
    bool right = false;
    QString text;  // as in the file, escapes kept
};

// One question, from its text without comments; the reason when it is not one the trainer can
// ask.
std::variant<QuestionDraft, QString> parseQuestion(QString s) {
    s = s.trimmed();
    if (s.startsWith(QStringLiteral("::"))) {
        // The search starts at 2 to get past the opening "::". The title is then dropped and takes
        // no part in the draft.
        const qsizetype end = findUnescaped(s, QStringLiteral("::"), 2);
        if (end < 0) {
            return QStringLiteral("у названия вопроса нет закрывающих «::»");
        }
        s = s.mid(end + 2).trimmed();
    }
    QString format;
    // The format mark stands between the title and the text, so it can be read once the title is
    // off. A "[" without a "]" stays part of the text.
    if (s.startsWith(u'[')) {
        const qsizetype end = s.indexOf(u']');
        if (end > 0) {
            format = s.mid(1, end - 1).trimmed().toLower();
            s = s.mid(end + 1);
        }
    }
    // Moodle's own format takes HTML too; a file from it may hold <sub> without saying [html].
    static const QRegularExpression tags(QStringLiteral("<(sub|sup|br|p|b|i|span|div)\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    // The tags are looked for in the answers too, so one "<sup>" in an option is enough to read
    // the whole question as HTML. A stated "plain" or "markdown" rules this out; with another
    // mark, or none, the tags decide.
    const bool html = format == u"html" ||
                      (format != u"plain" && format != u"markdown" && tags.match(s).hasMatch());
    const qsizetype open = findUnescaped(s, u'{');
    if (open < 0) {
        return QStringLiteral("нет вариантов ответа в фигурных скобках { }");
    }
    const qsizetype close = findUnescaped(s, u'}', open + 1);
    if (close < 0) {
        return QStringLiteral("нет закрывающей скобки «}» после вариантов");
    }
    QString before = s.left(open).trimmed();
    const QString after = s.mid(close + 1).trimmed();
    const QString body = s.mid(open + 1, close - open - 1).trimmed();
    // Looking after the block is enough: open is the first unescaped "{", so there can be none
    // before it.
    if (findUnescaped(after, u'{') >= 0) {
        return QStringLiteral("в вопросе несколько пропусков { }, а тренажёр спрашивает один");
    }
    if (body.isEmpty()) {
        return QStringLiteral("вариантов нет: это вопрос-эссе");
    }
    if (body.startsWith(u'#')) {
        return QStringLiteral("ответ — число, а тренажёру нужны четыре варианта");
    }
    // Tested before the block is split: "T" or "FALSE#why" has no "=" or "~" and would otherwise
    // be refused below for that, which tells the teacher less. The dot matches line breaks, so
    // feedback may run over several lines.
    static const QRegularExpression trueFalse(
        QStringLiteral("^(T|F|TRUE|FALSE)\\s*(#.*)?$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    if (trueFalse.match(body).hasMatch()) {
        return QStringLiteral("вопрос «верно или неверно», а тренажёру нужны четыре варианта");
    }
    QList<Answer> answers;
    for (qsizetype i = 0; i < body.size(); ++i) {
        const QChar c = body[i];
        if (c == u'\\') {
            if (answers.isEmpty()) {
                return QStringLiteral("перед первым вариантом нет «=» или «~»");
            }
            // The backslash is copied with the character after it, so "\=" does not open another
            // answer. The pair stays escaped for now, or a "\#" would later be taken for the start
            // of feedback.
            answers.back().text += body.mid(i, 2);
            ++i;
        } else if (c == u'=' || c == u'~') {
            answers.push_back({c == u'=', QString()});
        } else if (answers.isEmpty()) {
            if (!c.isSpace()) {
                return QStringLiteral("перед первым вариантом нет «=» или «~»");
            }
        } else {
            answers.back().text += c;
        }
    }
    int rightCount = 0;
    for (const Answer& a : answers) {
        // Matching pairs and shares of the mark use the same "=" and "~", so they are looked for
        // before the count of right answers is relied on: "=%50%a" would otherwise count as fully
        // right.
        if (findUnescaped(a.text, QStringLiteral("->")) >= 0) {
            return QStringLiteral("вопрос на соответствие, а тренажёру нужны четыре варианта");
        }
        if (a.text.trimmed().startsWith(u'%')) {
            return QStringLiteral(
                "у вариантов доли баллов (%50%), а тренажёр знает только "
                "верный и неверные");
        }
        rightCount += a.right ? 1 : 0;
    }
    // Comes before the test for four, so that one "=answer", or four of them, is refused as an
    // answer to be typed and not for its number. The list is not empty here: body has text, and
    // text ahead of the first mark was refused above.
    if (rightCount == answers.size()) {
        return QStringLiteral(
            "ответ вписывают словами (все варианты с «=»), а тренажёру нужны "
            "четыре варианта и один верный");
    }
    if (answers.size() != 4) {
        return QStringLiteral("вариантов %1, а тренажёр показывает ровно четыре")
            .arg(answers.size());
    }
    if (rightCount != 1) {
        return QStringLiteral("верных вариантов %1, а нужен один").arg(rightCount);
    }
    QuestionDraft q;
    if (!after.isEmpty()) {
        // Both sides are trimmed, so "A {…} B" becomes "A ___ B" with single spaces around the
        // gap.
        before += QStringLiteral(" ___ ") + after;  // a gap in the sentence
    }
    q.text = markupOf(unescaped(before), html, false);
    // Tested after the conversion, because HTML such as "<p></p>" is not empty before it but
    // leaves no text.
    if (q.text.isEmpty()) {
        return QStringLiteral("нет текста вопроса");
    }
    for (int k = 0; k < 4; ++k) {
        QString text = answers[k].text;
        // The feedback is cut off while escapes are still in place: "4#Yes" leaves "4", but in
        // "C\#" the sign belongs to the answer.
        const qsizetype feedback = findUnescaped(text, u'#');
        if (feedback >= 0) {
            text.truncate(feedback);
        }
        q.options[k] = markupOf(unescaped(text), html, true);
        if (q.options[k].isEmpty()) {
            return QStringLiteral("вариант %1 пуст").arg(k + 1);
        }
        if (answers[k].right) {
            // right counts from 1 while options counts from 0. Exactly one answer is right by now,
            // so this is set once.
            q.right = k + 1;
        }
    }
    return q;
}

}  // namespace

// Goes through the lines once, gathering a block and closing it at a blank line, at a category
// line and at the end. A refused block does not stop the import: its reason is kept with the line
// it starts on, and the next block is read as usual.
ImportResult parseGift(const QString& text) {
    ImportResult result;
    QString block;
    int blockLine = 0;
    const auto finish = [&] {
        // Reached with nothing gathered when several blank lines follow one another, or a category
        // line follows a blank one.
        if (block.trimmed().isEmpty()) {
            block.clear();
            return;
        }
        auto parsed = parseQuestion(block);
        if (auto* q = std::get_if<QuestionDraft>(&parsed)) {
            result.questions.push_back(std::move(*q));
        } else {
            result.refused.push_back({blockLine, std::get<QString>(parsed)});
        }
        block.clear();
    };
    const QStringList lines =
        QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString trimmed = lines[i].trimmed();
        // A comment does not close the block, so it may stand in the middle of a question. It
        // still counts in i, which keeps the reported numbers those of the file.
        if (trimmed.startsWith(QStringLiteral("//"))) {
            continue;
        }
        if (trimmed.isEmpty() || trimmed.startsWith(QStringLiteral("$CATEGORY:"))) {
            finish();
            continue;
        }
        // An empty block means that this line begins a question; its number is kept, counting from
        // 1. Later lines are joined to it with a line break.
        if (block.isEmpty()) {
            blockLine = int(i + 1);
        } else {
            block += u'\n';
        }
        block += lines[i];
    }
    // The last question may end with the file, with no blank line to close it.
    finish();
    if (result.questions.isEmpty() && result.refused.isEmpty()) {
        result.refused.push_back({0, QStringLiteral("В файле нет ни одного вопроса GIFT.")});
    }
    return result;
}

// Returns the GIFT text and, when left is not null, adds to it a note on each question left out or
// written without its figure. HTML is made first and escaped second, because TeX in it brings
// braces and backslashes that GIFT would take for its own.
QString writeGift(const SetDraft& set, QList<Refusal>* left) {
    // The title stands in a comment, which ends with its line; a line break in it would let the
    // remainder be read as a question.
    QString out = QStringLiteral("// «%1» — набор тренажёра «Тестолёт» в формате GIFT\n")
                      .arg(QString(set.title).replace(u'\n', u' '));
    for (int i = 0; i < set.questions.size(); ++i) {
        const QuestionDraft& q = set.questions[i];
        const QString which = QStringLiteral("Вопрос %1 (%2)").arg(i + 1).arg(q.picture);
        if (q.kind != QuestionKind::Typed) {
            if (left) {
                left->push_back({0, which + QStringLiteral(" не выгружен: он из картинки, а GIFT "
                                                           "хранит только текст.")});
            }
            continue;
        }
        if (q.right < 1 || q.right > 4) {
            if (left) {
                left->push_back(
                    {0, which + QStringLiteral(" не выгружен: не выбран верный ответ.")});
            }
            continue;
        }
        // There is no continue here: the question is still written, and the note tells of the
        // figure alone.
        if (!q.figureFile.isEmpty() && left) {
            left->push_back({0, which + QStringLiteral(" выгружен без рисунка: GIFT хранит только "
                                                       "текст.")});
        }
        // The blank line is what separates this question from the one before it when the file is
        // read back.
        out += u'\n';
        // A picture named "12.png" gives the title "12". The format is stated as [html], so a
        // reader need not infer it from the tags.
        out += QStringLiteral("::") + giftEscaped(QFileInfo(q.picture).completeBaseName()) +
               QStringLiteral("::[html]") + giftEscaped(giftHtml(q.text)) + QStringLiteral(" {\n");
        for (int k = 0; k < 4; ++k) {
            out += (q.right == k + 1 ? u'=' : u'~') + giftEscaped(giftHtml(q.options[k])) + u'\n';
        }
        out += QStringLiteral("}\n");
    }
    return out;
}

}  // namespace testolet::editor
