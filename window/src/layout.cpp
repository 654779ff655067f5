/*
 * Holds the main window's fixed design as one constant table, a row for each of its 33 controls,
 * and the short helpers that fill its font and colour cells. A row that names a container is
 * placed from that container's corner, so answer1 at 240 inside answerFrame at 600 stands 840
 * twips, 56 pixels, from the window's left edge. Tab positions run through the whole window
 * without repeats, while stacking positions start again at 1 in each container. The length 33 also
 * stands in layout.h; a row removed without lowering both leaves an empty last entry.
 */
#include "layout.h"

#include "window/control_names.h"

namespace testolet::layout {
namespace {

// Regular weight. The braces fill Font by position, so face, points and bold must keep the order
// in which the struct declares them: sans(12) is MsSansSerif, 12 points, not bold. The size is a
// double because the design has quarter and half points, such as 9.75 and 13.5; an int parameter
// would cut 9.75 to 9.
constexpr Font sans(double points) {
    return {Face::MsSansSerif, points, false};
}
// Differs from sans in the last field alone, so a row changes weight by naming the other helper
// and keeping its size. A font cell speaks for its own row only: answerFrame has sans(12) while
// each of the four answer buttons inside it states sansBold(18), and a change to the frame's cell
// leaves theirs as they are.
constexpr Font sansBold(double points) {
    return {Face::MsSansSerif, points, true};
}
// Used by the title's row alone, at 24 points, the largest size in the table. A point is 20 twips,
// so the letters take 480 of the label's 495 twips and leave one pixel of 15; a larger size needs
// a higher row as well.
constexpr Font msSerifBold(double points) {
    return {Face::MsSerif, points, true};
}
// Used by nameHint alone, at 14.25 points: 285 twips in a row 375 high, which leaves 90 twips, or
// 6 pixels, to spare.
constexpr Font times(double points) {
    return {Face::TimesNewRoman, points, false};
}
// Face::None with 0 points, both from Font's default member values. The two picture boxes,
// questionPicture and resultsPanel, carry it, while the two buttons on the results panel carry
// kDefaultFont, a real font of 8.25 points. Code that reads a row has to look at the face before
// it uses the size, since 0 is no size a font can be drawn at.
constexpr Font noFont{};

// Its rgb field is 0, yet it does not mean black: the use field decides and has to be read before
// the number. Black would be rgb(0x000000), the same number under Use::Rgb. The rows of
// Kind::Button have it for both text and background; the option buttons and the answer buttons
// have it for the text only.
constexpr Colour sys = standard;  // the toolkit's usual colour
// Stands only in background cells, those of nameHint, statisticsLabel and the four captions beside
// the counts; titleLabel is the one label with a fill of its own. These six let what lies behind
// them show, so they follow a change of kBackground. The count boxes, the title, the two frames
// and the option buttons spell out the same 0xFFC080 in their rows and have to be changed one by
// one to keep matching it.
constexpr Colour clear = transparent;

}  // namespace

// One row a control, in the design's order from the top of the window to the bottom. Columns:
// name, kind, container (the names from window/control_names.h), left, top, width, height
// (twips), tab position, stacking position, caption, font, text colour, background, alignment,
// border, first state, accessible name.
// clang-format off
const std::array<Control, 33> kControls{{
    {controls::informationButton,   Kind::Button,       "",                          600,  120, 1335,  495, 30,  2, "Информация",                     sansBold(8.25),  sys,           sys,           Align::Centre, Border::Standard, Normal,   "Информация о программе"},
    {controls::titleLabel,          Kind::Label,        "",                         2400,  120, 6375,  495,  2, 24, "",                               msSerifBold(24), rgb(0xFF0000), rgb(0xFFC080), Align::Centre, Border::None,     Normal,   "Название теста"},
    {controls::instructionsButton,  Kind::Button,       "",                         9000,  120, 1335,  495, 18,  6, "Инструкция",                     sansBold(8.25),  sys,           sys,           Align::Centre, Border::Standard, Normal,   "Инструкция по работе с тестом"},
    {controls::registerButton,      Kind::Button,       "",                          600,  840, 1335,  495,  4, 16, "Регистрация",                    sansBold(8.25),  sys,           sys,           Align::Centre, Border::Standard, Normal,   "Зарегистрироваться и выбрать число вопросов"},
    {controls::nameField,           Kind::TextBox,      "",                         2160,  840, 6615,  495,  1, 17, "",                               sansBold(13.5),  rgb(0xC00000), rgb(0xFFE0C0), Align::Centre, Border::Single,   Normal,   "Фамилия, имя и класс ученика"},
    {controls::newTestButton,       Kind::Button,       "",                         9000,  840, 1335,  495,  0,  7, "Новый тест",                     sansBold(8.25),  sys,           sys,           Align::Centre, Border::Standard, Disabled, "Начать новый тест"},
    {controls::nameHint,            Kind::Label,        "",                         3480, 1440, 4335,  375,  3, 23, "Фамилия Имя класс",              times(14.25),    rgb(0xC04000), clear,         Align::Centre, Border::None,     Normal,   "Подсказка к полю имени"},
    {controls::questionPicture,     Kind::PictureBox,   "",                          600, 1800, 9735, 3855,  8, 14, "",                               noFont,          sys,           rgb(0xFFFF80), Align::None,   Border::Single,   Normal,   "Рисунок вопроса"},
    {controls::resultsPanel,        Kind::PictureBox,   "",                          720, 1920, 9495, 3615, 19,  5, "",                               noFont,          sys,           rgb(0x8080FF), Align::None,   Border::Single,   Hidden,   "Панель результатов"},
    {controls::resultsText,         Kind::TextArea,     controls::resultsPanel,      120,  120, 9135, 2775, 21,  2, "",                               sans(12),        rgb(0x404000), rgb(0xC0FFC0), Align::Left,   Border::Single,   Normal,   "Список результатов"},
    {controls::closeResultsButton,  Kind::Button,       controls::resultsPanel,     3480, 3000, 1095,  375, 20,  3, "Закрыть",                        kDefaultFont,    sys,           sys,           Align::Centre, Border::Standard, Normal,   "Закрыть панель результатов"},
    {controls::clearJournalButton,  Kind::Button,       controls::resultsPanel,     4800, 3000, 1095,  375, 32,  1, "Очистить",                       kDefaultFont,    sys,           sys,           Align::Centre, Border::Standard, Normal,   "Очистить журнал результатов"},
    {controls::resultLine,          Kind::TextBox,      "",                         2160, 3120, 6615,  495, 31,  1, "",                               sansBold(13.5),  rgb(0x0000C0), rgb(0xFFFF80), Align::Centre, Border::None,     Hidden,   "Итог теста"},
    {controls::answerFrame,         Kind::Frame,        "",                          600, 5880, 4215, 1095,  9, 13, "Выбери ответ",                   sans(12),        rgb(0x800080), rgb(0xFFC080), Align::None,   Border::Frame,    Disabled, "Кнопки ответов"},
    {controls::answer1,             Kind::AnswerButton, controls::answerFrame,       240,  360,  855,  495, 22,  4, "А",                              sansBold(18),    sys,           answerNeutral, Align::Centre, Border::Single,   Normal,   "Ответ 1"},
    {controls::answer2,             Kind::AnswerButton, controls::answerFrame,      1200,  360,  855,  495, 23,  3, "Б",                              sansBold(18),    sys,           answerNeutral, Align::Centre, Border::Single,   Normal,   "Ответ 2"},
    {controls::answer3,             Kind::AnswerButton, controls::answerFrame,      2160,  360,  855,  495, 24,  2, "В",                              sansBold(18),    sys,           answerNeutral, Align::Centre, Border::Single,   Normal,   "Ответ 3"},
    {controls::answer4,             Kind::AnswerButton, controls::answerFrame,      3120,  360,  855,  495, 25,  1, "Г",                              sansBold(18),    sys,           answerNeutral, Align::Centre, Border::Single,   Normal,   "Ответ 4"},
    {controls::answerTypesFrame,    Kind::Frame,        "",                          600, 7080, 4215,  735, 26,  4, "Типы ответов",                   sans(9.75),      sys,           rgb(0xFFC080), Align::None,   Border::Frame,    Normal,   "Обозначения кнопок ответов"},
    {controls::letterOption,        Kind::OptionButton, controls::answerTypesFrame,  240,  240, 1455,  375, 27,  2, "А Б В Г",                        sans(12),        sys,           rgb(0xFFC080), Align::Left,   Border::None,     Selected, "Ответы буквами"},
    {controls::digitOption,         Kind::OptionButton, controls::answerTypesFrame, 2640,  240, 1455,  375, 28,  1, "1 2 3 4",                        sans(12),        sys,           rgb(0xFFC080), Align::Left,   Border::None,     Normal,   "Ответы цифрами"},
    {controls::nextButton,          Kind::Button,       "",                         5400, 6000, 1455,  495,  5,  8, "Вопрос",                         sansBold(9.75),  sys,           sys,           Align::Centre, Border::Standard, Disabled, "Следующий вопрос или оценка"},
    {controls::revealButton,        Kind::Button,       "",                         5400, 6600, 1455,  495,  6,  3, "Верный ответ",                   sansBold(8.25),  sys,           sys,           Align::Centre, Border::Standard, Disabled, "Показать верный ответ"},
    {controls::resultsButton,       Kind::Button,       "",                         5400, 7320, 1455,  495,  7, 15, "Результаты",                     sansBold(8.25),  sys,           sys,           Align::Centre, Border::Standard, Normal,   "Открыть панель результатов"},
    {controls::statisticsLabel,     Kind::Label,        "",                         7920, 5880, 2175,  375, 29, 18, "Статистика",                     sansBold(12),    rgb(0x800080), clear,         Align::Centre, Border::None,     Normal,   "Заголовок статистики"},
    {controls::totalLabel,          Kind::Label,        "",                         7680, 6360, 2175,  375, 17, 19, "Всего вопросов......",           sans(12),        rgb(0xFF00FF), clear,         Align::Left,   Border::None,     Normal,   "Подпись числа вопросов"},
    {controls::totalCount,          Kind::TextBox,      "",                         9840, 6360,  495,  375, 16,  9, "",                               sansBold(12),    rgb(0xC000C0), rgb(0xFFC080), Align::Right,  Border::None,     ReadOnly, "Число вопросов"},
    {controls::givenLabel,          Kind::Label,        "",                         7680, 6720, 2175,  375, 10, 22, "Дано ответов.........",          sans(12),        rgb(0x0000FF), clear,         Align::Left,   Border::None,     Normal,   "Подпись числа данных ответов"},
    {controls::givenCount,          Kind::TextBox,      "",                         9840, 6720,  495,  375, 11, 12, "0",                              sansBold(12),    rgb(0x0000FF), rgb(0xFFC080), Align::Right,  Border::None,     ReadOnly, "Дано ответов"},
    {controls::rightLabel,          Kind::Label,        "",                         7680, 7080, 2175,  375, 14, 21, "Верно.........................", sans(12),        rgb(0x00FF00), clear,         Align::Left,   Border::None,     Normal,   "Подпись числа верных ответов"},
    {controls::rightCount,          Kind::TextBox,      "",                         9840, 7080,  495,  375, 12, 11, "0",                              sansBold(12),    rgb(0x00FF00), rgb(0xFFC080), Align::Right,  Border::None,     ReadOnly, "Верных ответов"},
    {controls::wrongLabel,          Kind::Label,        "",                         7680, 7440, 2175,  375, 15, 20, "Неверно....................",    sans(12),        rgb(0xFF0000), clear,         Align::Left,   Border::None,     Normal,   "Подпись числа неверных ответов"},
    {controls::wrongCount,          Kind::TextBox,      "",                         9840, 7440,  495,  375, 13, 10, "0",                              sansBold(12),    rgb(0xFF0000), rgb(0xFFC080), Align::Right,  Border::None,     ReadOnly, "Неверных ответов"},
}};
// clang-format on

}  // namespace testolet::layout
