#!/usr/bin/env python3
"""The bytes of one option 5 drawing in the terminal display, on a
pseudo-terminal that answers the program's palette questions as a terminal
with that palette would (xterm's way, each answer naming its entry), for
each program given and each palette, side by side:

    bench/terminal_palette_bytes.py [--size COLUMNS ROWS] CALCULO...

The palettes: none (no answers), xterm's own, and the PC's 16 colours in
the ANSI order with the 256-colour cube's black and white; PALETTES="none
pc" (say) takes those alone, in that order. The drawing is
x^3 - 3x at scale 50 at the usual pace, as in terminal_cpu.sh; its bytes
are counted from the Enter that starts it until the view has been quiet
for two seconds."""

import os
import pty
import re
import select
import sys
import time

CUBE_BLACK_AND_WHITE = {16: 0x000000, 231: 0xFFFFFF}
PALETTES = {
    "none": {},
    "xterm": {**dict(enumerate([0x000000, 0xCD0000, 0x00CD00, 0xCDCD00, 0x0000EE, 0xCD00CD, 0x00CDCD, 0xE5E5E5,
                                0x7F7F7F, 0xFF0000, 0x00FF00, 0xFFFF00, 0x5C5CFF, 0xFF00FF, 0x00FFFF, 0xFFFFFF])),
              **CUBE_BLACK_AND_WHITE},
    "pc": {**dict(enumerate([0x000000, 0xAA0000, 0x00AA00, 0xAA5500, 0x0000AA, 0xAA00AA, 0x00AAAA, 0xAAAAAA,
                             0x555555, 0xFF5555, 0x55FF55, 0xFFFF55, 0x5555FF, 0xFF55FF, 0x55FFFF, 0xFFFFFF])),
           **CUBE_BLACK_AND_WHITE},
}
QUESTION = re.compile(rb"\x1b\]4;(\d+);\?\x1b\\|\x1b\[c")


class Terminal:
    def __init__(self, calculo, columns, rows, palette):
        self.palette = palette
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            import fcntl, struct, termios
            fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", rows, columns, 0, 0))
            for name in ("TMUX", "DISPLAY", "WAYLAND_DISPLAY", "COLORTERM", "TERM_PROGRAM", "VTE_VERSION"):
                os.environ.pop(name, None)
            os.environ.update(TERM="xterm-256color", CALCULO_DISPLAY="terminal")
            os.execv(calculo, [calculo])
        self.seen = b""
        self.written = 0

    def read(self, seconds):
        """Reads for up to seconds, answering questions; True if anything came."""
        ready, _, _ = select.select([self.fd], [], [], seconds)
        if not ready:
            return False
        data = os.read(self.fd, 1 << 16)
        self.written += len(data)
        self.seen = (self.seen + data)[-4096:]
        answers = b""
        for question in QUESTION.finditer(data):
            if question.group(1) is None:
                answers += b"\x1b[?62;22c"
            elif int(question.group(1)) in self.palette:
                colour = self.palette[int(question.group(1))]
                answers += b"\x1b]4;%d;rgb:%04x/%04x/%04x\x1b\\" % (
                    int(question.group(1)), (colour >> 16) * 0x101, (colour >> 8 & 255) * 0x101, (colour & 255) * 0x101)
        if answers:
            os.write(self.fd, answers)
        return True

    def until(self, text):
        deadline = time.monotonic() + 60
        while text.encode() not in self.seen:
            if time.monotonic() > deadline:
                sys.exit("terminal_palette_bytes: the program never showed %r" % text)
            self.read(0.1)
        self.seen = b""

    def type(self, keys):
        os.write(self.fd, keys.encode())


def drawing_bytes(calculo, columns, rows, palette):
    terminal = Terminal(calculo, columns, rows, palette)
    terminal.until("Cargando")
    terminal.type("x")
    terminal.until("OPCION:")
    terminal.type("1\r0\r0\r1\r0\r-3\r0\r")
    terminal.until("Su funcion es")
    terminal.type("2\r5\r")
    terminal.until("Ingrese la escala")
    terminal.type("50")
    while terminal.read(0.3):
        pass
    before = terminal.written
    terminal.type("\r")
    quiet_since = time.monotonic()
    while time.monotonic() - quiet_since < 2:
        if terminal.read(0.1):
            quiet_since = time.monotonic()
    drawn = terminal.written - before
    os.kill(terminal.pid, 9)
    os.waitpid(terminal.pid, 0)
    return drawn


def main():
    arguments = sys.argv[1:]
    columns, rows = 100, 40
    if arguments[:1] == ["--size"]:
        columns, rows = int(arguments[1]), int(arguments[2])
        arguments = arguments[3:]
    print("%dx%d, bytes of one drawing:" % (columns, rows))
    for name, palette in [(name, PALETTES[name]) for name in os.environ.get("PALETTES", "none xterm pc").split()]:
        figures = ["%s %d" % (calculo, drawing_bytes(os.path.abspath(calculo), columns, rows, palette))
                   for calculo in arguments]
        print("  palette %-5s  %s" % (name, "  ".join(figures)))


main()
