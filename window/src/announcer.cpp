/*
 * Turns quiz outcomes into Russian sentences for assistive technology by two routes. Lasting facts
 * go into the accessible descriptions of the answer buttons and the picture, where they stay until
 * replaced or cleared. Passing news goes to one shared Announcement, which speaks it once the
 * current handler has finished.
 */
#include "announcer.h"

#include <QString>

#include "announcement.h"
#include "qt_bridge/qt_text.h"
#include "quiz/questions/picture_description.h"
#include "window/answer_button.h"

namespace testolet {
namespace {

QString qt(const std::string& text) {
    return qtText(text);
}

// With 3 given of 10 planned, 2 right and 1 wrong, the text is "Дано ответов: 3 из 10. Верно: 2,
// неверно: 1."
QString counters(const quiz::AnswerResult& result, std::int16_t planned) {
    return QStringLiteral("Дано ответов: %1 из %2. Верно: %3, неверно: %4.")
        .arg(result.given)
        .arg(planned)
        .arg(result.right)
        .arg(result.wrong);
}

QString describedPicture(const quiz::PictureDescription& description) {
    using Status = quiz::PictureDescription::Status;
    switch (description.status) {
        case Status::Read:
            return qt(description.text);
        case Status::Unreadable:
            // The text stands as a sentence of its own, so its first letter is raised; front()
            // needs a text that is not empty.
            return qt(description.text).replace(0, 1, qt(description.text).front().toUpper());
        case Status::Missing:
        case Status::Empty:
            break;
    }
    // An empty string also wipes the previous question's description off the picture.
    return {};
}

}  // namespace

Announcer::Announcer(QWidget& window, const std::array<AnswerButton*, 4>& buttons, QWidget& picture)
    : QObject(&window),
      buttons_(buttons),
      picture_(picture),
      announcement_(new Announcement(&window)) {}

void Announcer::questionShown(const std::filesystem::path& picture) {
    // The answer buttons keep their descriptions here; answersCleared() resets those.
    picture_.setAccessibleDescription(describedPicture(quiz::readPictureDescription(picture)));
}

void Announcer::answersCleared() {
    for (AnswerButton* answer : buttons_) {
        if (!answer->accessibleDescription().isEmpty()) {  // each change is an event on the bus
            answer->setAccessibleDescription({});
        }
    }
}

void Announcer::answered(int k, const quiz::AnswerResult& result, std::int16_t planned) {
    button(k).setAccessibleDescription(result.isRight ? QStringLiteral("верно")
                                                      : QStringLiteral("неверно"));
    QString message = (result.isRight ? QStringLiteral("Верно. ") : QStringLiteral("Неверно. ")) +
                      counters(result, planned);
    if (result.isLast) {
        message += QStringLiteral(" Это был последний вопрос: дальше «Оценка».");
    }
    announcement_->say(message);
}

void Announcer::rightAnswerShown(int k) {
    button(k).setAccessibleDescription(QStringLiteral("верный ответ"));
    announcement_->say(QStringLiteral("Верный ответ: %1.").arg(button(k).text()));
}

void Announcer::graded(const quiz::TestResult& result, std::int16_t right, std::int16_t planned) {
    picture_.setAccessibleDescription({});
    announcement_->say(
        QStringLiteral("%1. Верно %2 из %3.").arg(qt(result.resultText)).arg(right).arg(planned));
}

AnswerButton& Announcer::button(int k) const {
    // k = 1 gives element 0; k = 0 wraps to a huge index, so at() throws std::out_of_range.
    return *buttons_.at(static_cast<std::size_t>(k - 1));
}

}  // namespace testolet
