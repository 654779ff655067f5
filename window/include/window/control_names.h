#pragma once

#include <array>

// The object names of the trainer window's 33 controls: the names of its design, which the
// layout table gives the controls and by which the window, its tests and the benchmarks find
// them. In the layout table's order, from the top of the window to the bottom.
namespace testolet::controls {

inline constexpr char informationButton[] = "Command7";   // «Информация»
inline constexpr char titleLabel[] = "Label1";            // the set's name
inline constexpr char instructionsButton[] = "Command3";  // «Инструкция»
inline constexpr char registerButton[] = "Command1";      // «Регистрация»
inline constexpr char nameField[] = "R_0";                // the pupil's name and class
inline constexpr char newTestButton[] = "Command5";       // «Новый тест»
inline constexpr char nameHint[] = "Label2";              // «Фамилия Имя класс»
inline constexpr char questionPicture[] = "Picture1";
inline constexpr char resultsPanel[] = "Picture3";
inline constexpr char resultsText[] = "Text6";            // in the results panel
inline constexpr char closeResultsButton[] = "Command9";  // «Закрыть», in the results panel
inline constexpr char clearJournalButton[] = "Command10";  // «Очистить», in the results panel
inline constexpr char resultLine[] = "R_1";                // the test's outcome
inline constexpr char answerFrame[] = "Frame1";            // «Выбери ответ»
inline constexpr char answer1[] = "Label9_1";              // the answer buttons, in answerFrame
inline constexpr char answer2[] = "Label9_2";
inline constexpr char answer3[] = "Label9_3";
inline constexpr char answer4[] = "Label9_4";
inline constexpr char answerTypesFrame[] = "Frame2";  // «Типы ответов»
inline constexpr char letterOption[] = "Option1";     // «А Б В Г», in answerTypesFrame
inline constexpr char digitOption[] = "Option2";      // «1 2 3 4», in answerTypesFrame
inline constexpr char nextButton[] = "Command4";  // «Вопрос», after the last answer «Оценка»
inline constexpr char revealButton[] = "Command6";   // «Верный ответ»
inline constexpr char resultsButton[] = "Command2";  // «Результаты»
inline constexpr char statisticsLabel[] = "Label3";  // «Статистика»
inline constexpr char totalLabel[] = "Label8";       // «Всего вопросов»
inline constexpr char totalCount[] = "Text4";
inline constexpr char givenLabel[] = "Label5";  // «Дано ответов»
inline constexpr char givenCount[] = "Text1";
inline constexpr char rightLabel[] = "Label6";  // «Верно»
inline constexpr char rightCount[] = "Text2";
inline constexpr char wrongLabel[] = "Label7";  // «Неверно»
inline constexpr char wrongCount[] = "Text3";

// The answer buttons in order: element k - 1 is answer k.
inline constexpr std::array<const char*, 4> answerButtons{answer1, answer2, answer3, answer4};

}  // namespace testolet::controls
