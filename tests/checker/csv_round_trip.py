#!/usr/bin/env python3
"""Round trip of the class results through Python's csv module, as a spreadsheet reads them.

Writes a set folder whose journal (Windows-1251) and archive (UTF-8) hold awkward names, runs
`testolet-check --results FOLDER --csv FILE --csv-tests FILE`, and reads both files back with
the csv module in the dialect LibreOffice Calc and Excel use in a Russian setting (UTF-8 with a
byte-order mark, ';' separators, double quotes). Every name comes back exactly as typed.
Usage: csv_round_trip.py PATH-TO-testolet-check
"""
import csv
import os
import subprocess
import sys
import tempfile

NAMES = [
    'Иванов Пётр 11А',
    'Орлова "Малышка"; 10В',
    'Ким, Олег 7',
    ' Сидорова  Аня 9Б ',
    'Анна-Мария : вопросов - оценка 5',
    '=СУММ(A1:A9)',
]


def record(name, given, right, grade, date):
    line = f'{name} : вопросов - {given}(верно -{right}) - оценка {grade}  ({date}  9:05:07)'
    return '"' + line.replace('"', '""') + '"\r\n'


def main():
    program = sys.argv[1]
    with tempfile.TemporaryDirectory() as folder:
        archive = os.path.join(folder, 'Архив журнала')
        os.mkdir(archive)
        with open(os.path.join(archive, 'Результаты до 01.12.2026 08-00-00.txt'), 'wb') as f:
            f.write(''.join(record(n, 10, 7, 4, '30.11.2026') for n in NAMES).encode('utf-8'))
        with open(os.path.join(folder, 'Результаты.txt'), 'wb') as f:
            journal = '""\r\n' + ''.join(record(n, 4, 4, 5, '02.12.2026') for n in NAMES)
            f.write(journal.encode('cp1251'))
        pupils_csv = os.path.join(folder, 'ученики.csv')
        tests_csv = os.path.join(folder, 'тесты.csv')
        run = subprocess.run([program, '--results', folder, '--csv', pupils_csv,
                              '--csv-tests', tests_csv], capture_output=True)
        assert run.returncode == 0, run.stderr.decode()

        raw = open(pupils_csv, 'rb').read()
        assert raw.startswith(b'\xef\xbb\xbf'), raw[:10]
        with open(pupils_csv, encoding='utf-8-sig', newline='') as f:
            rows = list(csv.reader(f, delimiter=';'))
        assert rows[0][:4] == ['Ученик', 'Класс', 'Варианты имени', 'Тестов'], rows[0]
        shown = {('' if not n.startswith('=') else "'") + n for n in NAMES}
        assert {row[0] for row in rows[1:]} == shown, rows
        for row in rows[1:]:
            assert len(row) == 11, row
            assert row[3:10] == ['2', '14', '11', '78,6', '4,50', '5', '30.11.2026'], row
            assert row[10] == '02.12.2026', row

        with open(tests_csv, encoding='utf-8-sig', newline='') as f:
            rows = list(csv.reader(f, delimiter=';'))
        assert rows[0][0:4] == ['Ученик', 'Имя в журнале', 'Класс', 'Дата'], rows[0]
        assert len(rows) == 1 + 2 * len(NAMES), len(rows)
        typed = sorted(r[1].removeprefix("'") if r[1].startswith("'=") else r[1]
                       for r in rows[1:])
        assert typed == sorted(NAMES * 2), typed
        by_name = {r[1]: r for r in rows[1:] if r[3] == '02.12.2026'}
        assert by_name['Орлова "Малышка"; 10В'][2] == '10В'
        assert by_name['Орлова "Малышка"; 10В'][9] == 'Результаты.txt'
        assert by_name['Орлова "Малышка"; 10В'][5:9] == ['4', '4', '100,0', '5']
    print('csv round trip: ok')


if __name__ == '__main__':
    main()
