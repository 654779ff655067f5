#!/usr/bin/python3
"""A whole demo test taken with the keyboard alone, heard through the real accessibility bus.

Starts its own X server (Xvfb), D-Bus session bus and AT-SPI bus with its registry, runs the
trainer on a copy of the demo set with Qt's AT-SPI bridge switched on, and plays the pupil:
types the name, registers with Tab and Space, answers by the keys 1-4 (main row and keypad)
and А Б В Г, asks for the right answer and the grade, and starts a new test. Meanwhile it reads the accessible tree
(names and roles), the descriptions of the picture and of the answer buttons, and listens to
the events a screen reader such as Orca acts on: focus changes and notifications appearing.
It prints what a screen-reader user hears at each step.

Usage: keyboard_on_bus_test.py TRAINER DEMO_FOLDER [SCREENSHOT_FOLDER]

Exit status: 0 passed, 1 failed, 77 skipped (a tool is missing; never when CI is set, where a
missing tool is a failure). Everything it started is stopped, also on failure or SIGTERM.
"""

import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIP = 77
IN_CI = bool(os.environ.get("CI"))
LAUNCHERS = ["/usr/libexec/at-spi-bus-launcher", "/usr/lib/at-spi2-core/at-spi-bus-launcher"]


class Failure(Exception):
    pass


def missing(what):
    print(f"missing: {what}", file=sys.stderr)
    if IN_CI:
        print("CI is set: a test that cannot run fails", file=sys.stderr)
        sys.exit(1)
    sys.exit(SKIP)


def check(condition, message):
    if not condition:
        raise Failure(message)


class Processes:
    """Starts each program in a session of its own and stops every one of them, children too."""

    def __init__(self):
        self.started = []

    def start(self, command, **options):
        process = subprocess.Popen(command, start_new_session=True, **options)
        self.started.append(process)
        return process

    def stop_all(self):
        for process in reversed(self.started):
            try:
                os.killpg(process.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
        for process in reversed(self.started):
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                os.killpg(process.pid, signal.SIGKILL)
                process.wait()
        self.started.clear()


def free_display():
    for number in range(113, 1113, 100):  # :113 is this test's own; others when it is taken
        if not os.path.exists(f"/tmp/.X{number}-lock") and not os.path.exists(
            f"/tmp/.X11-unix/X{number}"
        ):
            return number
    raise Failure("no free X display number")


def start_x(processes):
    for _ in range(3):
        number = free_display()
        xvfb = processes.start(
            ["Xvfb", f":{number}", "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
            stderr=subprocess.DEVNULL,
        )
        for _ in range(100):
            if os.path.exists(f"/tmp/.X11-unix/X{number}"):
                return f":{number}"
            if xvfb.poll() is not None:
                break
            time.sleep(0.05)
    raise Failure("Xvfb did not start")


def start_session_bus(processes):
    bus = processes.start(
        ["dbus-daemon", "--session", "--nofork", "--print-address=1"],
        stdout=subprocess.PIPE,
        stderr=subprocess.DEVNULL,
        text=True,
    )
    address = bus.stdout.readline().strip()
    check(address.startswith("unix:"), "dbus-daemon gave no address")
    return address


def start_accessibility_bus(processes, env):
    launcher = next((path for path in LAUNCHERS if os.access(path, os.X_OK)), None)
    if not launcher:
        missing("at-spi-bus-launcher (package at-spi2-core)")
    processes.start([launcher, "--launch-immediately"], env=env, stderr=subprocess.DEVNULL)
    for _ in range(100):  # until the launcher owns its name on the session bus
        owned = subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
             "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner", "string:org.a11y.Bus"],
            env=env, capture_output=True, text=True,
        )
        if "boolean true" in owned.stdout:
            return
        time.sleep(0.05)
    raise Failure("the AT-SPI bus launcher did not come up")


def tidy(text):
    """A description file as the trainer hands it on: line ends as \\n, no blanks at the ends."""
    return text.replace("\r\n", "\n").replace("\r", "\n").strip()


def read_demo(folder):
    with open(os.path.join(folder, "Коды.txt"), encoding="cp1251") as codes:
        lines = [line.strip() for line in codes if line.strip()]
    right = {}
    for line in lines[1:]:
        picture, answer = line.rsplit(",", 1)
        right[picture] = int(answer)
    descriptions = {}
    for picture in right:
        with open(os.path.join(folder, os.path.splitext(picture)[0] + ".txt"), encoding="utf-8-sig") as f:
            descriptions[tidy(f.read())] = picture
    return right, descriptions


class Listener:
    """What the screen reader is told: focus changes, notifications, description changes."""

    def __init__(self, pyatspi, glib):
        self.pyatspi = pyatspi
        self.context = glib.MainContext.default()
        self.heard = []  # (kind, name, role, description)
        pyatspi.Registry.registerEventListener(
            self.on_event,
            "object:state-changed:focused",
            "object:state-changed:showing",
            "object:property-change:accessible-description",
        )

    def on_event(self, event):
        try:
            source = event.source
            name, role, description = source.name, source.getRoleName(), source.description
        except Exception:  # the object is gone (a closed dialog)
            return
        if event.type.startswith("object:state-changed:focused") and event.detail1:
            # A screen reader passes over a focus that has already moved on, as the toolkit's
            # own hop over a control that a handler disables at once.
            if source.getState().contains(self.pyatspi.STATE_FOCUSED):
                self.heard.append(("focus", name, role, description))
        elif (event.type.startswith("object:state-changed:showing") and event.detail1
              and role == "notification"):
            self.heard.append(("notification", name, role, description))
        elif event.type.startswith("object:property-change:accessible-description"):
            self.heard.append(("description", name, role, description))

    def pump(self, seconds):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            while self.context.pending():
                self.context.iteration(False)
            time.sleep(0.01)

    def wait_for(self, what, predicate, since=0, seconds=10):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            self.pump(0.05)
            found = [entry for entry in self.heard[since:] if predicate(entry)]
            if found:
                return found[-1]
        raise Failure(f"not heard within {seconds} s: {what}; heard: {self.heard[since:][-8:]}")


def find_app(pyatspi, listener, name):
    end = time.monotonic() + 20
    while time.monotonic() < end:
        listener.pump(0.1)
        desktop = pyatspi.Registry.getDesktop(0)
        for index in range(desktop.childCount):
            app = desktop.getChildAtIndex(index)
            if app is not None and app.name == name and app.childCount > 0:
                return app
    raise Failure(f"the application {name} did not appear on the accessibility bus")


def controls(node, found=None):
    found = {} if found is None else found
    for index in range(node.childCount):
        child = node.getChildAtIndex(index)
        if child is None:
            continue
        if child.name:
            found.setdefault(child.name, child)
        controls(child, found)
    return found


def with_role(node, role, found=None):
    found = [] if found is None else found
    for index in range(node.childCount):
        child = node.getChildAtIndex(index)
        if child is not None:
            if child.getRoleName() == role:
                found.append(child)
            with_role(child, role, found)
    return found


# Names and roles of the window's controls as a screen reader finds them.
EXPECTED_ROLES = {
    "Тестолёт": "filler",
    "Фамилия, имя и класс ученика": "text",
    "Зарегистрироваться и выбрать число вопросов": "push button",
    "Следующий вопрос или оценка": "push button",
    "Показать верный ответ": "push button",
    "Начать новый тест": "push button",
    "Открыть панель результатов": "push button",
    "Инструкция по работе с тестом": "push button",
    "Информация о программе": "push button",
    "Рисунок вопроса": "label",
    "Кнопки ответов": "panel",
    "Ответ 1": "label",
    "Ответ 2": "label",
    "Ответ 3": "label",
    "Ответ 4": "label",
    "Ответы буквами": "radio button",
    "Ответы цифрами": "radio button",
    "Дано ответов": "text",
    "Верных ответов": "text",
    "Неверных ответов": "text",
    "Число вопросов": "text",
    "Итог теста": "text",
    "Название теста": "label",
}


class Pupil:
    def __init__(self, env, listener, shots, window):
        self.env = env
        self.window = window
        self.listener = listener
        self.shots = shots
        self.transcript = []
        self.shot_number = 0
        self.since = 0  # what was heard before the last key is done with

    def press(self, command, line):
        self.hear_all()
        subprocess.run(["xdotool", *command], env=self.env, check=True)
        self.transcript.append(line)
        self.listener.pump(0.3)

    def key(self, *keys, note=None):
        self.press(["key", "--delay", "60", *keys],
                   f"keys: {' '.join(keys)}" + (f"  ({note})" if note else ""))

    def type(self, text):
        self.press(["type", "--delay", "60", text], f"types: {text}")

    def hear_all(self):
        """Writes down, in the order spoken, what the screen reader was told since the last key."""
        for kind, name, role, description in self.listener.heard[self.since:]:
            if kind == "description":
                continue  # said only of the focused control, which then speaks it anyway
            spoken = f"{name}, {role}" + (f", {description}" if description else "")
            self.transcript.append(f"  hears ({kind}): {spoken}")
        self.since = len(self.listener.heard)

    def window_manager_refocuses(self):
        """What the desktop's window manager does when a dialog closes: the window is active again."""
        self.listener.pump(0.3)
        subprocess.run(["xdotool", "windowfocus", "--sync", self.window], env=self.env, check=True)

    def shot(self, label):
        if not self.shots:
            return
        self.shot_number += 1
        path = os.path.join(self.shots, f"{self.shot_number:02d}-{label}.png")
        subprocess.run(["import", "-window", "root", path], env=self.env, check=False)

    def focus_on(self, name):
        return self.listener.wait_for(
            f"focus on {name}", lambda e: e[0] == "focus" and e[1] == name, self.since
        )

    def notification(self, pattern):
        entry = self.listener.wait_for(
            f"notification {pattern}",
            lambda e: e[0] == "notification" and re.fullmatch(pattern, e[1]),
            self.since,
        )
        return entry[1]


def answer_keys(k, way):
    letters = ["Cyrillic_a", "Cyrillic_be", "Cyrillic_ve", "Cyrillic_ghe"]
    capitals = ["Cyrillic_A", "Cyrillic_BE", "Cyrillic_VE", "Cyrillic_GHE"]
    return {
        "digit": [str(k)],
        "keypad": [f"KP_{k}"],
        "letter": [letters[k - 1]],
        "capital": [capitals[k - 1]],
    }[way]


def take_test(pyatspi, listener, app, demo, pupil):
    right_answers, descriptions = read_demo(demo)
    found = controls(app)
    for name, role in EXPECTED_ROLES.items():
        check(name in found, f"no control named {name!r} in the accessible tree")
        check(found[name].getRoleName() == role,
              f"{name!r} is a {found[name].getRoleName()!r}, not a {role!r}")
    picture = found["Рисунок вопроса"]
    answers = [found[f"Ответ {k}"] for k in range(1, 5)]
    result_line = found["Итог теста"]
    pupil.transcript.append(f"tree: {len(EXPECTED_ROLES)} controls with their names and roles")

    pupil.shot("start")
    name_field = found["Фамилия, имя и класс ученика"]
    end = time.monotonic() + 10
    while not name_field.getState().contains(pyatspi.STATE_FOCUSED):
        check(time.monotonic() < end, "the window did not open with the focus in the name field")
        listener.pump(0.1)
    pupil.transcript.append("  the focus is in: Фамилия, имя и класс ученика, text")
    pupil.type("Кузнецов")
    typed = name_field.queryText().getText(0, -1)
    check(typed == "Кузнецов", f"the name field reads {typed!r}")
    pupil.key("Tab")
    pupil.focus_on("Зарегистрироваться и выбрать число вопросов")
    pupil.key("space", note="the count prompt opens")
    pupil.listener.pump(0.5)
    pupil.shot("count-prompt")
    pupil.key("3", "Return", note="3 questions typed over the suggested count")
    pupil.window_manager_refocuses()
    pupil.focus_on("Следующий вопрос или оценка")

    # One right answer by a main-row digit, one wrong by a small letter (then «Верный ответ»),
    # one right on the keypad.
    plan = [("digit", True), ("letter", False), ("keypad", True)]
    for number, (way, rightly) in enumerate(plan, start=1):
        pupil.key("space", note=f"question {number}")
        pupil.focus_on("Рисунок вопроса")
        description = picture.description
        check(description in descriptions, f"Picture1 describes no demo picture: {description!r}")
        shown = descriptions[description]
        right = right_answers[shown]
        pupil.transcript.append(f"  (the picture is {shown}; its right answer is {right})")
        k = right if rightly else right % 4 + 1
        pupil.shot(f"question-{number}")
        pupil.key(*answer_keys(k, way), note=f"answer {k}")
        pupil.notification(
            ("Верно" if rightly else "Неверно")
            + rf"\. Дано ответов: {number} из 3\. Верно: \d, неверно: \d\..*"
        )
        check(answers[k - 1].description == ("верно" if rightly else "неверно"),
              f"answer button {k} says {answers[k - 1].description!r}")
        pupil.focus_on("Следующий вопрос или оценка")
        pupil.shot(f"answered-{number}")
        if not rightly:
            pupil.key("Tab")
            pupil.focus_on("Показать верный ответ")
            pupil.key("space")
            pupil.notification(rf"Верный ответ: {'АБВГ'[right - 1]}\.")
            check(answers[right - 1].description == "верный ответ",
                  f"the right button says {answers[right - 1].description!r}")
            pupil.key("shift+Tab")
            pupil.focus_on("Следующий вопрос или оценка")
    pupil.key("space", note="«Оценка»")
    said = pupil.notification(r"Тест закончен, оценка - [2-5]\. Верно 2 из 3\.")
    text = result_line.queryText().getText(0, -1)
    check(said.startswith(text + "."), f"the result line reads {text!r}, announced {said!r}")
    pupil.focus_on("Рисунок вопроса")
    check(picture.description == "", "the picture still has a description after grading")
    pupil.shot("graded")
    check(len(with_role(app, "notification")) == 1, "not one notification in the window")
    pupil.key("shift+Tab", "shift+Tab", "shift+Tab", note="back past the disabled buttons")
    pupil.focus_on("Начать новый тест")
    pupil.key("space", note="«Новый тест»")
    pupil.focus_on("Фамилия, имя и класс ученика")
    check(name_field.getState().contains(pyatspi.STATE_EDITABLE), "the name field stays locked")


def main():
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    trainer, demo = sys.argv[1], sys.argv[2]
    shots = sys.argv[3] if len(sys.argv) > 3 else None
    for tool in ["Xvfb", "dbus-daemon", "dbus-send", "xdotool", "setxkbmap"]:
        if not shutil.which(tool):
            missing(tool)
    processes = Processes()
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))  # so that everything is stopped
    work = tempfile.mkdtemp(prefix="testolet-a11y-")
    try:
        display = start_x(processes)
        address = start_session_bus(processes)
        os.environ.update(DISPLAY=display, DBUS_SESSION_BUS_ADDRESS=address)
        os.environ.pop("AT_SPI_BUS_ADDRESS", None)
        env = dict(os.environ)
        start_accessibility_bus(processes, env)
        try:  # the client library finds the bus it was started with
            import gi
            gi.require_version("Atspi", "2.0")
            import pyatspi
            from gi.repository import GLib
        except (ImportError, ValueError) as error:
            missing(f"python3-pyatspi ({error})")
        listener = Listener(pyatspi, GLib)
        folder = os.path.join(work, "demo")
        shutil.copytree(demo, folder, ignore=shutil.ignore_patterns("source"))
        # A home of its own, so that the set the trainer remembers is not the user's.
        home = os.path.join(work, "home")
        os.makedirs(home)
        trainer_env = dict(env, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb",
                           QT_ACCESSIBILITY="1", HOME=home,
                           XDG_CONFIG_HOME=os.path.join(home, ".config"))
        # The pupil types in the Russian layout: А Б В Г and the name are on keys of their own
        # (a key remapped on the fly for a missing letter can lose its first press).
        subprocess.run(["setxkbmap", "-layout", "ru"], env=env, check=True)
        processes.start([trainer], cwd=folder, env=trainer_env)
        app = find_app(pyatspi, listener, "testolet")
        # No window manager here to hand the new window the keyboard, as a desktop does.
        window = subprocess.run(["xdotool", "search", "--sync", "--name", "^Тестолёт$"], env=env,
                                capture_output=True, text=True, timeout=20).stdout.split()
        check(window, "the trainer's window did not appear")
        subprocess.run(["xdotool", "windowfocus", "--sync", window[0]], env=env, check=True)
        subprocess.run(["xdotool", "key", "Num_Lock"], env=env, check=True)
        pupil = Pupil(env, listener, shots, window[0])
        try:
            take_test(pyatspi, listener, app, folder, pupil)
        finally:
            pupil.hear_all()
            print("\n".join(pupil.transcript))
        with open(os.path.join(folder, "Результаты.txt"), encoding="cp1251") as journal:
            check("Кузнецов" in journal.read(), "the graded test is not in the journal")
        print("PASS: a whole demo test taken with the keyboard alone, heard on the bus")
        return 0
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        return 1
    finally:
        processes.stop_all()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
