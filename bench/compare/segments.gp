# A polyline of 64,000 segments: the worst case's work in gnuplot's terms.
set terminal pngcairo size 640,480
set output ARG1
set xrange [-320:320]
set yrange [-1:1]
set samples 64001
plot 0*x
