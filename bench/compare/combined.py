# The curves of option 5 on x^3 - 3x at scale 50, as bench/compare/combined.gp
# draws them, with matplotlib: the function and its derivative over the
# view's x range, one vertex every 0.01, into one 640x480 PNG.
#   python3 combined.py OUT.png
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

xs = [-6.4 + k * 0.01 for k in range(1281)]
figure = plt.figure(figsize=(6.4, 4.8), dpi=100)
axes = figure.add_subplot()
axes.plot(xs, [x**3 - 3 * x for x in xs])
axes.plot(xs, [3 * x**2 - 3 for x in xs])
axes.set_xlim(-6.4, 6.4)
figure.savefig(sys.argv[1])
