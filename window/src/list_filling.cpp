#include "window/list_filling.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <string_view>

namespace testolet {
namespace {

// What goes in at once: a few milliseconds on a slow machine, far under one frame. A longer
// text follows in slices of about half a frame each, in pieces of whole lines.
constexpr qsizetype kLinesAtOnce = 2500;
constexpr qsizetype kLinesPerPiece = 1000;
constexpr qint64 kSliceNanoseconds = 8'000'000;
const auto kSliceEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

// The end of the first count lines of text from position from, or the text's end.
qsizetype afterLines(const QString& text, qsizetype from, qsizetype count) {
    qsizetype end = from;
    for (qsizetype line = 0; line < count; ++line) {
        end = text.indexOf(u'\n', end);
        if (end < 0) {
            return text.size();
        }
        ++end;
    }
    return end;
}

void insertAtEnd(QPlainTextEdit& list, QStringView text) {
    QTextDocument& document = *list.document();
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);  // spares a record of each line inserted
    QTextCursor end(&document);
    end.movePosition(QTextCursor::End);
    end.insertText(text.toString());
    document.setUndoRedoEnabled(undo);
}

// What waits to go into one list, a child of the list.
class ListFiller final : public QObject {
  public:
    explicit ListFiller(QPlainTextEdit& list) : QObject(&list), list_(list) {
        setObjectName(QStringLiteral("listFiller"));
    }

    void append(const QString& text) {
        if (waiting()) {
            waiting_ += text;
            return;
        }
        waiting_ = text;
        next_ = 0;
        insertLines(kLinesAtOnce);
        goOn();
    }

    void drop() {
        waiting_.clear();
        next_ = 0;
    }

    bool waiting() const { return next_ < waiting_.size(); }

  private:
    void insertLines(qsizetype lines) {
        const qsizetype end = afterLines(waiting_, next_, lines);
        insertAtEnd(list_, QStringView(waiting_).sliced(next_, end - next_));
        next_ = end;
    }

    // The next slice after the frame that shows this one: the window asks for its frames with
    // events of low priority, and the slice queues up behind them.
    void goOn() {
        if (!waiting()) {
            drop();
        } else if (!scheduled_) {
            scheduled_ = true;
            QCoreApplication::postEvent(this, new QEvent(kSliceEvent), Qt::LowEventPriority);
        }
    }

    bool event(QEvent* event) override {
        if (event->type() != kSliceEvent) {
            return QObject::event(event);
        }
        scheduled_ = false;
        fillSlice();
        return true;
    }

    void fillSlice() {
        QElapsedTimer slice;
        slice.start();
        while (waiting() && slice.nsecsElapsed() < kSliceNanoseconds) {
            insertLines(kLinesPerPiece);
        }
        goOn();
    }

    QPlainTextEdit& list_;
    QString waiting_;
    qsizetype next_ = 0;
    bool scheduled_ = false;
};

ListFiller* fillerOf(const QPlainTextEdit& list) {
    return list.findChild<ListFiller*>(QStringLiteral("listFiller"), Qt::FindDirectChildrenOnly);
}

// Qt's widgets break lines with LF: CR LF and a lone CR become LF.
void appendLine(std::string& text, std::string_view line) {
    std::size_t from = 0;
    for (std::size_t cr = line.find('\r'); cr != std::string_view::npos;
         cr = line.find('\r', from)) {
        text.append(line.substr(from, cr - from)) += '\n';
        from = cr + 1;
        if (from < line.size() && line[from] == '\n') {
            ++from;
        }
    }
    text.append(line.substr(from)) += '\n';
}

}  // namespace

QString listText(const std::vector<std::string>& lines) {
    std::size_t size = 0;
    for (const std::string& line : lines) {
        size += line.size() + 1;
    }
    std::string utf8;
    utf8.reserve(size);
    for (const std::string& line : lines) {
        appendLine(utf8, line);
    }
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

void appendLines(QPlainTextEdit& list, const QString& text) {
    if (text.isEmpty()) {
        return;
    }
    ListFiller* filler = fillerOf(list);
    if (filler == nullptr) {
        filler = new ListFiller(list);
    }
    filler->append(text);
}

void dropWaitingLines(QPlainTextEdit& list) {
    if (ListFiller* filler = fillerOf(list)) {
        filler->drop();
    }
}

bool linesWaiting(const QPlainTextEdit& list) {
    const ListFiller* filler = fillerOf(list);
    return filler != nullptr && filler->waiting();
}

}  // namespace testolet
