#!/usr/bin/env python3
"""The answer log as a spreadsheet saves it, and the question table as a spreadsheet reads it.

Writes «Ответы.csv» with Python's csv module in the dialect LibreOffice Calc and Excel use in a
Russian setting (UTF-8 with a byte-order mark, ';' separators, CR LF) and every field quoted,
as Calc saves a log a teacher has edited; names and pictures hold ';', quotes and commas. Runs
`testolet-check --questions FOLDER --csv FILE`: every line is read, and the table read back
with the csv module gives each question's figures under its exact picture name.
Usage: answers_csv_round_trip.py PATH-TO-testolet-check
"""
import csv
import os
import subprocess
import sys
import tempfile

HEADER = ['Дата', 'Время', 'Ученик', 'Набор', 'Место в тесте', 'Рисунок', 'Хэш рисунка',
          'Верный ответ', 'Выбранный ответ', 'Результат', 'Верный ответ показан', 'Секунды']
PUPILS = ['Иванов Пётр 11А', 'Орлова "Малышка"; 10В', '=СУММ(A1:A9)', ' Ким  Олег 7 ']
PICTURES = ['q1.png', 'рис; 2.png', 'Вопрос "три", с запятой.png']


def main():
    program = sys.argv[1]
    with tempfile.TemporaryDirectory() as folder:
        log = os.path.join(folder, 'Ответы.csv')
        with open(log, 'w', encoding='utf-8-sig', newline='') as f:
            writer = csv.writer(f, delimiter=';', quoting=csv.QUOTE_ALL, lineterminator='\r\n')
            writer.writerow(HEADER)
            for p, pupil in enumerate(PUPILS):
                for place, picture in enumerate(PICTURES, start=1):
                    chosen = place if p % 2 == 0 else place % 4 + 1  # half of them right
                    writer.writerow(['20.12.2026', '9:05:07', pupil, 'Физика; 9 класс', place,
                                     picture, 'ab12', place, chosen,
                                     'верно' if chosen == place else 'неверно',
                                     'да' if p == 3 else 'нет', f'{p + place},5'])
        table = os.path.join(folder, 'вопросы.csv')
        run = subprocess.run([program, '--questions', folder, '--csv', table],
                             capture_output=True)
        output = run.stdout.decode()
        assert run.returncode == 0, output + run.stderr.decode()
        assert 'Ответов: 12, тестов: 4, вопросов: 3.' in output, output
        assert 'не прочитаны' not in output, output

        raw = open(table, 'rb').read()
        assert raw.startswith(b'\xef\xbb\xbf'), raw[:10]
        with open(table, encoding='utf-8-sig', newline='') as f:
            rows = list(csv.reader(f, delimiter=';'))
        assert rows[0][:6] == ['Рисунок', 'Версия', 'Хэш рисунка', 'Набор', 'Верный ответ',
                               'Ответов'], rows[0]
        by_picture = {row[0]: row for row in rows[1:]}
        assert sorted(by_picture) == sorted(PICTURES), by_picture.keys()
        for place, picture in enumerate(PICTURES, start=1):
            row = by_picture[picture]
            assert len(row) == 17, row
            assert row[3] == 'Физика; 9 класс', row
            assert row[5:7] == ['4', '50,0'], row
            assert row[14] == '1', row  # «Верный ответ» pressed once
    print('answer log csv round trip: ok')


if __name__ == '__main__':
    main()
