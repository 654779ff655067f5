// The set editor's speed: re-rendering the preview of a full typed question after a keystroke,
// with and without formulas, against one frame; opening a 100-question set against 300 ms;
// and writing a 100-question set as --build does.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QKeyEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <chrono>

#include "editor/editor_window.h"
#include "editor/live_check.h"
#include "editor/renderer.h"
#include "editor/set_folder.h"
#include "editor/source_file.h"
#include "offscreen_benchmarks.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrameMs = 16;

// Draws a circle-like outline on white and returns it as PNG bytes held in memory, so that no
// picture file is needed beside the benchmark.
QByteArray figurePng() {
    QImage image(260, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.drawEllipse(20, 20, 220, 160);
    // Ends the painting before the image is encoded; the painter would otherwise stay active on it
    // until the function returns.
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The buffer writes straight into bytes and has to be open before save can put anything there.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A question as long as a real examination task, with a figure beside it.
testolet::editor::QuestionDraft fullQuestion(int n) {
    testolet::editor::QuestionDraft q;
    // The number is padded with zeros to three digits, so question 7 is q007.png and names sort in
    // question order up to 999.
    q.picture = QStringLiteral("q%1.png").arg(n, 3, 10, QLatin1Char('0'));
    q.text = QStringLiteral(
        "Тело массой m = 2 кг бросили вертикально вверх со скоростью "
        "v_0 = 20 м/с. Сопротивление воздуха пренебрежимо мало, g = 10 м/с^2. "
        "На какую наибольшую высоту h_{max} поднимется тело и через какое "
        "время Δt оно вернётся в точку бросания? Ответ округлите.");
    q.options = {QStringLiteral("20 м; 4 с"), QStringLiteral("40 м; 2 с"),
                 QStringLiteral("20 м; 2 с"), QStringLiteral("10^2 м; 4 с")};
    q.figureFile = QStringLiteral("исходники/рисунок.png");
    q.figureBytes = figurePng();
    // Cycles through the four options, counted from 1: questions 1, 2, 3 and 4 get 2, 3, 4 and 1.
    q.right = n % 4 + 1;
    return q;
}

// The same with formulas: fractions, a root, vectors, an over-bar and nested indices.
testolet::editor::QuestionDraft formulaQuestion(int n) {
    // Starts from the plain question and replaces only its text and options. The figure, the
    // picture name and the right answer stay equal, so a difference between the two keystroke
    // benchmarks comes from the formulas.
    testolet::editor::QuestionDraft q = fullQuestion(n);
    q.text = QStringLiteral(
        "Тело массой m бросили со скоростью \\\\vec\\{v\\}_0. Его энергия "
        "E = \\\\frac\\{m v_0\\^2\\}\\{2\\} + m g h, средняя скорость "
        "\\\\bar\\{v\\} = \\\\frac\\{\\\\sqrt\\{v_x\\^2 + v_y\\^2\\}\\}\\{2\\}. "
        "Найдите h_{max} и \\\\frac\\{Δ\\\\vec\\{p\\}\\}\\{Δt\\}.");
    q.options = {QStringLiteral("\\\\frac\\{v_0\\^2\\}\\{2g\\}"), QStringLiteral("40 м; 2 с"),
                 QStringLiteral("\\\\sqrt\\{2gh\\}"), QStringLiteral("10^2 м; 4 с")};
    return q;
}

// The shared body of both keystroke benchmarks. It puts the question into a shown window, then
// sends one letter per iteration to the text field and times it until the pending events are
// handled. The text keeps growing by a letter each time, as it does under a real typist.
void keystrokes(benchmark::State& state, const testolet::editor::QuestionDraft& question) {
    testolet::editor::EditorWindow window;
    window.show();
    // Gives the set a first question, so that questions[0] exists when it is overwritten below.
    window.addTypedQuestion();
    testolet::editor::SetDraft set = window.set();
    set.questions[0] = question;
    window.applySet(set, 0);
    QWidget* text = window.findChild<QWidget*>(QStringLiteral("questionText"));
    text->setFocus();
    // Works off the events left by showing and filling the window; otherwise the first timed
    // letter would pay for them.
    QApplication::processEvents();
    int k = 0;
    for (auto _ : state) {
        // Runs through the 32 letters from а to я and starts again at а. It is made before the
        // clock starts.
        const QString letter(QChar(u'а' + k++ % 32));
        const auto start = Clock::now();
        // The letter travels in the event's text, so the key code can stay unknown.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, letter);
        // sendEvent returns only after the field has handled the key, but repaints are queued,
        // hence the processEvents that follows inside the timed part.
        QApplication::sendEvent(text, &press);
        QApplication::processEvents();  // the preview's repaint
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    state.counters["goal_ms"] = kFrameMs;
}

void previewAfterKeystroke(benchmark::State& state) {
    keystrokes(state, fullQuestion(1));
}

void previewAfterKeystrokeWithFormulas(benchmark::State& state) {
    keystrokes(state, formulaQuestion(1));
}

// Calls the renderer with no window and no events, and without a goal. Beside
// previewAfterKeystroke it shows how much of a keystroke goes into drawing the picture.
void renderTypedQuestion(benchmark::State& state) {
    const testolet::editor::QuestionDraft q = fullQuestion(1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            testolet::editor::renderQuestion(q, testolet::editor::LabelStyle::Letters));
    }
}

// What --build does after reading the source: render, encode and write every file.
void buildHundredQuestions(benchmark::State& state) {
    testolet::editor::SetDraft set{
        QStringLiteral("Сто вопросов"), testolet::editor::LabelStyle::Letters, {}};
    for (int n = 1; n <= 100; ++n) {
        set.questions << fullQuestion(n);
    }
    QTemporaryDir dir;
    // The source is written once, ahead of the loop; each iteration reads it back from the disk
    // through openSet.
    testolet::editor::writeFiles(dir.path(), testolet::editor::sourceFiles(set));
    for (auto _ : state) {
        // Removes the files of the round before, outside the timed part, so that each iteration
        // creates them anew and doesn't overwrite old ones. entryList looks at this folder alone
        // and doesn't go into subfolders.
        for (const QString& name : QDir(dir.path()).entryList({"q*.png", "q*.txt", "Коды.txt"})) {
            QFile::remove(dir.filePath(name));
        }
        const auto start = Clock::now();
        // The arguments are worked out from the inside, so the time covers reading the source with
        // openSet, making the files' contents and writing them.
        testolet::editor::writeFiles(
            dir.path(), testolet::editor::trainerFiles(testolet::editor::openSet(dir.path())));
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
}

// Opening a 100-question set in the window until its first question is shown.
void openHundredQuestions(benchmark::State& state) {
    testolet::editor::SetDraft set{
        QStringLiteral("Сто вопросов"), testolet::editor::LabelStyle::Letters, {}};
    for (int n = 1; n <= 100; ++n) {
        // Odd numbers are plain and even ones carry formulas, 50 of each, so the set costs neither
        // the least nor the most to open.
        set.questions << (n % 2 ? fullQuestion(n) : formulaQuestion(n));
    }
    QTemporaryDir dir;
    testolet::editor::saveSet(dir.path(), set);
    for (auto _ : state) {
        // A new window for every iteration, built before the clock starts: only the opening and
        // the events it causes are timed, and nothing is left over from the round before.
        testolet::editor::EditorWindow window;
        const auto start = Clock::now();
        window.openFolder(dir.path());
        QApplication::processEvents();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    state.counters["goal_ms"] = 300;
}

// The problem list's check of a 100-question set, run after each pause in typing.
void liveCheckHundredQuestions(benchmark::State& state) {
    testolet::editor::SetDraft set{
        QStringLiteral("Сто вопросов"), testolet::editor::LabelStyle::Letters, {}};
    for (int n = 1; n <= 100; ++n) {
        set.questions << fullQuestion(n);
    }
    // One checker serves all the iterations on an unchanged set, so whatever it may keep between
    // runs is part of the measured cost.
    testolet::editor::LiveCheck check;
    for (auto _ : state) {
        benchmark::DoNotOptimize(check.run(set));
    }
    // The same limit as for a keystroke, because the check shares the typist's time with the
    // preview.
    state.counters["goal_ms"] = kFrameMs;
}

// Benchmarks that call SetIterationTime need UseManualTime, or the library would report its own
// time for the loop, setup and clean-up included. The two without it time their whole loop body.
BENCHMARK(previewAfterKeystroke)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(previewAfterKeystrokeWithFormulas)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(renderTypedQuestion)->Unit(benchmark::kMillisecond);
BENCHMARK(openHundredQuestions)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(liveCheckHundredQuestions)->Unit(benchmark::kMillisecond);
BENCHMARK(buildHundredQuestions)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

// The BENCHMARK lines above register themselves during static initialization, so they are all
// known by the time main runs.
int main(int argc, char** argv) {
    return testolet::bench::runOffscreenBenchmarks(
        argc, argv, "The set editor",
        "previewAfterKeystroke: one letter typed into a full typed question with a figure, to the\n"
        "repainted preview (goal: one frame at 60 Hz); ...WithFormulas: the same question with\n"
        "fractions, a root, vectors and an over-bar; renderTypedQuestion: its layout and drawing\n"
        "alone; openHundredQuestions: a 100-question set opened in the window (goal: 300 ms);\n"
        "liveCheckHundredQuestions: the problem list's check of 100 questions (goal: one frame);\n"
        "buildHundredQuestions: reading the source and writing 100 pictures, descriptions and\n"
        "«Коды.txt», as testolet-editor --build does.");
}
