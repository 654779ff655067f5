// Arbitrary text as the editor's markup of a typed question (UTF-8, or UTF-16 code units after
// a first byte 0xFF, which reaches the lone surrogates a JSON escape can give). Runs come out
// whole: none empty, no two neighbours of one script, no character split from its pair. The
// markup of runs reads back as the same runs; the plain text for a screen reader grows only
// linearly with the markup and is the text itself without indices or commands; the HTML for
// the picture shows every character but blanks (which HTML folds) literally in its own script;
// runs put into the editor's document read back the same, line ends as the document keeps them.
#include <QGuiApplication>
#include <QString>
#include <QTextCursor>
#include <QTextDocument>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "editor/markup.h"
#include "fuzz_support.h"

using quiz::fuzz::require;
using testolet::editor::Run;
using testolet::editor::Script;

namespace {

std::string excerpt(const QString& text) {
    return text.left(200).toStdString();
}

QString textOf(const QList<Run>& runs) {
    QString text;
    for (const Run& run : runs) {
        text += run.text;
    }
    return text;
}

bool splitsPair(const QString& text) {
    return !text.isEmpty() && (text.front().isLowSurrogate() || text.back().isHighSurrogate());
}

bool isWholeText(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
        } else if (text[i].isSurrogate()) {
            return false;
        }
    }
    return true;
}

void checkRuns(const QString& markup, const QList<Run>& runs) {
    for (qsizetype i = 0; i < runs.size(); ++i) {
        require(!runs[i].text.isEmpty(), "no run is empty", excerpt(markup));
        require(i == 0 || runs[i - 1].script != runs[i].script,
                "neighbouring runs differ in script", excerpt(markup));
        if (isWholeText(markup)) {
            require(!splitsPair(runs[i].text), "a run holds whole characters", excerpt(markup));
        }
    }
    require(textOf(runs).size() <= markup.size(), "runs hold no more than the markup",
            excerpt(markup));
}

void checkMarkup(const QList<Run>& runs) {
    const QString markup = testolet::editor::toMarkup(runs);
    require(testolet::editor::parseMarkup(markup) == runs,
            "the markup of runs reads back as the runs", excerpt(markup));
    const QString plain = testolet::editor::toPlainText(runs);
    // Read aloud, an index or a formula takes a few words for a character: linear, no more.
    require(plain.size() <= 16 * (markup.size() + 1), "the plain text grows with the markup only",
            excerpt(markup));
    bool raised = false;
    for (const Run& run : runs) {
        raised = raised || run.script != Script::Normal;
    }
    if (!raised && !textOf(runs).contains(u'\\')) {
        require(plain == textOf(runs), "text without indices or commands is its own plain text",
                excerpt(markup));
    }
}

// Each character that is not a blank, with its script: what a reader sees of a text. Qt's
// documents take the noncharacters U+FDD0 and U+FDD1 for frame marks, line ends to a reader.
QList<Run> visible(const QList<Run>& runs) {
    QList<Run> seen;
    for (const Run& run : runs) {
        for (const QChar c : run.text) {
            if (!c.isSpace() && c != QChar(0xFDD0) && c != QChar(0xFDD1)) {
                seen.push_back({QString(c), run.script});
            }
        }
    }
    return seen;
}

// The runs as a document holds them: it starts a new paragraph at a line end, "\r", U+2029
// and its frame marks, which reads back as a line end of normal script; a line separator
// (U+2028) stays in its line and reads back as a line end of its run's script.
QList<Run> withDocumentLineEnds(const QList<Run>& runs) {
    QList<Run> out;
    for (const Run& run : runs) {
        for (const QChar c : run.text) {
            const bool paragraph = c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator ||
                                   c == QChar(0xFDD0) || c == QChar(0xFDD1);
            const bool lineEnd = paragraph || c == QChar::LineSeparator;
            const Script script = paragraph ? Script::Normal : run.script;
            const QChar shown = lineEnd ? QChar(u'\n') : c;
            if (!out.isEmpty() && out.back().script == script) {
                out.back().text += shown;
            } else {
                out.push_back({QString(shown), script});
            }
        }
    }
    return out;
}

void checkDocuments(const QList<Run>& runs) {
    QTextDocument shown;
    shown.setHtml(testolet::editor::toHtml(runs));
    require(visible(testolet::editor::runsOf(shown)) == visible(runs),
            "the HTML shows every character literally in its script", excerpt(textOf(runs)));

    QTextDocument typed;
    QTextCursor cursor(&typed);
    testolet::editor::insertRuns(cursor, runs);
    require(testolet::editor::runsOf(typed) == withDocumentLineEnds(runs),
            "runs put into a document read back the same", excerpt(textOf(runs)));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QString markup;
    if (size > 0 && data[0] == 0xFF) {
        std::u16string units((size - 1) / 2, u'\0');
        std::memcpy(units.data(), data + 1, units.size() * sizeof(char16_t));
        markup = QString(reinterpret_cast<const QChar*>(units.data()), qsizetype(units.size()));
    } else {
        markup = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    }
    const QList<Run> runs = testolet::editor::parseMarkup(markup);
    checkRuns(markup, runs);
    checkMarkup(runs);
    if (markup.size() <= 4096) {
        checkDocuments(runs);
    }
    return 0;
}
