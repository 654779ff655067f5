#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// The fixed design of the main window: every control with its place, look and first state.
namespace testolet::layout {

// TextArea is a multi-line text box.
enum class Kind { Button, Label, TextBox, TextArea, PictureBox, Frame, OptionButton, AnswerButton };

// The design's faces; fonts.h says what stands in for a face that is missing.
enum class Face { None, MsSansSerif, MsSerif, TimesNewRoman };
struct Font {
    Face face = Face::None;
    double points = 0;
    bool bold = false;
};

struct Colour {
    enum class Use : std::uint8_t { Standard, Transparent, Rgb };
    Use use = Use::Standard;
    std::uint32_t rgb = 0;
};
inline constexpr Colour standard{};
inline constexpr Colour transparent{Colour::Use::Transparent, 0};
constexpr Colour rgb(std::uint32_t value) {
    return {Colour::Use::Rgb, value};
}

enum class Align { None, Left, Centre, Right };
enum class Border { None, Single, Standard, Frame };

// First states; "Normal" is enabled, visible and, for a text box, editable.
enum State : unsigned { Normal = 0, Disabled = 1, Hidden = 2, ReadOnly = 4, Selected = 8 };

struct Control {
    std::string_view name;  // design name, also the Qt object name: one of window/control_names.h
    Kind kind;
    std::string_view container;    // empty: the window's client area
    int left, top, width, height;  // twips, from the top-left corner of the container
    int tab;                       // tab position, 0 to 32
    int stack;                     // 1 lies on top of all siblings in the same container
    std::string_view caption;
    Font font;
    Colour text;
    Colour background;
    Align align;
    Border border;
    unsigned state;
    std::string_view accessibleName;
};

inline constexpr int kTwipsPerPixel = 15;
constexpr int pixels(int twips) {
    return twips / kTwipsPerPixel;
}

inline constexpr std::string_view kCaption = "Тестолёт";
inline constexpr int kClientWidth = 10860;  // twips
inline constexpr int kClientHeight = 8070;
inline constexpr Colour kBackground = rgb(0xFFC080);
// What a control without a font of its own shows.
inline constexpr Font kDefaultFont{Face::MsSansSerif, 8.25, false};

// The backgrounds of the answer buttons.
inline constexpr Colour answerNeutral = rgb(0xFFE0C0);
inline constexpr Colour answerHover = rgb(0xFFFFC0);
inline constexpr Colour answerRight = rgb(0x80FF80);
inline constexpr Colour answerWrong = rgb(0xFF8080);

inline constexpr int kAnswerCount = 4;
inline constexpr std::array<std::string_view, kAnswerCount> kLetterCaptions{"А", "Б", "В", "Г"};
inline constexpr std::array<std::string_view, kAnswerCount> kDigitCaptions{"1", "2", "3", "4"};
inline constexpr std::string_view kQuestionCaption = "Вопрос";
inline constexpr std::string_view kGradeCaption = "Оценка";

extern const std::array<Control, 33> kControls;

}  // namespace testolet::layout
