# The curves of option 5 on x^3 - 3x at scale 50: the function and its
# derivative over the view's x range, one vertex every 0.01 as the view's.
set terminal pngcairo size 640,480
set output ARG1
set xrange [-6.4:6.4]
set samples 1281
plot x**3 - 3*x, 3*x**2 - 3
