// Start-up and peak memory of the trainer against the bare window, in whole-process runs that
// take turns, so that the noise of a busy machine falls on all programs alike.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "figure_table.h"
#include "process_run.h"
#include "statistics.h"

namespace {

constexpr double kStartupGoal = 1.25;
constexpr double kMemoryGoal = 1.25;
// Against the floor of any window that draws text: the bare window with one line of it.
constexpr double kStartupOverTextGoal = 1.15;
constexpr double kMemoryOverTextGoal = 1.10;

// An empty path means the option was not given: parse refuses that for baseline and trainer, while
// main leaves out the rows of the other two. The rounds are the measured ones; warm-ups come on
// top.
struct Options {
    std::filesystem::path baseline;
    std::filesystem::path trainer;
    std::filesystem::path reference;  // optional: the bare window with one line of text
    std::filesystem::path faces;      // optional: the bare window with a line in each of nine faces
    std::filesystem::path folder = ".";
    int rounds = 30;
    int warmups = 3;
};

bool parse(int argc, char** argv, Options& options) {
    // Takes the arguments in pairs and stops before a last key that has no value; the parity test
    // at the end then refuses it. The program's name makes argc odd when the pairs are complete:
    // two pairs give 5, a lone key after them 6. A key given twice keeps its last value.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        const std::string value = argv[i + 1];
        if (key == "--baseline") {
            options.baseline = value;
        } else if (key == "--trainer") {
            options.trainer = value;
        } else if (key == "--reference") {
            options.reference = value;
        } else if (key == "--faces") {
            options.faces = value;
        } else if (key == "--folder") {
            options.folder = value;
        } else if (key == "--rounds") {
            // atoi gives 0 for text that is no number, and the check at the end refuses 0 rounds.
            options.rounds = std::atoi(value.c_str());
        } else if (key == "--warmups") {
            options.warmups = std::atoi(value.c_str());
        } else {
            return false;
        }
    }
    return argc % 2 == 1 && !options.baseline.empty() && !options.trainer.empty() &&
           options.rounds > 0;
}

// One program and its samples. The three vectors grow together, so the same index means the same
// run in each.
struct Series {
    explicit Series(std::filesystem::path path) : program(std::move(path)) {}

    std::filesystem::path program;
    std::vector<double> firstFrame;
    std::vector<double> whole;
    std::vector<double> peak;

    void add(const testolet::bench::ProcessRun& run) {
        firstFrame.push_back(run.firstFrameMs);
        whole.push_back(run.wholeMs);
        peak.push_back(run.peakResidentMiB);
    }
};

// Compares medians, so that a single slow run hardly moves the figure. Without a goal the limit
// stays empty and limitIsRatio false; with one, the limit is a multiple of the baseline and not a
// value in unit.
testolet::bench::Figure versus(const std::string& name, const std::string& unit,
                               const std::vector<double>& measured,
                               const std::vector<double>& baseline, std::optional<double> goal) {
    testolet::bench::Figure figure;
    figure.name = name;
    figure.unit = unit;
    figure.value = testolet::bench::median(measured);
    figure.baseline = testolet::bench::median(baseline);
    figure.limit = goal;
    figure.limitIsRatio = goal.has_value();
    return figure;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: %s --baseline PROGRAM --trainer PROGRAM [--reference PROGRAM] "
                     "[--faces PROGRAM] [--folder DIR] [--rounds N] [--warmups N]\n",
                     argv[0]);
        return 2;
    }
    // The positions are relied on below: 0 is the bare window, 1 the trainer and 2 the line of
    // text when it is given. A further program has to be appended after these.
    std::vector<Series> series{Series(options.baseline), Series(options.trainer)};
    if (!options.reference.empty()) {
        series.emplace_back(options.reference);
    }
    // The place of the faces program depends on the reference: 3 with it, 2 without, so it is
    // remembered here.
    std::optional<std::size_t> facesSeries;
    if (!options.faces.empty()) {
        facesSeries = series.size();
        series.emplace_back(options.faces);
    }
    // Each round runs every program once, starting one further along each time.
    for (int round = -options.warmups; round < options.rounds; ++round) {
        for (std::size_t turn = 0; turn < series.size(); ++turn) {
            // Adding the warm-ups makes the first round 0; a negative round turned into an
            // unsigned number would give a wrong start. With four programs the rounds go 0 1 2 3,
            // then 1 2 3 0, then 2 3 0 1, so over the rounds no program keeps the place after the
            // same pause or load.
            const auto first = static_cast<std::size_t>(round + options.warmups);
            Series& next = series[(first + turn) % series.size()];
            const auto run = testolet::bench::runOnce(next.program, options.folder);
            // One failed run ends everything, since a series with a gap would no longer compare
            // like with like; runOnce has already said why on standard error.
            if (!run) {
                return 1;
            }
            // Negative rounds are warm-ups: they run in full, which brings the programs and their
            // libraries into the page cache, but their figures are dropped.
            if (round >= 0) {
                next.add(*run);
            }
        }
    }
    // References into the vector: nothing may be added to series from here on, as growing could
    // move its elements.
    const Series& bare = series[0];
    const Series& trainer = series[1];
    std::vector<testolet::bench::Figure> figures = {
        versus("start-up to the first frame", "ms", trainer.firstFrame, bare.firstFrame,
               kStartupGoal),
        versus("peak resident memory", "MiB", trainer.peak, bare.peak, kMemoryGoal),
        versus("whole process (start to exit)", "ms", trainer.whole, bare.whole, std::nullopt),
    };
    if (!options.reference.empty()) {
        // Index 2 is right only under this condition, the same one that added the reference above.
        const Series& text = series[2];
        figures.push_back(versus("one line of text: start-up to the first frame", "ms",
                                 text.firstFrame, bare.firstFrame, std::nullopt));
        figures.push_back(versus("one line of text: peak resident memory", "MiB", text.peak,
                                 bare.peak, std::nullopt));
        // Here the line of text takes the baseline's place, so the ratio shows what the trainer
        // costs beyond any window with text; these two rows have goals of their own.
        figures.push_back(versus("trainer against one line of text: start-up", "ms",
                                 trainer.firstFrame, text.firstFrame, kStartupOverTextGoal));
        figures.push_back(versus("trainer against one line of text: memory", "MiB", trainer.peak,
                                 text.peak, kMemoryOverTextGoal));
    }
    if (facesSeries) {
        // Taken by the remembered index, as the reference may be absent. None of the four rows has
        // a goal: they only show how much of the trainer's cost is the drawing of its faces.
        const Series& faces = series[*facesSeries];
        figures.push_back(versus("nine faces: start-up to the first frame", "ms", faces.firstFrame,
                                 bare.firstFrame, std::nullopt));
        figures.push_back(
            versus("nine faces: peak resident memory", "MiB", faces.peak, bare.peak, std::nullopt));
        figures.push_back(versus("trainer against nine faces: start-up", "ms", trainer.firstFrame,
                                 faces.firstFrame, std::nullopt));
        figures.push_back(versus("trainer against nine faces: memory", "MiB", trainer.peak,
                                 faces.peak, std::nullopt));
    }
    // Only the measured rounds are named in the title: with the defaults it says 30, though each
    // program has run 33 times.
    const std::string title =
        "Start-up, the trainer on the demo set against the bare window (" +
        std::to_string(options.rounds) +
        " whole-process runs of each, taking turns, offscreen; baseline: the bare window)";
    // The figures quoted in the notes below are fixed text and are not worked out from this run.
    // Only the title and the rows follow the measurements, so a change to the trainer can leave
    // the notes behind.
    testolet::bench::printFigures(
        title, figures,
        "ratio: median / the bare window's median (in the rows of the trainer against one line of\n"
        "text or nine faces: / theirs). Nine faces: the bare window with a line in each of the\n"
        "nine faces and sizes the trainer's first frame draws, for reference, with no goal.\n"
        "Start-up: from spawning the process to the end of its window's first painted frame.\n"
        "Memory: peak resident set (getrusage of the child).\n"
        "Where the start-up above one line of text goes (callgrind instruction counts of the\n"
        "Release programs on the demo set; the trainer 102 M, one line of text 67 M, the bare\n"
        "window 47 M): both windows with text pay the dynamic loading (15 M) and fontconfig's\n"
        "set-up with Qt's font list (36 M), which one line of text needs just as much. Above\n"
        "that the trainer spends 21 M on font engines: nine against one, each a\n"
        "FcConfigSubstitute (1 M) and a FcFontMatch over all installed fonts (1.2 M), for the\n"
        "nine faces and sizes its first frame shows. Painting the first frame takes 30 M (one\n"
        "line of text: 1.3 M): hinting and drawing the glyphs 11 M (once for their advances\n"
        "while shaping, once more to draw them), Fusion's buttons, frames and boxes the rest.\n"
        "All of it is the drawing of what the design shows in nine sizes of three faces; none\n"
        "can go without changing the pixels: the bare window with a line in each of those\n"
        "faces takes 100 M, the trainer with its 33 controls 102 M. Gone already: the face lookups "
        "per control (2 M);\n"
        "the window's font, and then the toolkit's default face, laid out in each text box and\n"
        "frame before its own font (an engine each, 2.3 M, and the default face one more font\n"
        "file); the C++ streams' set-up (0.4 MiB); rewriting the settings file at every start\n"
        "(2-9 ms of waiting on the file). Tried and dropped: reading fontconfig's files on a\n"
        "second thread while Qt starts (no gain: the two contend, and Qt starts in 2.5 ms).\n"
        "The question file, the settings, the Russian texts of Qt, the command line and the\n"
        "accessibility names take under 1 M together; no style sheet is used, no accessibility\n"
        "client is there to be told, the journal is not read before the first frame, and the\n"
        "hidden results panel (a text box and two buttons, 0.4 M) is built with the rest, as\n"
        "the window's tests and the design want every control there from the start.\n"
        "Peak memory above one line of text (3.7 MiB in /proc/PID/smaps): 2.6 MiB are pages of\n"
        "files shared through the page cache: the code of Qt Widgets, Gui and Core that the 33\n"
        "controls run (1.3 MiB), the program's own code (0.85 MiB; the kernel maps it in runs of\n"
        "64 KiB around each page touched), three Liberation font files against one DejaVu\n"
        "(0.45 MiB); the heap holds 0.75 MiB more (the widgets and their font engines).");
    // The exit code does not depend on the goals: 2 stands for wrong options, 1 for a failed run,
    // and a finished comparison gives 0 even when a ratio is over its limit.
    return 0;
}
