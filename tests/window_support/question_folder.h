#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>
#include <filesystem>
#include <string>
#include <vector>

#include "temp_folder.h"

namespace testolet::testing {

struct QuestionLine {
    std::string picture;
    int rightAnswer;
};

// A temporary working folder with a question file, pictures and, when wanted, a journal.
class QuestionFolder {
  public:
    QuestionFolder();

    std::filesystem::path path() const;
    QString file(const QString& name) const;

    // Writes "Коды.txt" in Windows-1251 with CR LF: the quoted title, then "picture,answer" lines.
    void writeQuestions(const std::string& title, const std::vector<QuestionLine>& questions);
    // A plain picture of the given size, in any format Qt can write (PNG, JPG, BMP).
    void writePicture(const QString& name, QSize size, const char* format = "PNG");
    void writeBytes(const QString& name, const QByteArray& bytes);
    // Writes the journal "Результаты.txt" with one quoted entry a line, in Windows-1251.
    void writeJournal(const std::vector<std::string>& entries);
    // The journal decoded to UTF-8, or "(none)" when it does not exist.
    std::string journalText() const;
    QString journalPath() const;

  private:
    TempFolder dir_;
};

}  // namespace testolet::testing
