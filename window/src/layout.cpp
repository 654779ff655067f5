#include "layout.h"

namespace testolet::layout {
namespace {

constexpr Font sans(double points) {
    return {Face::MsSansSerif, points, false};
}
constexpr Font sansBold(double points) {
    return {Face::MsSansSerif, points, true};
}
constexpr Font msSerifBold(double points) {
    return {Face::MsSerif, points, true};
}
constexpr Font times(double points) {
    return {Face::TimesNewRoman, points, false};
}
constexpr Font noFont{};

constexpr Colour sys = standard;  // the toolkit's usual colour
constexpr Colour clear = transparent;

}  // namespace

// One row a control, in the design's order from the top of the window to the bottom. Columns:
// name, kind, container, left, top, width, height (twips), tab position, stacking position,
// caption, font, text colour, background, alignment, border, first state, accessible name.
// clang-format off
const std::array<Control, 33> kControls{{
    {"Command7",  Kind::Button,       "",          600,  120, 1335,  495, 30,  2, "Информация",                     sansBold(8.25),  sys,           sys,           Align::Centre, Border::Standard, Normal,   "Информация о программе"},
    {"Label1",    Kind::Label,        "",         2400,  120, 6375,  495,  2, 24, "",                               msSerifBold(24), rgb(0xFF0000), rgb(0xFFC080), Align::Centre, Border::None,     Normal,   "Название теста"},
    {"Command3",  Kind::Button,       "",         9000,  120, 1335,  495, 18,  6, "Инструкция",                     sansBold(8.25),  sys,           sys,           Align::Centre, Border::Standard, Normal,   "Инструкция по работе с тестом"},
    {"Command1",  Kind::Button,       "",          600,  840, 1335,  495,  4, 16, "Регистрация",                    sansBold(8.25),  sys,           sys,           Align::Centre, Border::Standard, Normal,   "Зарегистрироваться и выбрать число вопросов"},
    {"R_0",       Kind::TextBox,      "",         2160,  840, 6615,  495,  1, 17, "",                               sansBold(13.5),  rgb(0xC00000), rgb(0xFFE0C0), Align::Centre, Border::Single,   Normal,   "Фамилия, имя и класс ученика"},
    {"Command5",  Kind::Button,       "",         9000,  840, 1335,  495,  0,  7, "Новый тест",                     sansBold(8.25),  sys,           sys,           Align::Centre, Border::Standard, Disabled, "Начать новый тест"},
    {"Label2",    Kind::Label,        "",         3480, 1440, 4335,  375,  3, 23, "Фамилия Имя класс",              times(14.25),    rgb(0xC04000), clear,         Align::Centre, Border::None,     Normal,   "Подсказка к полю имени"},
    {"Picture1",  Kind::PictureBox,   "",          600, 1800, 9735, 3855,  8, 14, "",                               noFont,          sys,           rgb(0xFFFF80), Align::None,   Border::Single,   Normal,   "Рисунок вопроса"},
    {"Picture3",  Kind::PictureBox,   "",          720, 1920, 9495, 3615, 19,  5, "",                               noFont,          sys,           rgb(0x8080FF), Align::None,   Border::Single,   Hidden,   "Панель результатов"},
    {"Text6",     Kind::TextArea,     "Picture3",  120,  120, 9135, 2775, 21,  2, "",                               sans(12),        rgb(0x404000), rgb(0xC0FFC0), Align::Left,   Border::Single,   Normal,   "Список результатов"},
    {"Command9",  Kind::Button,       "Picture3", 3480, 3000, 1095,  375, 20,  3, "Закрыть",                        kDefaultFont,    sys,           sys,           Align::Centre, Border::Standard, Normal,   "Закрыть панель результатов"},
    {"Command10", Kind::Button,       "Picture3", 4800, 3000, 1095,  375, 32,  1, "Очистить",                       kDefaultFont,    sys,           sys,           Align::Centre, Border::Standard, Normal,   "Очистить журнал результатов"},
    {"R_1",       Kind::TextBox,      "",         2160, 3120, 6615,  495, 31,  1, "",                               sansBold(13.5),  rgb(0x0000C0), rgb(0xFFFF80), Align::Centre, Border::None,     Hidden,   "Итог теста"},
    {"Frame1",    Kind::Frame,        "",          600, 5880, 4215, 1095,  9, 13, "Выбери ответ",                   sans(12),        rgb(0x800080), rgb(0xFFC080), Align::None,   Border::Frame,    Disabled, "Кнопки ответов"},
    {"Label9_1",  Kind::AnswerButton, "Frame1",    240,  360,  855,  495, 22,  4, "А",                              sansBold(18),    sys,           answerNeutral, Align::Centre, Border::Single,   Normal,   "Ответ 1"},
    {"Label9_2",  Kind::AnswerButton, "Frame1",   1200,  360,  855,  495, 23,  3, "Б",                              sansBold(18),    sys,           answerNeutral, Align::Centre, Border::Single,   Normal,   "Ответ 2"},
    {"Label9_3",  Kind::AnswerButton, "Frame1",   2160,  360,  855,  495, 24,  2, "В",                              sansBold(18),    sys,           answerNeutral, Align::Centre, Border::Single,   Normal,   "Ответ 3"},
    {"Label9_4",  Kind::AnswerButton, "Frame1",   3120,  360,  855,  495, 25,  1, "Г",                              sansBold(18),    sys,           answerNeutral, Align::Centre, Border::Single,   Normal,   "Ответ 4"},
    {"Frame2",    Kind::Frame,        "",          600, 7080, 4215,  735, 26,  4, "Типы ответов",                   sans(9.75),      sys,           rgb(0xFFC080), Align::None,   Border::Frame,    Normal,   "Обозначения кнопок ответов"},
    {"Option1",   Kind::OptionButton, "Frame2",    240,  240, 1455,  375, 27,  2, "А Б В Г",                        sans(12),        sys,           rgb(0xFFC080), Align::Left,   Border::None,     Selected, "Ответы буквами"},
    {"Option2",   Kind::OptionButton, "Frame2",   2640,  240, 1455,  375, 28,  1, "1 2 3 4",                        sans(12),        sys,           rgb(0xFFC080), Align::Left,   Border::None,     Normal,   "Ответы цифрами"},
    {"Command4",  Kind::Button,       "",         5400, 6000, 1455,  495,  5,  8, "Вопрос",                         sansBold(9.75),  sys,           sys,           Align::Centre, Border::Standard, Disabled, "Следующий вопрос или оценка"},
    {"Command6",  Kind::Button,       "",         5400, 6600, 1455,  495,  6,  3, "Верный ответ",                   sansBold(8.25),  sys,           sys,           Align::Centre, Border::Standard, Disabled, "Показать верный ответ"},
    {"Command2",  Kind::Button,       "",         5400, 7320, 1455,  495,  7, 15, "Результаты",                     sansBold(8.25),  sys,           sys,           Align::Centre, Border::Standard, Normal,   "Открыть панель результатов"},
    {"Label3",    Kind::Label,        "",         7920, 5880, 2175,  375, 29, 18, "Статистика",                     sansBold(12),    rgb(0x800080), clear,         Align::Centre, Border::None,     Normal,   "Заголовок статистики"},
    {"Label8",    Kind::Label,        "",         7680, 6360, 2175,  375, 17, 19, "Всего вопросов......",           sans(12),        rgb(0xFF00FF), clear,         Align::Left,   Border::None,     Normal,   "Подпись числа вопросов"},
    {"Text4",     Kind::TextBox,      "",         9840, 6360,  495,  375, 16,  9, "",                               sansBold(12),    rgb(0xC000C0), rgb(0xFFC080), Align::Right,  Border::None,     ReadOnly, "Число вопросов"},
    {"Label5",    Kind::Label,        "",         7680, 6720, 2175,  375, 10, 22, "Дано ответов.........",          sans(12),        rgb(0x0000FF), clear,         Align::Left,   Border::None,     Normal,   "Подпись числа данных ответов"},
    {"Text1",     Kind::TextBox,      "",         9840, 6720,  495,  375, 11, 12, "0",                              sansBold(12),    rgb(0x0000FF), rgb(0xFFC080), Align::Right,  Border::None,     ReadOnly, "Дано ответов"},
    {"Label6",    Kind::Label,        "",         7680, 7080, 2175,  375, 14, 21, "Верно.........................", sans(12),        rgb(0x00FF00), clear,         Align::Left,   Border::None,     Normal,   "Подпись числа верных ответов"},
    {"Text2",     Kind::TextBox,      "",         9840, 7080,  495,  375, 12, 11, "0",                              sansBold(12),    rgb(0x00FF00), rgb(0xFFC080), Align::Right,  Border::None,     ReadOnly, "Верных ответов"},
    {"Label7",    Kind::Label,        "",         7680, 7440, 2175,  375, 15, 20, "Неверно....................",    sans(12),        rgb(0xFF0000), clear,         Align::Left,   Border::None,     Normal,   "Подпись числа неверных ответов"},
    {"Text3",     Kind::TextBox,      "",         9840, 7440,  495,  375, 13, 10, "0",                              sansBold(12),    rgb(0xFF0000), rgb(0xFFC080), Align::Right,  Border::None,     ReadOnly, "Неверных ответов"},
}};
// clang-format on

}  // namespace testolet::layout
