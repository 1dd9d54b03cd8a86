# sweep-summary.sh: the summary of a sweep, sourced by prisoner-sweep. `summarise` runs in the
# sweep directory with the grid enumerated (arrays names, columns, labels, seeds) and writes
# runs.csv, summary.csv, best.png and best.svg from the finished runs in runs/.

readonly SETTING_COLUMNS=popSize,pCross,pMut,pMutPerBit,maxGen,opponents

# Reads one setting's runs (the directories in `runDirs`, in the order of `seeds`): each run's
# prisoner.log and stdout.txt. Appends to runsCsv, summaryCsv and curves (gnuplot data:
# generation, mean best, its standard deviation over the seeds) and prints the number of
# generations in the curve. A run's final best is its log's last best; with no generation, the
# best of its final population. Its genome is the first one after "FINAL Population" and the
# size line.
read -r -d '' SUMMARY_AWK <<'EOF' || true
function fail(text) { print "prisoner-sweep: " text > "/dev/stderr"; exit 1 }
function mean(values, n,    i, sum) { for (i = 1; i <= n; i++) sum += values[i]; return sum / n }
function sd(values, n,    i, m, squares) {
    if (n < 2) return 0
    m = mean(values, n)
    for (i = 1; i <= n; i++) squares += (values[i] - m) ^ 2
    return sqrt(squares / (n - 1))
}
# readLog(r): the run's log lines into runsCsv, its best fitness per generation into best[r, g].
function readLog(r,    file, line, f, status) {
    file = dir[r] "/prisoner.log"
    while ((status = (getline line < file)) > 0) {
        if (split(line, f, " ") != 4) fail(file ": line " (lines[r] + 1) " is not \"generation best mean stdev\"")
        print cols "," seed[r] "," f[1] "," f[2] "," f[3] "," f[4] >> runsCsv
        best[r, ++lines[r]] = f[2]; generation[lines[r]] = f[1]
    }
    if (status < 0) fail("cannot read " file)
    close(file)
}
# readGenome(r): the fitness and bits of the run's best final genome.
function readGenome(r,    file, line, f, stage) {
    file = dir[r] "/stdout.txt"
    while (stage < 3 && (getline line < file) > 0) {
        if (stage == 0 && line == "FINAL Population") stage = 1
        else if (stage == 1) stage = 2
        else if (stage == 2) {
            if (split(line, f, " ") != 3) fail(file ": the line after \"FINAL Population\" and its size is not a genome")
            fitness[r] = f[1]; genome[r] = f[3]; stage = 3
        }
    }
    close(file)
    if (stage < 3) fail(file ": no final population")
}
BEGIN {
    runs = split(seeds, seed, " "); split(runDirs, dir, " ")
    top = 1; points = 0
    for (r = 1; r <= runs; r++) {
        readLog(r); readGenome(r)
        final[r] = lines[r] ? best[r, lines[r]] : fitness[r]
        if (r == 1 || final[r] + 0 < low + 0) low = final[r]
        if (r == 1 || final[r] + 0 > high + 0) high = final[r]
        if (fitness[r] + 0 > fitness[top] + 0) top = r
        if (lines[r] > points) points = lines[r]
    }
    printf "%s,%d,%.6g,%.6g,%s,%s,%s\n", cols, runs, mean(final, runs), sd(final, runs), low, high,
        genome[top] >> summaryCsv
    for (g = 1; g <= points; g++) {
        n = 0
        for (r = 1; r <= runs; r++) if (lines[r] >= g) values[++n] = best[r, g]
        printf "%s %.6g %.6g\n", generation[g], mean(values, n), sd(values, n) >> curves
    }
    if (points) printf "\n\n" >> curves
    print points
}
EOF

# plot_curves OUT LABEL...: OUT/best.png and OUT/best.svg from OUT/curves.dat, one curve per
# label. The legend names what differs between the settings, the title what they share.
plot_curves() {
  local out=$1; shift
  local words count=$# i w common= titles=()
  local -A values=()
  for i in "$@"; do for w in $i; do values[${w%%=*}]+=" $w"; done; done
  for i in "$@"; do
    words=
    for w in $i; do
      if [ "$(printf '%s\n' ${values[${w%%=*}]} | sort -u | wc -l)" -gt 1 ] || [ "$count" -eq 1 ]; then words+=" $w"
      elif [[ " $common " != *" $w "* ]]; then common+=" $w"; fi
    done
    titles+=("${words# }")
  done
  {
    echo "array label[$count]"
    for i in "${!titles[@]}"; do echo "label[$((i + 1))] = '${titles[i]//\'/}'"; done
    common=${common# }
    echo "set title \"Best fitness: mean over the seeds, band of one standard deviation${common:+\\n${common//\"/}}\""
    cat <<'EOF'
set xlabel 'generation'
set ylabel 'best fitness'
set grid
set key outside below left Left reverse
set style fill transparent solid 0.2 noborder
set terminal pngcairo size 1000,750 noenhanced
set output out . '/best.png'
plot for [i=1:|label|] out . '/curves.dat' index i-1 using 1:($2-$3):($2+$3) with filledcurves lc i notitle, \
     for [i=1:|label|] out . '/curves.dat' index i-1 using 1:2 with lines lw 2 lc i title label[i]
set terminal svg size 1000,750 noenhanced dynamic background rgb 'white'
set output out . '/best.svg'
replot
set output
EOF
  } > "$out/best.gp"
  # Its warnings (such as a flat curve's empty range) are shown only if it fails.
  gnuplot -e "out = '${out//\'/}'" "$out/best.gp" 2> "$out/gnuplot.txt" || { cat "$out/gnuplot.txt" >&2; return 1; }
}

summarise() {
  local out i seed points finished=0 total=0 dirs done_seeds plotted=()
  out=$(basename "$(mktemp -d "$PWD/.summary.XXXXXX")")
  scratch_paths+=("$PWD/$out")
  echo "$SETTING_COLUMNS,seed,generation,best,mean,stdev" > "$out/runs.csv"
  echo "$SETTING_COLUMNS,runs,final_best_mean,final_best_sd,final_best_min,final_best_max,best_genome" \
    > "$out/summary.csv"
  : > "$out/curves.dat"
  for i in "${!names[@]}"; do
    dirs=() done_seeds=()
    for seed in "${seeds[@]}"; do
      total=$((total + 1))
      [ -d "runs/${names[i]}/seed-$seed" ] || continue
      dirs+=("runs/${names[i]}/seed-$seed")
      done_seeds+=("$seed")
    done
    finished=$((finished + ${#done_seeds[@]}))
    if [ ${#done_seeds[@]} -eq 0 ]; then echo "${columns[i]},0,,,,," >> "$out/summary.csv"; continue; fi
    points=$(awk -v cols="${columns[i]}" -v seeds="${done_seeds[*]}" -v runsCsv="$out/runs.csv" \
               -v summaryCsv="$out/summary.csv" -v curves="$out/curves.dat" -v runDirs="${dirs[*]}" "$SUMMARY_AWK") ||
      { note "in runs/${names[i]}: cannot summarise"; rm -rf "$out"; return 1; }
    [ "$points" -eq 0 ] || plotted+=("${labels[i]}")
  done
  mv "$out/runs.csv" "$out/summary.csv" .
  [ "$finished" -eq "$total" ] || note "$finished of $total runs have finished; the summary holds those"
  note "summary: $PWD/runs.csv, $PWD/summary.csv"
  rm -f best.png best.svg
  if [ ${#plotted[@]} -eq 0 ]; then
    note "no generation to plot"
  elif ! command -v gnuplot > /dev/null; then
    note "gnuplot is not installed (Debian package: gnuplot-nox): no plots"; rm -rf "$out"; return 1
  elif ! plot_curves "$out" "${plotted[@]}"; then
    note "gnuplot failed: no plots"; rm -rf "$out"; return 1
  else
    mv "$out/best.png" "$out/best.svg" .
    note "plots: $PWD/best.png, $PWD/best.svg"
  fi
  rm -rf "$out"
}
